#include "services/QtCommonDialogHost.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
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
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            QPointer<QDialog> shown(dialog);
            act(dialog);  // returns early when a check fails
            if (shown && shown->isVisible()) shown->reject();
        } else if (++*waited > 500) {
            timer->stop();
            timer->deleteLater();
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
        }
    });
    timer->start();
}

// Types a name into the file dialog's name field, as a user would.
void Type(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(edit);
    edit->setText(name);
}

FileDialogRequest ImportRequest(const QString& dir) {
    FileDialogRequest request;
    request.Title = "Import Text";
    request.InitDir = dir.toStdString();
    request.NameFilters = {"All Files (*.*) (*)", "Text Files (*.txt)"};
    request.SelectedFilter = 1;
    request.Flags = 0x1004;
    return request;
}

}  // namespace

class QtCommonDialogHostTest : public QObject {
    Q_OBJECT

private slots:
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
            dialog->selectNameFilter("All Files (*.*) (*)");
            Type(dialog, "trace.txt");
            checked = true;
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto answer = host.ShowFileDialog(ImportRequest(m_Dir.path()));
        QVERIFY(checked);
        QVERIFY(answer.has_value());
        QCOMPARE(answer->Files.size(), std::size_t{1});
        QCOMPARE(QDir(QString::fromStdString(answer->Files[0])).canonicalPath(),
                 QDir(m_Dir.path() + "/trace.txt").canonicalPath());
        QCOMPARE(answer->SelectedFilter, 0);
    }

    void cancelGivesNothing() {
        QtCommonDialogHost host;
        WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QVERIFY(!host.ShowFileDialog(ImportRequest(m_Dir.path())).has_value());
    }

    void saveAddsTheDefaultExtension() {
        QtCommonDialogHost host;
        FileDialogRequest request;
        request.Save = true;
        request.InitDir = m_Dir.path().toStdString();
        request.Filename = "lab";
        request.NameFilters = {"All Files (*.*) (*)", "Agt 16700 Setup Files (*.Agt16700Setup)"};
        request.SelectedFilter = 1;
        request.DefaultExt = "Agt16700Setup";
        request.Flags = 0x8806;
        WhenShown<QFileDialog>([](QFileDialog* dialog) {
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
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
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                warned = true;
                box->accept();
            });
            Type(dialog, "missing/x.txt");
            static_cast<QDialog*>(dialog)->accept();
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
        request.Color = 0x0000FF00;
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
        printer.setOutputFileName(m_Dir.path() + "/out.pdf");
        PrintDialogRequest request;
        request.Flags = 0x1C010C;
        bool checked = false;
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            QCOMPARE(dialog->printer(), &printer);
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintSelection));
            checked = true;
            dialog->reject();
        });
        QVERIFY(!host.ShowPrintDialog(request, printer));
        QVERIFY(checked);
    }

    void systemColoursComeFromThePalette() {
        QtCommonDialogHost host;
        const QColor window = QApplication::palette().color(QPalette::Window);
        QCOMPARE(host.SystemColor(QPalette::Window), window.red() | window.green() << 8 | window.blue() << 16);
        QCOMPARE(host.SystemColor(99), 0);
    }

private:
    QTemporaryDir m_Dir;
};

QTEST_MAIN(QtCommonDialogHostTest)
#include "QtCommonDialogHost_qtest.moc"
