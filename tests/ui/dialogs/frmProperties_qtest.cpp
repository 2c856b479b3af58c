/*
 * Qt Test cases for the properties dialog frmProperties. The dialog edits working copies of a
 * PerfID table (cPerfIDData) and of an analyzer interface (cAgt16700IF), and the tests show that
 * only OK commits those copies. BenchOn builds the dialog with its collaborators in a temporary
 * program folder and installs an analyzer server factory that returns the simulated server, or
 * null when there is none. Open queues a zero-delay timer so the test body runs inside the modal
 * loop that ShowProperties enters. ScriptedDialogHost and ScriptedAnalyzerWindows hold queued
 * answers for file, colour, print and list choices, and RecordingDesktop records message boxes.
 * Controls are checked inside the callback by object name; the committed table and analyzer are
 * checked after Open returns.
 */
#include "ui/dialogs/frmProperties.h"

#include "acquisition/cAgt16700IF.h"
#include "model/cPerfIDData.h"
#include "platform/Agt16700ServerFactory.h"
#include "platform/ProgramFolder.h"
#include "platform/qt/QtDesktop.h"
#include "services/ScriptedDialogHost.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedAnalyzerWindows.h"
#include "support/SimulatedAnalyzer.h"
#include "ui/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// The dialog over its own PerfID table, desktop, dialog host and analyzer
// windows, with the program folder in a temporary folder. `Server` makes
// an analyzer server exist for the dialog's working copy.
template <class DesktopKind>
struct BenchOn {
    // Members are built in declaration order: Folder, Desktop, Dialogs and Windows, then Server
    // before Analyzer, and Table and Dialog last because they take references to the members above
    // them. Analyzer must use this->Server, because the parameter of the same name has already
    // been moved from.
    explicit BenchOn(std::shared_ptr<SimulatedAnalyzer> Server = nullptr)
        : Server(std::move(Server)), Analyzer(this->Server) {
        // Folder already exists here because it is declared first; the "setup" subfolder holds the
        // files that SetupPath names.
        ProgramFolder::SetPath(Folder.path().toStdString());
        fs::create_directories(fs::path(Folder.path().toStdString()) / "setup");
        auto server = this->Server;
        // The factory returns the captured server, which may be null; with no server the dialog
        // keeps the analyzer tab disabled.
        Agt16700ServerFactory::Install([server]() -> std::shared_ptr<AgtInstrument> { return server; });
        Analyzer.Reset();
    }
    ~BenchOn() {
        // Uninstalls the factory and clears the program folder so later tests do not reach this
        // bench's server or its deleted temporary folder.
        Agt16700ServerFactory::Install({});
        ProgramFolder::SetPath({});
    }

    // Opens the dialog modally; `whileOpen` runs inside its modal loop, and
    // the dialog is cancelled afterwards when it is still open.
    void Open(std::int16_t tab, std::int32_t row, const std::function<void()>& whileOpen) {
        // The zero-delay timer fires once ShowProperties' modal loop processes events. Rejecting
        // afterwards means Open always returns, even when the body did not close the dialog. The
        // timer is tied to Dialog as its context, so it is dropped if the dialog is destroyed
        // first.
        QTimer::singleShot(0, &Dialog, [this, whileOpen] {
            whileOpen();
            if (Dialog.isVisible()) Dialog.reject();
        });
        Dialog.ShowProperties(Analyzer, tab, row);
    }

    template <typename T>
    T* Get(const char* name) {
        // qFatal stops the run with the control's name instead of letting a test dereference null.
        T* child = Dialog.findChild<T*>(name);
        if (!child) qFatal("no control %s", name);
        return child;
    }

    std::string SetupPath(const std::string& name) const {
        return (fs::path(Folder.path().toStdString()) / "setup" / name).string();
    }

    QTemporaryDir Folder;
    DesktopKind Desktop;
    ScriptedDialogHost Dialogs;
    ScriptedAnalyzerWindows Windows;
    std::shared_ptr<SimulatedAnalyzer> Server;
    cAgt16700IF Analyzer;
    cPerfIDData Table{Desktop};
    frmProperties Dialog{Table, Desktop, Windows};
};
using Bench = BenchOn<RecordingDesktop>;

// A message box as it was shown: read when it is up, then answered Cancel,
// No or OK, the first it offers.
struct ShownBox {
    QString Title;
    QWidget* Parent = nullptr;
    QWindow* TransientParent = nullptr;
};

// Arms a one-shot handler for the next modal QMessageBox. The shared optional lets the caller
// read, after the box is gone, what the handler recorded; it stays empty if no box appears.
std::shared_ptr<std::optional<ShownBox>> AnswerTheNextBox() {
    auto shown = std::make_shared<std::optional<ShownBox>>();
    WhenModalShown<QMessageBox>([shown](QMessageBox* box) {
        *shown = ShownBox{box->windowTitle(), box->parentWidget(), box->windowHandle()->transientParent()};
        // Answers with the first button the box offers, tried in the order Cancel, No, OK, so
        // questions are declined and plain messages are dismissed.
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
            if (QAbstractButton* button = box->button(answer)) {
                button->click();
                break;
            }
        }
    });
    return shown;
}

// Adds PerfIDs named `names` with entry IDs 1, 2, 3...
void Fill(cPerfIDData& table, const std::vector<std::string>& names) {
    // With names {"a", "b"}, "a" gets entry ID 1 and "b" entry ID 2.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        table.Add(index);
        table.SetName(index, names[i]);
        table.SetEntryID(index, index + 1);
    }
}

// Chooses `item` of a list as the user does.
void Choose(QComboBox* list, int item) {
    // setCurrentIndex alone does not emit activated, so the signal is emitted to reach the
    // handlers tied to a user's choice.
    list->setCurrentIndex(item);
    emit list->activated(item);
}

}  // namespace

class frmPropertiesTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnThePerfIDPageWithGeneralNeverShown();
    void theAnalyzerTabOpensWhenThereIsAServer();
    void anEmptyTableIsCommittedOnlyByOK();
    void failedValidationsKeepTheDialogOpen();
    void withoutAServerOKDoesNotCheckTheCollectionMode();
    void okCommitsBothCopies();
    void cancelAfterSaveSetupKeepsTheFileButNotTheCopy();
    void idFieldsTakeHexadecimalDigitsOnly();
    void theDeleteKeyEditsTheIDFields();
    void listButtonsEditTheTable();
    void theSwatchChoosesTheColour();
    void aFailingCommandIsReportedAndTheDialogStaysOpen();
    void theExitBitQuestionCanBeDeclined();
    void everyOpeningFillsTheControlsAnew();
    void loadSetupFillsThePage();
    void analyzerPagePicksOnTheAnalyzer();
    void aTabChangeFocusesThePagesFirstControl();
    void ctrlTabMovesAmongTheUsableTabsOnly_data();
    void ctrlTabMovesAmongTheUsableTabsOnly();
    void aBoxAskedInsideTheDialogBelongsToIt_data();
    void aBoxAskedInsideTheDialogBelongsToIt();
};

// Row 1 is "b": its entry ID 2 shows as eight hex digits, and its exit ID shows with the top bit
// set (80000002) in a disabled field.
void frmPropertiesTest::opensOnThePerfIDPageWithGeneralNeverShown() {
    Bench b;
    Fill(b.Table, {"a", "b"});
    bool ran = false;
    b.Open(General, 1, [&] {
        ran = true;
        auto* tabs = b.Get<QTabWidget>("SSTab1");
        QCOMPARE(b.Dialog.windowTitle(), QString("Properties"));
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("General"));
        QCOMPARE(tabs->tabText(1), QString("Performance ID Setup"));
        QCOMPARE(tabs->tabText(2), QString("Agilent 16700 Setup"));
        // Although General is requested, that tab is hidden and the dialog falls back to page 1.
        QVERIFY(!tabs->isTabVisible(0));
        QVERIFY(tabs->isTabVisible(2));
        QVERIFY(!tabs->isTabEnabled(2));  // no analyzer server
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(b.Get<QListWidget>("List1")->currentRow(), 1);
        QCOMPARE(b.Get<QLineEdit>("Text1")->text(), QString("b"));
        QCOMPARE(b.Get<QLineEdit>("Text2")->text(), QString("00000002"));
        QCOMPARE(b.Get<QLineEdit>("Text3")->text(), QString("80000002"));
        QVERIFY(!b.Get<QLineEdit>("Text3")->isEnabled());
        QVERIFY(!b.Get<QCheckBox>("Check2")->isEnabled());  // "Auto Hide" is on
        QCOMPARE(b.Get<QComboBox>("Combo3")->count(), 32);
        QCOMPARE(b.Get<QComboBox>("Combo3")->currentText(), QString("31"));
        QCOMPARE(b.Get<QToolButton>("Command5")->toolTip(), QString("Add New Performance ID"));
        QCOMPARE(b.Get<QToolButton>("Command8")->toolTip(), QString("Move Performance ID Down"));
        // Row 1 is the last row, so Move Down (Command8) is disabled while Command7 stays enabled.
        QVERIFY(b.Get<QToolButton>("Command7")->isEnabled());
        QVERIFY(!b.Get<QToolButton>("Command8")->isEnabled());
    });
    QVERIFY(ran);
    // Open rejected the dialog, so OK was not selected.
    QVERIFY(!b.Dialog.OKSelected());

    // The analyzer tab is not chosen while it is disabled.
    b.Open(Agilent16700Setup, 0, [&] { QCOMPARE(b.Get<QTabWidget>("SSTab1")->currentIndex(), 1); });
}

void frmPropertiesTest::theAnalyzerTabOpensWhenThereIsAServer() {
    // With a server the analyzer tab is enabled and can be the opening tab.
    Bench b(std::make_shared<SimulatedAnalyzer>());
    b.Open(Agilent16700Setup, 0, [&] {
        auto* tabs = b.Get<QTabWidget>("SSTab1");
        QVERIFY(tabs->isTabEnabled(2));
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(b.Get<QLineEdit>("Text6")->text(), QString("Time"));
        QCOMPARE(b.Get<QLineEdit>("Text7")->text(), QString("/hplogic/"));
        QCOMPARE(b.Get<QComboBox>("Combo1")->currentText(), QString("1"));
        QCOMPARE(b.Get<QComboBox>("Combo2")->currentText(), QString("32"));
        QVERIFY(b.Get<QRadioButton>("Option1")->isChecked());
        QVERIFY(!b.Get<QComboBox>("Combo1")->isEnabled());
        QVERIFY(!b.Get<QPushButton>("Command13")->isEnabled());
        QVERIFY(!b.Get<QPushButton>("Command14")->isEnabled());
        QVERIFY(!(b.Get<QRadioButton>("Option2")->focusPolicy() & Qt::TabFocus));
    });
}

// An empty table still shows one "New PerfID" row in the working copy, and Cancel commits nothing:
// the table stays empty and clean.
void frmPropertiesTest::anEmptyTableIsCommittedOnlyByOK() {
    Bench b;
    b.Open(General, 0, [&] {
        QCOMPARE(b.Get<QListWidget>("List1")->count(), 1);
        QCOMPARE(b.Get<QLineEdit>("Text1")->text(), QString("New PerfID"));
        b.Get<QPushButton>("CancelButton")->click();
    });
    QVERIFY(!b.Dialog.OKSelected());
    QCOMPARE(b.Table.NumberOfPerfIDs(), 0);
    QVERIFY(!b.Table.IsDirty());

    // OK commits that single row and marks the table dirty.
    b.Open(General, 0, [&] { b.Get<QPushButton>("OKButton")->click(); });
    QVERIFY(b.Dialog.OKSelected());
    QVERIFY(!b.Dialog.isVisible());
    QCOMPARE(b.Table.NumberOfPerfIDs(), 1);
    QCOMPARE(b.Table.Name(0), std::string("New PerfID"));
    QVERIFY(b.Table.IsDirty());

    // The close box is a Cancel.
    b.Open(General, 0, [&] { b.Dialog.close(); });
    QVERIFY(!b.Dialog.OKSelected());
}

void frmPropertiesTest::failedValidationsKeepTheDialogOpen() {
    Bench b(std::make_shared<SimulatedAnalyzer>());
    Fill(b.Table, {"a", "b"});
    b.Open(General, 1, [&] {
        // Ctrl+A then "1" replaces b's entry ID with 1, which duplicates a's ID.
        QTest::keyClick(b.Get<QLineEdit>("Text2"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b.Get<QLineEdit>("Text2"), "1");
        b.Get<QPushButton>("OKButton")->click();
        QVERIFY(b.Dialog.isVisible());
        QCOMPARE(b.Desktop.Boxes.size(), std::size_t{1});
        QCOMPARE(b.Desktop.Boxes[0].Text, std::string("ERROR: Duplicate Entry ID's for a and b!       "));
        QCOMPARE(b.Desktop.Boxes[0].Title, std::string("Validation Error"));
        // A failed validation commits nothing: the table still holds 2.
        QCOMPARE(b.Table.EntryID(1), 2);

        // Typing "2" after "1" gives hex 12, which no longer clashes.
        QTest::keyClicks(b.Get<QLineEdit>("Text2"), "2");  // 12
        b.Get<QTabWidget>("SSTab1")->setCurrentIndex(2);
        b.Get<QRadioButton>("Option2")->click();
        // Item i of each list means i + 1, so 8 states of 8 bits make 64 bits, over the 32-bit
        // limit.
        Choose(b.Get<QComboBox>("Combo1"), 7);
        Choose(b.Get<QComboBox>("Combo2"), 7);
        b.Get<QPushButton>("OKButton")->click();
        QVERIFY(b.Dialog.isVisible());
        QCOMPARE(b.Desktop.Boxes.size(), std::size_t{2});
        QCOMPARE(b.Desktop.Boxes[1].Text,
                 std::string("ERROR: Invalid Multiple States Per ID Config, The ID Can't Be More "
                             "Than 32 Bits Wide!       "));
        QCOMPARE(b.Desktop.Boxes[1].Title, std::string("Validation Error"));

        // 8 states of 4 bits make exactly 32 bits, which passes.
        Choose(b.Get<QComboBox>("Combo2"), 3);  // 8 x 4 bits
        b.Get<QPushButton>("OKButton")->click();
        QVERIFY(!b.Dialog.isVisible());
    });
    QVERIFY(b.Dialog.OKSelected());
    // The typed "12" is committed as hex 0x12.
    QCOMPARE(b.Table.EntryID(1), 0x12);
    QCOMPARE(b.Analyzer.StatesPerID(), std::int16_t{8});
    QCOMPARE(b.Analyzer.BitsPerState(), std::int16_t{4});
    QCOMPARE(b.Analyzer.CollectionMode(), std::int16_t{MultipleStatesPerID});
}

void frmPropertiesTest::withoutAServerOKDoesNotCheckTheCollectionMode() {
    Bench b;
    // 8 states of 8 bits would fail the width check, but without a server OK commits with no box.
    b.Analyzer.SetCollectionMode(MultipleStatesPerID);
    b.Analyzer.SetStatesPerID(8);
    b.Analyzer.SetBitsPerState(8);
    b.Open(General, 0, [&] { b.Get<QPushButton>("OKButton")->click(); });
    QVERIFY(b.Dialog.OKSelected());
    QVERIFY(b.Desktop.Boxes.empty());
}

void frmPropertiesTest::okCommitsBothCopies() {
    Bench b(std::make_shared<SimulatedAnalyzer>());
    Fill(b.Table, {"a"});
    const std::string setup = b.SetupPath("mine.PerfIDSetup");
    // Saves the table's setup file before the dialog opens; after OK the table must still name
    // this file and still be the default setup.
    QVERIFY(b.Table.SaveSetup(setup, true));
    b.Analyzer.SetName("lab");
    b.Open(General, 0, [&] {
        QTest::keyClicks(b.Get<QLineEdit>("Text1"), "x");
        QCOMPARE(b.Get<QListWidget>("List1")->item(0)->text(), QString("ax"));
        b.Get<QTabWidget>("SSTab1")->setCurrentIndex(2);
        QTest::keyClicks(b.Get<QLineEdit>("Text4"), "2");
        // Typing changes only the dialog's copies; the table and the analyzer keep their names
        // until OK.
        QCOMPARE(b.Table.Name(0), std::string("a"));  // only the copies change
        QCOMPARE(b.Analyzer.Name(), std::string("lab"));
        b.Get<QPushButton>("OKButton")->click();
    });
    QVERIFY(b.Dialog.OKSelected());
    QCOMPARE(b.Table.Name(0), std::string("ax"));
    QVERIFY(b.Table.IsDirty());
    QVERIFY(b.Table.IsDefaultSetup());
    QCOMPARE(b.Table.SetupFilename(), setup);
    // The analyzer name "lab" plus the typed "2".
    QCOMPARE(b.Analyzer.Name(), std::string("lab2"));
    QVERIFY(b.Analyzer.IsDirty());
    QVERIFY(b.Analyzer.DriverInstalled());
}

void frmPropertiesTest::cancelAfterSaveSetupKeepsTheFileButNotTheCopy() {
    Bench b;
    Fill(b.Table, {"a"});
    const std::string path = b.SetupPath("kept.PerfIDSetup");
    // Queues the file that the Save Setup dialog will return.
    b.Dialogs.ChooseFile(path);
    b.Open(General, 0, [&] {
        QTest::keyClicks(b.Get<QLineEdit>("Text1"), "b");
        b.Get<QPushButton>("Command11")->click();
        QCOMPARE(b.Dialogs.FileRequests.size(), std::size_t{1});
        QCOMPARE(b.Dialogs.FileRequests[0].Title, std::string("Save PerfID Setup"));
        QCOMPARE(b.Dialogs.FileRequests[0].Owner, static_cast<QWidget*>(&b.Dialog));
        b.Get<QPushButton>("CancelButton")->click();
    });
    // Saving writes the working copy ("a" plus the typed "b") to disk at once, and the later
    // Cancel does not undo the file.
    QVERIFY(fs::exists(path));
    cPerfIDData saved(b.Desktop);
    QVERIFY(saved.LoadSetup(path, false));
    QCOMPARE(saved.Name(0), std::string("ab"));
    // Cancel still discards the copy: the table keeps "a" and takes neither the file name nor the
    // default-setup flag.
    QCOMPARE(b.Table.Name(0), std::string("a"));
    QCOMPARE(b.Table.SetupFilename(), std::string());
    QVERIFY(!b.Table.IsDefaultSetup());
    QVERIFY(b.Table.IsDirty());
}

void frmPropertiesTest::idFieldsTakeHexadecimalDigitsOnly() {
    Bench b;
    Fill(b.Table, {"a"});
    b.Open(General, 0, [&] {
        // The window must be active for focus changes, and the reformatting that follows them, to
        // take place.
        b.Dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.Dialog));
        auto* entry = b.Get<QLineEdit>("Text2");
        auto* exit = b.Get<QLineEdit>("Text3");
        entry->setFocus();
        entry->clear();
        QTest::keyClicks(entry, "1f");
        QCOMPARE(entry->text(), QString("1f"));
        // Each typed digit updates the exit field at once, in upper case and with bit 31 set.
        QCOMPARE(exit->text(), QString("8000001F"));
        QCOMPARE(b.Table.EntryID(0), 1);  // the copy holds it, not the table
        b.Get<QLineEdit>("Text1")->setFocus();
        // Leaving the field pads the entry ID to eight digits.
        QCOMPARE(entry->text(), QString("0000001F"));

        entry->setFocus();
        entry->deselect();
        entry->end(false);
        // With eight digits already present, every key here is refused: a ninth digit, a non-hex
        // letter, a blank and an x.
        QTest::keyClicks(entry, "7g x");  // a ninth digit, a g, a blank, an x
        QCOMPARE(entry->text(), QString("0000001F"));
        QTest::keyClick(entry, Qt::Key_Backspace);
        QTest::keyClicks(entry, "e");
        // Backspace removes the "F", and the "e" stays in the case it was typed, while the exit
        // field shows it in upper case.
        QCOMPARE(entry->text(), QString("0000001e"));
        QCOMPARE(exit->text(), QString("8000001E"));
        entry->selectAll();
        QTest::keyClicks(entry, "5");
        QCOMPARE(entry->text(), QString("5"));
        QCOMPARE(exit->text(), QString("80000005"));
        b.Get<QPushButton>("OKButton")->click();
    });
    QCOMPARE(b.Table.EntryID(0), 5);
    // 0x80000005 is above the largest int32, so the expected value is cast to compare as the
    // stored signed value.
    QCOMPARE(b.Table.ExitID(0), static_cast<std::int32_t>(0x80000005));
}

void frmPropertiesTest::theDeleteKeyEditsTheIDFields() {
    Bench b;
    Fill(b.Table, {"a"});
    b.Open(General, 0, [&] {
        b.Dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.Dialog));
        auto* entry = b.Get<QLineEdit>("Text2");
        entry->setFocus();
        entry->setText("0000001F");
        entry->home(false);
        // As the X11 keyboard sends it: the key with the DEL character as text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
        QApplication::sendEvent(entry, &press);
        QCOMPARE(entry->text(), QString("000001F"));
        b.Get<QPushButton>("CancelButton")->click();
    });
}

void frmPropertiesTest::listButtonsEditTheTable() {
    Bench b;
    Fill(b.Table, {"a", "b"});
    b.Open(General, 0, [&] {
        b.Dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.Dialog));
        auto* list = b.Get<QListWidget>("List1");
        auto* name = b.Get<QLineEdit>("Text1");
        // Add inserts the new row after the current row 0, making it row 1, and focuses its name
        // with the text selected so typing replaces it.
        b.Get<QToolButton>("Command5")->click();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(name->text(), QString("New PerfID"));
        QVERIFY(name->hasFocus());
        QCOMPARE(name->selectedText(), QString("New PerfID"));
        QTest::keyClicks(name, "mid");
        QCOMPARE(list->item(1)->text(), QString("mid"));
        b.Get<QLineEdit>("Text2")->selectAll();
        QTest::keyClicks(b.Get<QLineEdit>("Text2"), "3");

        // Move Down swaps "mid" with "b"; "mid" is now last, so Move Down disables.
        b.Get<QToolButton>("Command8")->click();  // down
        QCOMPARE(list->item(1)->text(), QString("b"));
        QCOMPARE(list->item(2)->text(), QString("mid"));
        QCOMPARE(list->currentRow(), 2);
        QVERIFY(!b.Get<QToolButton>("Command8")->isEnabled());

        list->setCurrentRow(0);
        QCOMPARE(name->text(), QString("a"));
        // Row 0 is the top row, so Command7 is disabled.
        QVERIFY(!b.Get<QToolButton>("Command7")->isEnabled());
        b.Get<QToolButton>("Command6")->click();  // delete "a"
        QCOMPARE(list->count(), 2);
        // After deleting row 0 the selection stays at row 0, which is now "b".
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(name->text(), QString("b"));

        b.Get<QCheckBox>("Check5")->click();  // "Auto Hide" off
        QVERIFY(b.Get<QPushButton>("Command1")->isEnabled());
        // Hide All checks the hidden box of the current row, and clicking Check2 clears it again
        // for "b" only, so "mid" stays hidden.
        b.Get<QPushButton>("Command1")->click();  // "Hide All"
        QVERIFY(b.Get<QCheckBox>("Check2")->isChecked());
        b.Get<QCheckBox>("Check2")->click();
        b.Get<QCheckBox>("Check1")->click();  // out of the CPU calculations
        b.Get<QPushButton>("OKButton")->click();
    });
    QVERIFY(b.Dialog.OKSelected());
    QCOMPARE(b.Table.NumberOfPerfIDs(), 2);
    QCOMPARE(b.Table.Name(0), std::string("b"));
    QCOMPARE(b.Table.Name(1), std::string("mid"));
    QCOMPARE(b.Table.EntryID(1), 3);
    QVERIFY(!b.Table.AutoHide());
    QVERIFY(!b.Table.IsHidden(0));
    QVERIFY(b.Table.IsHidden(1));
    QVERIFY(!b.Table.CalcCpu(0));
}

void frmPropertiesTest::theSwatchChoosesTheColour() {
    Bench b;
    Fill(b.Table, {"a"});
    // The colour integer keeps red in the low byte: 0x0000FF shows as QColor(255, 0, 0), and the
    // first row's 65280 (0x00FF00) as green.
    b.Dialogs.ChooseColor(0x0000FF);  // red
    b.Open(General, 0, [&] {
        auto* swatch = b.Get<QFrame>("Picture1");
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 255, 0));
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(b.Dialogs.ColorRequests.size(), std::size_t{1});
        QCOMPARE(b.Dialogs.ColorRequests[0].Color, 65280);
        QCOMPARE(b.Dialogs.ColorRequests[0].Owner, static_cast<QWidget*>(&b.Dialog));
        // Only one answer was queued, so the second request gets none and counts as cancelled; the
        // swatch keeps red.
        QTest::mouseClick(swatch, Qt::LeftButton);  // cancelled
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(255, 0, 0));
        b.Get<QPushButton>("OKButton")->click();
    });
    QCOMPARE(b.Table.Color(0), 0x0000FF);
}

// A colour dialog that fails with an error of the standard library.
class FailingColorHost : public ScriptedDialogHost {
public:
    std::optional<ColorDialogAnswer> ShowColorDialog(const ColorDialogRequest&) override {
        throw std::runtime_error("no colour dialog");
    }
};

// The colour dialog throws; its message must appear in an "Error Message" box while the dialog
// stays open and can still be confirmed with OK.
void frmPropertiesTest::aFailingCommandIsReportedAndTheDialogStaysOpen() {
    Bench b;
    FailingColorHost failing;
    Fill(b.Table, {"a"});
    bool stillOpen = false;
    b.Open(General, 0, [&] {
        QTest::mouseClick(b.Get<QFrame>("Picture1"), Qt::LeftButton);
        stillOpen = b.Dialog.isVisible();
        b.Get<QPushButton>("OKButton")->click();
    });
    QVERIFY(stillOpen);
    QVERIFY(b.Dialog.OKSelected());
    QCOMPARE(b.Desktop.Boxes.size(), std::size_t{1});
    QCOMPARE(b.Desktop.Boxes[0].Text, std::string("no colour dialog"));
    QCOMPARE(b.Desktop.Boxes[0].Title, std::string("Error Message"));
}

void frmPropertiesTest::theExitBitQuestionCanBeDeclined() {
    Bench b;
    // With the automatic exit bit off, Check3 starts unchecked and the exit field is editable.
    b.Table.SetAutoSetBitForExit(false);
    Fill(b.Table, {"a"});
    b.Table.SetExitID(0, 7);
    // The first question about the exit bit is answered No, so the box stays unchecked and the
    // exit field stays enabled.
    b.Desktop.Answer(MsgResult::No);
    b.Open(General, 0, [&] {
        auto* box = b.Get<QCheckBox>("Check3");
        QVERIFY(!box->isChecked());
        QVERIFY(b.Get<QLineEdit>("Text3")->isEnabled());
        box->click();
        QCOMPARE(b.Desktop.Boxes.size(), std::size_t{1});
        QCOMPARE(b.Desktop.Boxes[0].Title, std::string("Enable Use MSB For Exit"));
        QVERIFY(!box->isChecked());
        QVERIFY(b.Get<QLineEdit>("Text3")->isEnabled());
        QVERIFY(b.Get<QLabel>("Label3")->isEnabled());

        // No answer is queued for this second question, and the box becomes checked.
        box->click();  // Yes
        QVERIFY(box->isChecked());
        QVERIFY(!b.Get<QLineEdit>("Text3")->isEnabled());
        // The entry ID 1 with bit 31 set gives 80000001.
        QCOMPARE(b.Get<QLineEdit>("Text3")->text(), QString("80000001"));
        Choose(b.Get<QComboBox>("Combo3"), 7);
        // Item 7 of Combo3 moves the exit bit to bit 7: 0x80 | 1 = 0x81.
        QCOMPARE(b.Get<QLineEdit>("Text3")->text(), QString("00000081"));
    });
    // Open's reject discards the copy, so the committed exit ID is still 7.
    QCOMPARE(b.Table.ExitID(0), 7);  // cancelled
}

void frmPropertiesTest::everyOpeningFillsTheControlsAnew() {
    Bench b(std::make_shared<SimulatedAnalyzer>());
    Fill(b.Table, {"a", "b"});
    b.Analyzer.SetName("lab");
    b.Open(Agilent16700Setup, 0, [&] {
        // Edits made on both pages are discarded when Open rejects the dialog.
        QTest::keyClicks(b.Get<QLineEdit>("Text4"), "x");
        b.Get<QRadioButton>("Option2")->click();
        b.Get<QTabWidget>("SSTab1")->setCurrentIndex(1);
        b.Get<QListWidget>("List1")->setCurrentRow(1);
        QTest::keyClicks(b.Get<QLineEdit>("Text1"), "x");
        b.Get<QToolButton>("Command5")->click();
    });
    // The second opening must rebuild every control from the committed table and analyzer, not
    // from the discarded edits.
    b.Open(General, 0, [&] {
        QCOMPARE(b.Get<QListWidget>("List1")->count(), 2);
        QCOMPARE(b.Get<QListWidget>("List1")->item(1)->text(), QString("b"));
        QCOMPARE(b.Get<QListWidget>("List1")->currentRow(), 0);
        QCOMPARE(b.Get<QLineEdit>("Text1")->text(), QString("a"));
        QCOMPARE(b.Get<QLineEdit>("Text4")->text(), QString("lab"));
        QVERIFY(b.Get<QRadioButton>("Option1")->isChecked());
        QVERIFY(!b.Get<QComboBox>("Combo1")->isEnabled());
    });
    QCOMPARE(b.Table.Name(1), std::string("b"));
    QCOMPARE(b.Analyzer.Name(), std::string("lab"));
}

void frmPropertiesTest::loadSetupFillsThePage() {
    Bench b(std::make_shared<SimulatedAnalyzer>());
    cPerfIDData other(b.Desktop);
    Fill(other, {"x", "y", "z"});
    const std::string perfIDs = b.SetupPath("other.PerfIDSetup");
    QVERIFY(other.SaveSetup(perfIDs, true));
    // A separate analyzer with no server, used only to write an analyzer setup file.
    cAgt16700IF far(nullptr);
    far.Reset();
    far.SetModule("M");
    far.SetStatesPerID(2);
    const std::string analyzer = b.SetupPath("far.Agt16700Setup");
    QVERIFY(far.SaveSetup(analyzer));

    // The two file answers are used in order: the first by Load PerfID Setup (Command12), the
    // second by Load AGT16700 Setup (Command9).
    b.Dialogs.ChooseFile(perfIDs);
    b.Dialogs.ChooseFile(analyzer);
    b.Open(General, 0, [&] {
        b.Get<QPushButton>("Command12")->click();
        QCOMPARE(b.Get<QListWidget>("List1")->count(), 3);
        QCOMPARE(b.Get<QListWidget>("List1")->item(2)->text(), QString("z"));
        QCOMPARE(b.Get<QLineEdit>("Text1")->text(), QString("x"));
        b.Get<QPushButton>("Command9")->click();
        QCOMPARE(b.Get<QLineEdit>("Text8")->text(), QString("M"));
        QCOMPARE(b.Get<QComboBox>("Combo1")->currentText(), QString("2"));
        // Loading the analyzer setup fills Combo1 with 32 choices and selects the saved 2 states.
        QCOMPARE(b.Get<QComboBox>("Combo1")->count(), 32);
        QVERIFY(b.Get<QPushButton>("Command3")->isEnabled());
        b.Get<QPushButton>("OKButton")->click();
    });
    QCOMPARE(b.Dialogs.FileRequests.size(), std::size_t{2});
    QCOMPARE(b.Dialogs.FileRequests[0].Title, std::string("Load PerfID Setup"));
    QCOMPARE(b.Dialogs.FileRequests[1].Title, std::string("Load AGT16700 Setup"));
    QCOMPARE(b.Table.NumberOfPerfIDs(), 3);
    QCOMPARE(b.Table.SetupFilename(), perfIDs);
    QVERIFY(b.Table.IsDefaultSetup());
    QCOMPARE(b.Analyzer.Module(), std::string("M"));
    QCOMPARE(b.Analyzer.SetupFilename(), analyzer);
}

void frmPropertiesTest::analyzerPagePicksOnTheAnalyzer() {
    auto server = std::make_shared<SimulatedAnalyzer>();
    // Module "A" has three labels; module "B" is added with extra arguments.
    server->AddModule("A").SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"SYNC", 1, false}});
    server->AddModule("B", "Analyzer", false);
    Bench b(server);
    // Scripted list choices, used in order: the module pick, then the sync label pick.
    b.Windows.Answer("A");
    b.Windows.Answer("SYNC");
    b.Open(Agilent16700Setup, 0, [&] {
        auto* browseModule = b.Get<QPushButton>("Command13");
        QVERIFY(!browseModule->isEnabled());
        QTest::keyClicks(b.Get<QLineEdit>("Text4"), "lab");
        // Browsing for a module needs an analyzer name; it enables as soon as one is typed.
        QVERIFY(browseModule->isEnabled());
        QVERIFY(b.Get<QPushButton>("Command14")->isEnabled());
        browseModule->click();
        QCOMPARE(b.Get<QLineEdit>("Text8")->text(), QString("A"));
        QVERIFY(b.Get<QPushButton>("Command3")->isEnabled());
        QVERIFY(!b.Get<QPushButton>("Command17")->isEnabled());

        // Sync label browsing (Command17) enables only after Option2 is chosen.
        b.Get<QRadioButton>("Option2")->click();
        QVERIFY(b.Get<QLineEdit>("Text9")->isEnabled());
        QVERIFY(b.Get<QPushButton>("Command17")->isEnabled());
        b.Get<QPushButton>("Command17")->click();
        QCOMPARE(b.Get<QLineEdit>("Text9")->text(), QString("SYNC"));

        // From here each connection fails with a message box, and the dialog must stay open.
        server->FailOn("Connect", "No route to host");
        b.Get<QPushButton>("Command3")->click();  // fails: the field stays
        QCOMPARE(b.Get<QLineEdit>("Text5")->text(), QString());
        b.Get<QPushButton>("Command14")->click();
        // The busy count must return to zero after the failure.
        QCOMPARE(b.Desktop.BusyDepth, 0);
        QVERIFY(b.Dialog.isVisible());

        // Item 3 means 4 states and item 7 means 8 bits: 32 bits, which passes the check.
        Choose(b.Get<QComboBox>("Combo1"), 3);
        Choose(b.Get<QComboBox>("Combo2"), 7);
        b.Get<QPushButton>("OKButton")->click();
    });
    QVERIFY(b.Dialog.OKSelected());
    // The first recorded call to the analyzer windows is the module list, answered "A".
    QCOMPARE(b.Windows.Calls.front(), std::string("ShowList Select Module: A"));
    QCOMPARE(b.Analyzer.Name(), std::string("lab"));
    QCOMPARE(b.Analyzer.Module(), std::string("A"));
    QCOMPARE(b.Analyzer.SyncLabel(), std::string("SYNC"));
    QCOMPARE(b.Analyzer.StatesPerID(), std::int16_t{4});
    QCOMPARE(b.Analyzer.BitsPerState(), std::int16_t{8});
    QCOMPARE(b.Analyzer.CollectionMode(), std::int16_t{MultipleStatesPerID});
    // One box for each failed connection, from Command3 and Command14.
    QCOMPARE(b.Desktop.Boxes.size(), std::size_t{2});  // the two failed connections
    QCOMPARE(b.Desktop.Boxes[0].Title, std::string("Error Message"));
}

void frmPropertiesTest::aTabChangeFocusesThePagesFirstControl() {
    Bench b(std::make_shared<SimulatedAnalyzer>());
    Fill(b.Table, {"a"});
    b.Open(General, 0, [&] {
        b.Dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.Dialog));
        // On opening, focus starts in the PerfID list.
        QCOMPARE(b.Dialog.focusWidget(), static_cast<QWidget*>(b.Get<QListWidget>("List1")));
        b.Get<QTabWidget>("SSTab1")->setCurrentIndex(2);
        // Switching to the analyzer tab moves focus to its first control, the name field.
        QCOMPARE(b.Dialog.focusWidget(), static_cast<QWidget*>(b.Get<QLineEdit>("Text4")));
    });
}

// Ctrl+Tab and Ctrl+Shift+Tab, pressed where the keys are, step over the
// hidden "General" tab and a disabled one, and wrap at both ends. `Presses`
// is a run of "+" (Ctrl+Tab) and "-" (Ctrl+Shift+Tab); `Tabs` the tab each
// press shows.
void frmPropertiesTest::ctrlTabMovesAmongTheUsableTabsOnly_data() {
    QTest::addColumn<bool>("HasServer");
    QTest::addColumn<QString>("Presses");
    QTest::addColumn<QString>("Tabs");
    // With the analyzer page enabled, Ctrl+Tab alternates between tabs 1 and 2, skips the hidden
    // tab 0 and wraps at both ends.
    QTest::newRow("analyzer page enabled") << true << "++++----" << "21212121";
    QTest::newRow("analyzer page enabled, back first") << true << "--+-+" << "21212";
    // With the analyzer page disabled, every press stays on tab 1.
    QTest::newRow("analyzer page disabled") << false << "++++----" << "11111111";
    // Left and right on the tab strip, which has the keys once clicked.
    QTest::newRow("arrows, analyzer page enabled") << true << "<<>>>" << "11222";
    QTest::newRow("arrows, analyzer page disabled") << false << "<<>>" << "1111";
}

void frmPropertiesTest::ctrlTabMovesAmongTheUsableTabsOnly() {
    QFETCH(bool, HasServer);
    QFETCH(QString, Presses);
    QFETCH(QString, Tabs);
    Bench b(HasServer ? std::make_shared<SimulatedAnalyzer>() : nullptr);
    Fill(b.Table, {"a"});
    QString shown;
    b.Open(General, 0, [&] {
        b.Dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.Dialog));
        auto* tabs = b.Get<QTabWidget>("SSTab1");
        for (const QChar press : Presses) {
            // The focus widget is read before each press, because a tab change moves focus to the
            // new page's first control.
            QWidget* keys = QApplication::focusWidget();
            QVERIFY(keys && b.Dialog.isAncestorOf(keys));
            if (press == '<' || press == '>') {
                tabs->tabBar()->setFocus();
                QTest::keyClick(tabs->tabBar(), press == '<' ? Qt::Key_Left : Qt::Key_Right);
            } else if (press == '+')
                QTest::keyClick(keys, Qt::Key_Tab, Qt::ControlModifier);
            else
                QTest::keyClick(keys, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            // Records the current tab after each press, to compare with the expected string.
            shown += QString::number(tabs->currentIndex());
        }
    });
    QCOMPARE(shown, Tabs);
}

// A question or an error shown while the dialog is up belongs to the
// dialog, not to the main window, so that the dialog stays in front.
void frmPropertiesTest::aBoxAskedInsideTheDialogBelongsToIt_data() {
    QTest::addColumn<QString>("Title");
    QTest::newRow("exit bit question") << "Enable Use MSB For Exit";
    QTest::newRow("duplicate IDs on OK") << "Validation Error";
    QTest::newRow("Load Setup's save question") << "Save Changes";
}

void frmPropertiesTest::aBoxAskedInsideTheDialogBelongsToIt() {
    QFETCH(QString, Title);
    QWidget mainWindow;
    mainWindow.show();
    // Uses the real QtDesktop, so the boxes are true QMessageBoxes owned through the main window
    // given to SetOwner.
    BenchOn<QtDesktop> b;
    b.Desktop.SetOwner(&mainWindow);
    b.Table.SetAutoSetBitForExit(false);
    Fill(b.Table, {"a", "b"});
    // Saving the setup first makes Load Setup ask whether to save the pending change.
    QVERIFY(b.Table.SaveSetup(b.SetupPath("ab.PerfIDSetup"), true));  // the default setup
    std::shared_ptr<std::optional<ShownBox>> shown;
    b.Open(General, 1, [&] {
        QTest::keyClicks(b.Get<QLineEdit>("Text1"), "c");  // a change
        // Armed after the typing and before the action, so it catches only the box that action
        // raises.
        shown = AnswerTheNextBox();
        if (Title == "Enable Use MSB For Exit") {
            b.Get<QCheckBox>("Check3")->click();
        } else if (Title == "Validation Error") {
            QTest::keyClick(b.Get<QLineEdit>("Text2"), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(b.Get<QLineEdit>("Text2"), "1");
            // Entry ID 1 duplicates a's ID, so OK raises a validation error instead of closing.
            b.Get<QPushButton>("OKButton")->click();
        } else {
            b.Get<QPushButton>("Command12")->click();
        }
        // Each box was declined or dismissed, so the dialog must still be up.
        QVERIFY(b.Dialog.isVisible());
    });
    QVERIFY(shown && shown->has_value());
    QCOMPARE((*shown)->Title, Title);
    // Both the widget parent and the window's transient parent must be the dialog, not the main
    // window.
    QCOMPARE((*shown)->Parent, &b.Dialog);
    QCOMPARE((*shown)->TransientParent, b.Dialog.windowHandle());
}

QTEST_MAIN(frmPropertiesTest)
#include "frmProperties_qtest.moc"
