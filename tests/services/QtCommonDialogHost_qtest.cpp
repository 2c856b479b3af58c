/*
 * Runs the Qt-backed dialog host against live Qt dialogs. Each test arms a polling watcher with
 * WhenShown, then calls a blocking Show method; the watcher finds the modal dialog, checks and
 * drives its widgets as a user would, and closes it so the call returns. The assertions cover both
 * how a request becomes dialog options and how the user's choices come back as answers. A
 * temporary folder shared by all tests holds a text file rewritten before each one, and a dialog
 * still open after about five seconds is rejected so a failed check cannot block the run.
 */
#include "services/QtCommonDialogHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QPrinter>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

namespace {

// Runs `act` on the dialog of type T as soon as it is the active modal
// window; a dialog still open after a few seconds is rejected so that no
// test can hang.
template <typename T>
void WhenShown(std::function<void(T*)> act) {
    // The timer has no parent and is freed by deleteLater once it stops; polling is needed because
    // the Show call blocks inside the dialog's own event loop, which keeps delivering these
    // timeouts.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The count sits behind a shared pointer because the lambda captures by value, and each tick
    // must see the increments of earlier ticks; 500 ticks of 10 ms give about five seconds.
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        // Only a modal widget of type T triggers the action, so a watcher armed for a message box
        // ignores the file dialog already up and waits for the box.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // QPointer turns null if the dialog is destroyed during act, so the closing check
            // below never touches a deleted widget.
            QPointer<QDialog> shown(dialog);
            act(dialog);  // returns early when a check fails
            // A failing QVERIFY or QCOMPARE only returns from act; rejecting here still ends the
            // dialog's loop so the Show call returns and the failure gets reported.
            if (shown && shown->isVisible()) shown->reject();
        } else if (++*waited > 500) {
            timer->stop();
            timer->deleteLater();
            // On timeout whichever dialog is modal is rejected, even one of another type, so the
            // blocked call unwinds.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
        }
    });
    timer->start();
}

// Types a name into the file dialog's name field, as a user would.
void Type(QFileDialog* dialog, const QString& name) {
    // QVERIFY here returns from this helper only, so a missing field lets the caller go on and
    // fail at a later check.
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(edit);
    edit->setText(name);
}

FileDialogRequest ImportRequest(const QString& dir) {
    FileDialogRequest request;
    request.Title = "Import Text";
    request.InitDir = dir.toStdString();
    request.NameFilters = {"All Files (*.*) (*)", "Text Files (*.txt)"};
    // SelectedFilter indexes NameFilters from zero, so 1 preselects the text-file entry.
    request.SelectedFilter = 1;
    request.Flags = 0x1004;
    return request;
}

}  // namespace

class QtCommonDialogHostTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test slot, so each test finds trace.txt freshly written; the
    // open test needs it because its dialog accepts only an existing file.
    void init() {
        QVERIFY(m_Dir.isValid());
        std::ofstream((m_Dir.path() + "/trace.txt").toStdString()) << "1 2\n";
    }

    void openShowsQtsOwnDialogWithTheFilters() {
        QtCommonDialogHost host;
        bool checked = false;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->windowTitle(), QString("Import Text"));
            QCOMPARE(dialog->nameFilters(), QStringList({"All Files (*.*) (*)", "Text Files (*.txt)"}));
            QCOMPARE(dialog->selectedNameFilter(), QString("Text Files"));  // shown without its patterns
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_Dir.path()).canonicalPath());
            // Switching to the first filter before accepting is what makes the answer report
            // filter 0 instead of the preselected 1.
            dialog->selectNameFilter("All Files (*.*) (*)");
            Type(dialog, "trace.txt");
            checked = true;
            // accept is called through QDialog, where it is public; the call is virtual, so the
            // file dialog's own accept still runs and checks the typed name.
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto answer = host.ShowFileDialog(ImportRequest(m_Dir.path()));
        QVERIFY(checked);
        QVERIFY(answer.has_value());
        QCOMPARE(answer->Files.size(), std::size_t{1});
        // Paths are compared in canonical form so a temporary folder reached through a symbolic
        // link still matches.
        QCOMPARE(QDir(QString::fromStdString(answer->Files[0])).canonicalPath(),
                 QDir(m_Dir.path() + "/trace.txt").canonicalPath());
        QCOMPARE(answer->SelectedFilter, 0);
    }

    void cancelGivesNothing() {
        QtCommonDialogHost host;
        // Rejecting must yield an empty optional, not an answer with no files.
        WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QVERIFY(!host.ShowFileDialog(ImportRequest(m_Dir.path())).has_value());
    }

    void saveAddsTheDefaultExtension() {
        QtCommonDialogHost host;
        FileDialogRequest request;
        request.Save = true;
        request.InitDir = m_Dir.path().toStdString();
        // The name has no extension, so the expected path is the typed name with DefaultExt
        // appended after a dot, inside InitDir.
        request.Filename = "lab";
        request.NameFilters = {"All Files (*.*) (*)", "Agt 16700 Setup Files (*.Agt16700Setup)"};
        request.SelectedFilter = 1;
        request.DefaultExt = "Agt16700Setup";
        request.Flags = 0x8806;
        WhenShown<QFileDialog>([](QFileDialog* dialog) {
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // Overwrite confirmation must stay on for these save flags.
            QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto answer = host.ShowFileDialog(request);
        QVERIFY(answer.has_value());
        QCOMPARE(QString::fromStdString(answer->Files[0]), m_Dir.path() + "/lab.Agt16700Setup");
    }

    void saveRefusesAFolderThatDoesNotExist() {
        QtCommonDialogHost host;
        FileDialogRequest request;
        request.Save = true;
        request.InitDir = m_Dir.path().toStdString();
        request.NameFilters = {"All Files (*.*) (*)"};
        request.Flags = 0x8806;
        bool warned = false;
        bool stayedOpen = false;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            // The watcher for the warning is armed before accept because accept may run the
            // message box modally and not return until it closes.
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                warned = true;
                box->accept();
            });
            Type(dialog, "missing/x.txt");
            static_cast<QDialog*>(dialog)->accept();
            // Read right after accept, a dialog still visible shows the bad path was refused
            // rather than returned; the reject that follows makes the Show call yield nothing.
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        QVERIFY(!host.ShowFileDialog(request).has_value());
        QVERIFY(warned);
        QVERIFY(stayedOpen);
    }

    void colourDialogGivesTheColourAndTheCustomColours() {
        QtCommonDialogHost host;
        ColorDialogRequest request;
        // Colours are packed with red in the low byte, so 0x0000FF00 has only its middle byte set
        // and shows as pure green, and the chosen 0x40, 0x80, 0xFF packs back to 0x00FF8040.
        request.Color = 0x0000FF00;
        // Custom colour i is i times 0x010101, so index 5 starts as 0x050505 and must come back
        // untouched, since only the current colour is changed.
        for (int i = 0; i < 16; ++i) request.CustomColors[static_cast<std::size_t>(i)] = 0x010101 * i;
        WhenShown<QColorDialog>([](QColorDialog* dialog) {
            QCOMPARE(dialog->currentColor(), QColor(0, 255, 0));
            dialog->setCurrentColor(QColor(0x40, 0x80, 0xFF));
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto answer = host.ShowColorDialog(request);
        QVERIFY(answer.has_value());
        QCOMPARE(answer->Color, 0x00FF8040);  // red in the low byte
        QCOMPARE(answer->CustomColors[5], 0x050505);
    }

    void printDialogRunsOnThePrinterGiven() {
        QtCommonDialogHost host;
        QPrinter printer;
        // Printing to a PDF file keeps the test away from any real printer.
        printer.setOutputFileName(m_Dir.path() + "/out.pdf");
        PrintDialogRequest request;
        request.Flags = 0x1C010C;
        bool checked = false;
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            // The dialog must work on the caller's own QPrinter object.
            QCOMPARE(dialog->printer(), &printer);
            // These are the flags the cCommonDialog tests expect when page numbers and selection
            // are disabled, and neither option may be offered here.
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintSelection));
            checked = true;
            dialog->reject();
        });
        // Rejecting the print dialog makes ShowPrintDialog return false.
        QVERIFY(!host.ShowPrintDialog(request, printer));
        QVERIFY(checked);
    }

    void fontDialogOffersEffectsAndKeepsTheSizeLimits() {
        QtCommonDialogHost host;
        FontDialogRequest request;
        request.Font = QFont("DejaVu Sans", 10);
        // Only the low, red byte is set, so the colour dialog opened from the font dialog must
        // start at red.
        request.Color = 0x000000FF;
        // LimitSize with MinSize 8 and MaxSize 12 makes the host check the chosen size on accept,
        // and Effects must show the colour button.
        request.Flags = FontDialogFlag::ScreenFonts | FontDialogFlag::Effects | FontDialogFlag::LimitSize;
        request.MinSize = 8;
        request.MaxSize = 12;
        bool refused = false;
        bool stayedOpen = false;
        WhenShown<QFontDialog>([&](QFontDialog* dialog) {
            QVERIFY(dialog->testOption(QFontDialog::DontUseNativeDialog));
            QCOMPARE(dialog->currentFont().pointSize(), 10);
            auto* color = dialog->findChild<QPushButton*>("colorButton");
            QVERIFY(color && color->isVisibleTo(dialog));
            WhenShown<QColorDialog>([](QColorDialog* colors) {
                QCOMPARE(colors->currentColor(), QColor(255, 0, 0));
                colors->setCurrentColor(QColor(0, 128, 0));
                static_cast<QDialog*>(colors)->accept();
            });
            // The click opens the colour dialog modally and returns only after it closes, which is
            // why its watcher is armed first; the green picked there comes back as 0x00008000.
            color->click();

            QFont big = dialog->currentFont();
            big.setPointSize(20);
            dialog->setCurrentFont(big);
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                refused = box->text() == "Size must be between 8 and 12 points.";
                box->accept();
            });
            // 20 points is outside 8 to 12, so this accept must show the warning and leave the
            // dialog open; the second accept, with 11 points, then succeeds.
            dialog->accept();
            stayedOpen = dialog->isVisible();
            QFont fitting = dialog->currentFont();
            fitting.setPointSize(11);
            fitting.setUnderline(true);
            dialog->setCurrentFont(fitting);
            dialog->accept();
        });
        const auto answer = host.ShowFontDialog(request);
        QVERIFY(refused);
        QVERIFY(stayedOpen);
        QVERIFY(answer.has_value());
        QCOMPARE(answer->Font.pointSize(), 11);
        QVERIFY(answer->Font.underline());
        QCOMPARE(answer->Color, 0x00008000);
    }

    void fontDialogStartsFromTheFontsOwnStyle() {
        QtCommonDialogHost host;
        // A plain and a bold font are both tried so the dialog is shown to start from the
        // requested weight, not a default one; italic must stay off either way.
        for (const bool bold : {false, true}) {
            FontDialogRequest request;
            request.Font = QFont("DejaVu Sans", 10);
            request.Font.setBold(bold);
            WhenShown<QFontDialog>([](QFontDialog* dialog) { dialog->accept(); });
            const auto answer = host.ShowFontDialog(request);
            QVERIFY(answer.has_value());
            QCOMPARE(answer->Font.family(), QString("DejaVu Sans"));
            QCOMPARE(answer->Font.bold(), bold);
            QVERIFY(!answer->Font.italic());
        }
    }

    void fontDialogWithoutEffectsHidesThem() {
        QtCommonDialogHost host;
        FontDialogRequest request;
        request.Font = QFont("DejaVu Sans", 10);
        // Without Effects the colour button must not exist and no check box may be visible;
        // FixedPitchOnly must turn on monospaced fonts.
        request.Flags = FontDialogFlag::ScreenFonts | FontDialogFlag::FixedPitchOnly;
        bool checked = false;
        WhenShown<QFontDialog>([&](QFontDialog* dialog) {
            QVERIFY(dialog->testOption(QFontDialog::MonospacedFonts));
            QVERIFY(!dialog->findChild<QPushButton*>("colorButton"));
            for (auto* box : dialog->findChildren<QCheckBox*>()) QVERIFY(!box->isVisibleTo(dialog));
            checked = true;
            dialog->reject();
        });
        QVERIFY(!host.ShowFontDialog(request).has_value());
        QVERIFY(checked);
    }

    void pageSetupShowsTheMarginsInTheirUnitAboveTheMinimum() {
        QtCommonDialogHost host;
        QPrinter printer;
        PageSetupRequest request;
        // Margins are in thousandths of an inch, so 1000 shows as 1.0 in and the left minimum 500
        // as 0.5.
        request.Flags = PageSetupFlag::MinMargins | PageSetupFlag::Margins | PageSetupFlag::InThousandthsOfInches |
                        PageSetupFlag::DisablePaper;
        request.Margins = {1000, 1000, 1000, 250};  // the bottom one below its minimum
        request.MinMargins = {500, 0, 0, 500};
        WhenShown<QPageSetupDialog>([](QPageSetupDialog* dialog) {
            auto* left = dialog->findChild<QDoubleSpinBox*>("leftMargin");
            auto* right = dialog->findChild<QDoubleSpinBox*>("rightMargin");
            QVERIFY(left && right);
            QCOMPARE(left->suffix(), QString("in"));
            QCOMPARE(left->minimum(), 0.5);
            QCOMPARE(left->value(), 1.0);
            QVERIFY(left->isEnabled());
            // DisablePaper greys out only the page-size choice; orientation stays usable, and the
            // landscape click must reach the printer passed in.
            QVERIFY(!dialog->findChild<QComboBox*>("pageSizeCombo")->isEnabled());
            QVERIFY(dialog->findChild<QRadioButton*>("portrait")->isEnabled());
            // The spin box minimum holds 0.25 at 0.5, which returns as 500; the untouched bottom
            // margin 250 comes back as its minimum 500, and 1.25 on the right returns as 1250.
            left->setValue(0.25);  // held at the minimum
            right->setValue(1.25);
            dialog->findChild<QRadioButton*>("landscape")->click();
            dialog->accept();
        });
        const auto answer = host.ShowPageSetupDialog(request, printer);
        QVERIFY(answer.has_value());
        QCOMPARE(answer->Margins, (PageMargins{500, 1000, 1250, 500}));
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    }

    void pageSetupInMillimetresWithItsGroupsDisabled() {
        QtCommonDialogHost host;
        QPrinter printer;
        PageSetupRequest request;
        // In hundredths of a millimetre 2000 shows as 20.0 mm; DisableMargins and
        // DisableOrientation turn those controls off while the paper size stays enabled.
        request.Flags = PageSetupFlag::MinMargins | PageSetupFlag::Margins | PageSetupFlag::InHundredthsOfMillimeters |
                        PageSetupFlag::DisableMargins | PageSetupFlag::DisableOrientation;
        request.Margins = {2000, 1500, 2000, 1500};
        bool checked = false;
        WhenShown<QPageSetupDialog>([&](QPageSetupDialog* dialog) {
            auto* left = dialog->findChild<QDoubleSpinBox*>("leftMargin");
            QCOMPARE(left->suffix(), QString("mm"));
            QCOMPARE(left->value(), 20.0);
            QVERIFY(!left->isEnabled());
            QVERIFY(!dialog->findChild<QRadioButton*>("portrait")->isEnabled());
            QVERIFY(dialog->findChild<QComboBox*>("pageSizeCombo")->isEnabled());
            checked = true;
            dialog->reject();
        });
        QVERIFY(!host.ShowPageSetupDialog(request, printer).has_value());
        QVERIFY(checked);
    }

    void systemColoursComeFromThePalette() {
        QtCommonDialogHost host;
        const QColor window = QApplication::palette().color(QPalette::Window);
        // SystemColor packs the palette colour with red in the low byte, green shifted by 8 and
        // blue by 16; an index that names no palette role gives 0.
        QCOMPARE(host.SystemColor(QPalette::Window), window.red() | window.green() << 8 | window.blue() << 16);
        QCOMPARE(host.SystemColor(99), 0);
    }

private:
    QTemporaryDir m_Dir;
};

// QTEST_MAIN supplies main and the QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(QtCommonDialogHostTest)
#include "QtCommonDialogHost_qtest.moc"
