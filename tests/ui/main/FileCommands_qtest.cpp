// The File menu's commands driven through the main window, with scripted
// dialogs and message boxes.
#include "MainWindowSession.h"
#include "model/Module1.h"
#include "model/cDataFile.h"
#include "model/cFind.h"
#include "model/cViewPort.h"
#include "services/ScriptedDialogHost.h"
#include "support/FileSizeLimit.h"
#include "support/KrvWriter.h"
#include "support/LegacyLogWriter.h"
#include "support/ListingWriter.h"
#include "support/PerfLogWriter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QTest>


#include <functional>

using namespace test_support;

namespace {

// Every sample writer produces this many states, and each import is checked against
// NumberOfStates.
constexpr int SampleStates = 10;
// Compared with the flags recorded for open dialogs; SaveFlags plays the same role for save
// dialogs.
constexpr std::int32_t OpenFlags = FileDialogFlag::FileMustExist | FileDialogFlag::HideReadOnly;
constexpr std::int32_t SaveFlags = FileDialogFlag::PathMustExist | FileDialogFlag::NoReadOnlyReturn |
                                   FileDialogFlag::OverwritePrompt | FileDialogFlag::HideReadOnly;

// A sample trace of SampleStates states for each import.
using SampleWriter = std::function<void(const std::filesystem::path&)>;

void WriteListing(const std::filesystem::path& path, const std::string& delimiter) {
    // One line per state, with fields split by the given delimiter, so the space and comma imports
    // share one writer.
    ListingWriter::WriteFile(path, ListingWriter::OneLinePerState(ListingWriter::SampleStates(SampleStates, 5), delimiter));
}

void WriteFourLineListing(const std::filesystem::path& path) {
    std::vector<ListingWriter::State> states(SampleStates);
    // Worked: k=0 gives 0x01 at 0.0, k=1 gives 0x81 at 7.0, k=2 gives 0x02 and k=3 gives 0x82;
    // because k / 2 % 4 wraps, k=8 returns to 0x01.
    for (int k = 0; k < SampleStates; ++k) states[k] = {k % 2 ? 0x81 + k / 2 % 4 : 0x01 + k / 2 % 4, k ? 7.0 : 0.0};
    ListingWriter::WriteFile(path, ListingWriter::FourLinesPerState(states, " ", 1));
}

void WritePerfLog(const std::filesystem::path& path, PerfLogWriter::Kind kind) {
    PerfLogWriter(kind).Trace(PerfLogWriter::GenerateTrace(SampleStates)).Save(path);
}

// The picture of the whole window: with its frame where the platform shows one.
bool IsWindowPicture(const QImage& picture, const QWidget& window) {
    // Widget sizes are in device-independent pixels, so they are scaled to the pixel size of the
    // grabbed picture.
    const double scale = window.devicePixelRatio();
    return picture.size() == window.frameGeometry().size() * scale || picture.size() == window.size() * scale;
}

// True when any recorded box carries that title, wherever it appears in the order.
bool HasBox(const RecordingDesktop& desktop, const std::string& title) {
    for (const auto& box : desktop.Boxes)
        if (box.Title == title) return true;
    return false;
}

// A session whose program folder has its "data" folder and whose window is up.
struct Commands : Session {
    // File and print answers are queued and taken in order by the dialogs a command opens, which
    // the tests that queue two answers rely on.
    ScriptedDialogHost Dialogs;
    // Null until Up; Run dereferences it, so Up must come first.
    frmMain* Window = nullptr;

    Commands() {
        // Every test file goes in this folder, and each dialog's InitDir is checked against it.
        std::filesystem::create_directory(Path("data"));
    }
    frmMain& Up() {
        Window = &Start();
        return *Window;
    }
    std::string Data(const std::string& name) const { return (Path("data") / name).string(); }
    void Run(const char* item) {
        QAction* action = Window->MenuItem(item);
        QVERIFY(action);
        action->setEnabled(true);  // the MVK import's item is disabled in the menu
        action->trigger();
        // Each command must release the busy pointer it took.
        QCOMPARE(Desktop.BusyDepth, 0);
    }
    // Imports a text listing; the reload question, if any, answered No.
    void ImportListing(const std::string& name) {
        WriteListing(Data(name), " ");
        Dialogs.ChooseFile(Data(name));
        // The reload question only comes when the table is not the default setup, so its No is
        // queued only then and the queued answers match the boxes that come.
        if (!PerfIDData.IsDefaultSetup()) Desktop.Answer(MsgResult::No);
        Run("mnuFileImportSingleLinePerStateSpace");
    }
    QString Title() const { return Window->windowTitle(); }
};

}  // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void ImportsEachKind_data();
    void ImportsEachKind();
    void CancelledDialogsChangeNothing_data();
    void CancelledDialogsChangeNothing();
    void ReloadQuestionBeforeAnImport();
    void ReloadQuestionWaitsUnderTheHourglass();
    void ImportOfAMissingFileStillTitlesAndResets();
    void ExportsWithTheirDelimiters();
    void DataFileRoundTrip();
    void OpenAsksAboutAChangedDefaultSetupFirst_data();
    void OpenAsksAboutAChangedDefaultSetupFirst();
    void BrokenDataFileKeepsTheWork();
    void TypedNotesAreAskedAboutBeforeTheyAreLost_data();
    void TypedNotesAreAskedAboutBeforeTheyAreLost();
    void FailedSaveReportsAndKeepsTheOldFile();
    void SavesTheWindowAsBmp();
    void PrintsTheWindowOnThePrinterChosen();
    void CopiesTheWindowToAnEmptiedClipboard();
};

void FileCommandsTest::ImportsEachKind_data() {
    // One row per import command: its menu item, the sample file name, the expected dialog title,
    // filter, default extension and the writer of the sample.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");  // the filter's second pair
    QTest::addColumn<QString>("ext");
    QTest::addColumn<SampleWriter>("write");

    QTest::newRow("space") << "mnuFileImportSingleLinePerStateSpace" << "space.txt" << "Import Text"
                           << "Text Files (*.txt)" << "txt"
                           << SampleWriter([](auto& p) { WriteListing(p, " "); });
    QTest::newRow("comma") << "mnuFileImportSingleLinePerStateComma" << "comma.csv" << "Import Text"
                           << "CSV Files (*.csv)" << "csv"
                           << SampleWriter([](auto& p) { WriteListing(p, ","); });
    QTest::newRow("zul") << "mnuFileImportZUL" << "zul.dat" << "Import ZUL" << "ZUL Files (*.dat)" << "dat"
                         << SampleWriter([](auto& p) { WritePerfLog(p, PerfLogWriter::Kind::Zul); });
    // The MVK item is disabled in the menu; Run enables it before triggering.
    QTest::newRow("mvk") << "mnuFileImportZULMVK" << "mvk.dat" << "Import ZUL" << "ZUL Files (*.dat)" << "dat"
                         << SampleWriter([](auto& p) {
                                LegacyLogWriter::Sample(LegacyLogWriter::Kind::MVK, SampleStates, 10).Write(p);
                            });
    QTest::newRow("pld33") << "mnuFileImportZULPLD33" << "pld33.dat" << "Import ZUL" << "ZUL Files (*.dat)"
                           << "dat" << SampleWriter([](auto& p) {
                                  LegacyLogWriter::Sample(LegacyLogWriter::Kind::PLD33, SampleStates, 10).Write(p);
                              });
    QTest::newRow("pld41") << "mnuFileImportZULPLD41" << "pld41.dat" << "Import ZUL" << "ZUL Files (*.dat)"
                           << "dat" << SampleWriter([](auto& p) {
                                  LegacyLogWriter::Sample(LegacyLogWriter::Kind::PLD41, SampleStates, 10).Write(p);
                              });
    QTest::newRow("krv") << "mnuFileImportKRVWBT" << "trace.krv" << "Import KRV" << "KRV Files (*.krv)" << "krv"
                         << SampleWriter([](auto& p) { KrvWriter::Sample(SampleStates, 10).Write(p); });
    QTest::newRow("hax") << "mnuFileImportTextHAX" << "hax.txt" << "Import Text" << "Text Files (*.txt)" << "txt"
                         << SampleWriter([](auto& p) { WriteFourLineListing(p); });
    QTest::newRow("binary") << "mnuFileImportBinary" << "pld.dat" << "Import Binary" << "Binary Files (*.dat)"
                            << "dat"
                            << SampleWriter([](auto& p) { WritePerfLog(p, PerfLogWriter::Kind::PldBinary); });
}

void FileCommandsTest::ImportsEachKind() {
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QString, ext);
    QFETCH(SampleWriter, write);

    Commands s;
    frmMain& window = s.Up();
    // Typed notes and a valid search, set before the import, must both be cleared by it.
    s.Notes.SetData("old notes");
    window.Find().SetValid(true);
    // A zoom that the import must reset to show the whole trace.
    window.ViewPort().SetZoomLevel(25);
    const std::string path = s.Data(file.toStdString());
    write(path);
    s.Dialogs.ChooseFile(path);
    s.Desktop.Answer(MsgResult::No);   // the notes are not saved
    s.Desktop.Answer(MsgResult::Yes);  // the setup without a name reloads nothing
    s.Run(item.toUtf8());

    QCOMPARE(s.Dialogs.FileRequests.size(), std::size_t(1));
    const FileDialogRequest& request = s.Dialogs.FileRequests[0];
    QVERIFY(!request.Save);
    QCOMPARE(QString::fromStdString(request.Title), title);
    QCOMPARE(request.NameFilters.size(), std::size_t(2));
    // Filter 0 is always the catch-all; SelectedFilter 1 preselects the import's own kind.
    QCOMPARE(request.NameFilters[0], std::string("All Files (*.*) (*)"));
    QCOMPARE(QString::fromStdString(request.NameFilters[1]), kind);
    QCOMPARE(request.SelectedFilter, 1);
    QCOMPARE(QString::fromStdString(request.DefaultExt), ext);
    QCOMPARE(request.Flags, OpenFlags);
    QCOMPARE(request.InitDir, s.Path("data").string());
    QCOMPARE(request.Owner, static_cast<QWidget*>(&window));

    // The typed notes are asked about before the dialog. First start: the
    // table is not the default setup, whose name is empty; Yes loads nothing.
    QVERIFY(s.Desktop.Boxes.size() >= 2);
    QCOMPARE(s.Desktop.Boxes[0].Text, std::string("Save Changes to Notes?    "));
    // The default setup's empty name shows as nothing between the colon and the question mark.
    QCOMPARE(s.Desktop.Boxes[1].Text, std::string("Reload Last Performance ID Setup: ?     "));
    QCOMPARE(s.Desktop.Boxes[1].Title, std::string("Reload Performance ID Setup?"));
    QCOMPARE(s.Desktop.Boxes[1].Buttons, MsgButtons::YesNo);
    QCOMPARE(s.Desktop.Boxes[1].Icon, MsgIcon::Information);
    // Yes with an empty setup name loads nothing, so the table stays empty and is still not the
    // default.
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 0);
    QVERIFY(!s.PerfIDData.IsDefaultSetup());
    QVERIFY(!HasBox(s.Desktop, "Import Error"));
    QVERIFY(!HasBox(s.Desktop, "Error Message"));
    // The import ran under the busy pointer at least once.
    QVERIFY(s.Desktop.MaxBusyDepth >= 1);

    QCOMPARE(s.TimingData.NumberOfStates(), SampleStates);
    QVERIFY(s.Notes.data().empty());
    QCOMPARE(window.windowTitle(), "Quevra - " + file);
    QCOMPARE(window.ImportFolder(), path);
    QCOMPARE(window.DataFolder(), s.Path("data").string());
    // The whole trace, markers at its ends, the search cleared.
    QCOMPARE(window.ViewPort().ZoomLevel() <= 100, true);
    QCOMPARE(window.ViewPort().EndTime(), s.TimingData.TotalTime());
    // Marker1 moves to the view's start and Marker2 to the trace's total time.
    QCOMPARE(window.ViewPort().Marker1.Time(), window.ViewPort().StartTime());
    QCOMPARE(window.ViewPort().Marker2.Time(), s.TimingData.TotalTime());
    // The status bar shows the new state count and total time formatted by FormatTime.
    QCOMPARE(s.Status(StatusField::TotalStates), QString::number(SampleStates));
    QCOMPARE(s.Status(StatusField::TotalTime), QString::fromStdString(FormatTime(s.TimingData.TotalTime())));
    QVERIFY(!window.Find().Valid());
}

void FileCommandsTest::CancelledDialogsChangeNothing_data() {
    QTest::addColumn<QString>("item");
    // Commands covering imports, exports, Open, Save, BMP and print, each opening one file or
    // print dialog.
    for (const char* item : {"mnuFileImportSingleLinePerStateSpace", "mnuFileImportZUL", "mnuFileImportBinary",
                             "mnuFileExportTextSpace", "mnuFileExportTextComma", "mnuFileOpen", "mnuFileSave",
                             "mnuFileScreenSaveAsBMP", "mnuFileScreenPrint"})
        QTest::newRow(item) << item;
}

void FileCommandsTest::CancelledDialogsChangeNothing() {
    QFETCH(QString, item);
    Commands s;
    frmMain& window = s.Up();
    // A known state to compare against: one imported file, a valid search and a zoom of 50.
    s.ImportListing("first.txt");
    window.Find().SetValid(true);
    window.ViewPort().SetZoomLevel(50);
    const double start = window.ViewPort().StartTime();
    const std::size_t boxes = s.Desktop.Boxes.size();

    s.Dialogs.CancelFile();
    // Both a cancelled file dialog and a cancelled print are queued, since a command opens one or
    // the other.
    s.Dialogs.CancelPrint();
    s.Run(item.toUtf8());
    // Worked: ImportListing made one file request and the command adds one more, for a total of 2.
    QCOMPARE(s.Dialogs.FileRequests.size() + s.Dialogs.PrintRequests.size(), std::size_t(2));
    QCOMPARE(s.Desktop.Boxes.size(), boxes);
    QCOMPARE(window.windowTitle(), QString("Quevra - first.txt"));
    QCOMPARE(window.ImportFolder(), s.Data("first.txt"));
    QCOMPARE(window.DataFolder(), s.Path("data").string());
    QCOMPARE(s.TimingData.NumberOfStates(), SampleStates);
    QCOMPARE(window.ViewPort().StartTime(), start);
    QVERIFY(window.Find().Valid());
    // Only first.txt is in the data folder, so no cancelled command wrote anything.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(s.Path("data")), {}), 1);
}

void FileCommandsTest::ReloadQuestionBeforeAnImport() {
    Commands s;
    const std::string setup = s.WritePerfIDSetup("Default.PerfIDSetup");
    // The settings name this setup as the default, so the table starts as that setup.
    s.WriteSettings(setup, "");
    frmMain& window = s.Up();
    QVERIFY(s.PerfIDData.IsDefaultSetup());

    // The default setup, not changed since: no question.
    WriteListing(s.Data("a.txt"), " ");
    s.Dialogs.ChooseFile(s.Data("a.txt"));
    s.Run("mnuFileImportSingleLinePerStateSpace");
    // The table is still the default setup, so no question comes.
    QVERIFY(!HasBox(s.Desktop, "Reload Performance ID Setup?"));

    // A data file brings a table of its own, with three PerfIDs.
    {
        // A separate desktop keeps the boxes of building the data file out of the session's
        // record.
        RecordingDesktop quiet;
        cPerfIDData table(quiet);
        for (int i = 0; i < 3; ++i) table.Add(i);
        cTimingData trace(table, quiet);
        cNotes notes(quiet);
        QVERIFY(cDataFile::Save(s.Data("work.zvr"), notes, table, trace));
    }
    // Each pass opens the data file first, so the table is its three-PerfID one and not the
    // default.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        s.Dialogs.ChooseFile(s.Data("work.zvr"));
        s.Run("mnuFileOpen");
        QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 3);
        QVERIFY(!s.PerfIDData.IsDefaultSetup());

        s.Desktop.Boxes.clear();
        s.Dialogs.ChooseFile(s.Data("a.txt"));
        s.Desktop.Answer(answer);
        s.Run("mnuFileImportSingleLinePerStateSpace");
        QVERIFY(!s.Desktop.Boxes.empty());
        // The question names the default setup's path.
        QCOMPARE(s.Desktop.Boxes[0].Text, "Reload Last Performance ID Setup: " + setup + "?     ");
        if (answer == MsgResult::Yes) {
            // Yes reloads the default setup, whose table has 2 PerfIDs.
            QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 2);
            QVERIFY(s.PerfIDData.IsDefaultSetup());
        } else {
            QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 3);
            QVERIFY(!s.PerfIDData.IsDefaultSetup());
        }
        QCOMPARE(s.TimingData.NumberOfStates(), SampleStates);
        QCOMPARE(window.windowTitle(), QString("Quevra - a.txt"));
    }

    // A default setup whose file is gone: Yes loads nothing and the import goes on.
    std::filesystem::remove(setup);
    s.Dialogs.ChooseFile(s.Data("work.zvr"));
    s.Run("mnuFileOpen");
    s.Dialogs.ChooseFile(s.Data("a.txt"));
    s.Desktop.Answer(MsgResult::Yes);
    s.Run("mnuFileImportSingleLinePerStateSpace");
    // The file is gone, so the data file's 3 PerfIDs stay and the import still completes.
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 3);
    QCOMPARE(s.TimingData.NumberOfStates(), SampleStates);
}

void FileCommandsTest::ReloadQuestionWaitsUnderTheHourglass() {
    // Notes how deep the busy pointer is at every box.
    struct Desktop : RecordingDesktop {
        std::vector<int> BusyAtBox;
        MsgResult MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                             MsgButtons buttons) override {
            BusyAtBox.push_back(BusyDepth);
            return RecordingDesktop::MessageBox(text, title, icon, buttons);
        }
    } desktop;
    Commands s;
    cPerfIDData table(desktop);
    cTimingData trace(table, desktop);
    cNotes notes(desktop);
    // A window built on this desktop and its own table, trace and notes, so every box passes
    // through the recording override.
    frmMain window(desktop, table, trace, notes, TwipScale(15));
    window.Load();
    // A default setup that another table has replaced: the import offers it.
    QVERIFY(table.SaveSetup(s.Data("default.PerfIDSetup"), true));
    // After Reset the table is no longer the saved default, so the import asks about reloading it.
    table.Reset();
    WriteListing(s.Data("a.txt"), " ");
    s.Dialogs.ChooseFile(s.Data("a.txt"));
    desktop.Answer(MsgResult::No);
    window.MenuItem("mnuFileImportSingleLinePerStateSpace")->trigger();
    QVERIFY(!desktop.Boxes.empty());
    QCOMPARE(desktop.Boxes[0].Title, std::string("Reload Performance ID Setup?"));
    // The question came while the busy pointer was up, and the pointer was released after the
    // import.
    QVERIFY(desktop.BusyAtBox[0] >= 1);
    QCOMPARE(desktop.BusyDepth, 0);
    QCOMPARE(trace.NumberOfStates(), SampleStates);
}

void FileCommandsTest::ImportOfAMissingFileStillTitlesAndResets() {
    Commands s;
    frmMain& window = s.Up();
    s.ImportListing("first.txt");
    window.ViewPort().SetZoomLevel(10);
    // A zoom and a marker that the failed import must still reset.
    window.ViewPort().Marker1.SetTime(5);
    s.Dialogs.ChooseFile(s.Data("gone.txt"));
    s.Desktop.Answer(MsgResult::No);
    s.Run("mnuFileImportSingleLinePerStateSpace");

    // A missing file is reported under "Open File", not as a command error.
    QVERIFY(HasBox(s.Desktop, "Open File"));
    QVERIFY(!HasBox(s.Desktop, "Error Message"));
    QCOMPARE(s.TimingData.NumberOfStates(), SampleStates);  // the old trace
    QCOMPARE(window.windowTitle(), QString("Quevra - gone.txt"));
    QCOMPARE(window.ViewPort().Marker1.Time(), window.ViewPort().StartTime());
    QCOMPARE(window.ViewPort().Marker2.Time(), s.TimingData.TotalTime());
    // The import folder takes the missing path even though nothing was read.
    QCOMPARE(window.ImportFolder(), s.Data("gone.txt"));
}

void FileCommandsTest::ExportsWithTheirDelimiters() {
    Commands s;
    frmMain& window = s.Up();
    s.ImportListing("a.txt");

    s.Dialogs.ChooseFile(s.Data("b.txt"));
    s.Run("mnuFileExportTextSpace");
    s.Dialogs.ChooseFile(s.Data("c.csv"));
    s.Run("mnuFileExportTextComma");

    // Worked: one request from ImportListing plus one for each export gives 3.
    QCOMPARE(s.Dialogs.FileRequests.size(), std::size_t(3));
    const FileDialogRequest& space = s.Dialogs.FileRequests[1];
    QVERIFY(space.Save);
    QCOMPARE(space.Title, std::string("Export Text"));
    QCOMPARE(space.NameFilters, (std::vector<std::string>{"All Files (*.*) (*)", "Text Files (*.txt)"}));
    QCOMPARE(space.SelectedFilter, 1);
    QCOMPARE(space.DefaultExt, std::string("txt"));
    QCOMPARE(space.Flags, SaveFlags);
    QCOMPARE(space.InitDir, s.Path("data").string());  // the folder of a.txt
    const FileDialogRequest& comma = s.Dialogs.FileRequests[2];
    // The comma export adds a third filter, CSV, and preselects it as index 2.
    QCOMPARE(comma.NameFilters.size(), std::size_t(3));
    QCOMPARE(comma.NameFilters[2], std::string("CSV Files (*.csv)"));
    QCOMPARE(comma.SelectedFilter, 2);
    QCOMPARE(comma.DefaultExt, std::string("csv"));

    const std::string listing = ReadFile(s.Data("b.txt"));
    const std::string csv = ReadFile(s.Data("c.csv"));
    // The space export holds no comma, while the comma export holds at least one.
    QVERIFY(!listing.empty() && listing.find(',') == std::string::npos);
    QVERIFY(csv.find(',') != std::string::npos);
    QCOMPARE(window.windowTitle(), QString("Quevra - a.txt"));
    // The last export's path becomes the import folder; the title still names a.txt.
    QCOMPARE(window.ImportFolder(), s.Data("c.csv"));
    QCOMPARE(s.TimingData.NumberOfStates(), SampleStates);

    // A file that cannot be written: the exporter says so, the program goes on.
    s.Dialogs.ChooseFile(s.Data("missing/d.txt"));
    s.Run("mnuFileExportTextSpace");
    QVERIFY(HasBox(s.Desktop, "Open File"));
    // An unwritable export is reported by the exporter rather than as a command error.
    QVERIFY(!HasBox(s.Desktop, "Error Message"));
}

void FileCommandsTest::DataFileRoundTrip() {
    Commands s;
    const std::string setup = s.WritePerfIDSetup("Default.PerfIDSetup");
    // A default setup is named, so the saved file can be checked for carrying its name.
    s.WriteSettings(setup, "");
    frmMain& window = s.Up();
    s.ImportListing("a.txt");
    // Notes with a CRLF inside must come back exactly.
    s.Notes.SetData("first line\r\nsecond line");
    window.ViewPort().SetZoomLevel(50);
    // A scrolled, zoomed view and a valid search are kept across Save, but reset by Open.
    window.ViewPort().ScrollRight(20);
    const double start = window.ViewPort().StartTime();
    window.Find().SetValid(true);
    // Each state's value and time are recorded to compare after reloading.
    std::vector<std::pair<std::int32_t, double>> states;
    for (int i = 0; i < s.TimingData.NumberOfStates(); ++i)
        states.emplace_back(s.TimingData.data(i), s.TimingData.Time(i));

    // An old, larger file of that name leaves nothing behind.
    const std::string file = s.Data("work.zvr");
    // The 200000 bytes are more than the save writes, so any leftover "xxx" would show that the
    // old file was not replaced whole.
    ListingWriter::WriteFile(file, std::string(200000, 'x'));
    s.Dialogs.ChooseFile(file);
    s.Run("mnuFileSave");
    const FileDialogRequest& save = s.Dialogs.FileRequests.back();
    QVERIFY(save.Save);
    QCOMPARE(save.Title, std::string("Save File"));
    QCOMPARE(save.NameFilters[1], std::string("ZVR Data Files (*.zvr)"));
    QCOMPARE(save.SelectedFilter, 1);
    QCOMPARE(save.DefaultExt, std::string("zvr"));
    QCOMPARE(save.Flags, SaveFlags);
    QCOMPARE(save.InitDir, s.Path("data").string());
    QCOMPARE(window.windowTitle(), QString("Quevra - work.zvr"));
    QCOMPARE(window.DataFolder(), file);
    // Once saved, the table belongs to the data file and is no longer the default setup.
    QVERIFY(!s.PerfIDData.IsDefaultSetup());
    QCOMPARE(window.ViewPort().StartTime(), start);  // the view stays
    QVERIFY(window.Find().Valid());
    const std::string written = ReadFile(file);
    // The saved file begins with its header, version and notes section.
    QVERIFY(written.rfind("[Quevra]\r\nVersion=1\r\n[Notes]\r\n", 0) == 0);
    QVERIFY(written.find("xxx") == std::string::npos);

    // Other work, then the file again.
    s.ImportListing("b.txt");
    s.TimingData.Clear();
    // Clears the trace and notes so that only the reload can restore them.
    s.Notes.Clear();
    s.Dialogs.ChooseFile(file);
    s.Run("mnuFileOpen");
    const FileDialogRequest& open = s.Dialogs.FileRequests.back();
    QCOMPARE(open.Title, std::string("Load File"));
    QCOMPARE(open.Flags, OpenFlags);
    QCOMPARE(open.DefaultExt, std::string("zvr"));
    QCOMPARE(open.InitDir, s.Path("data").string());
    QCOMPARE(s.Notes.data(), std::string("first line\r\nsecond line"));
    QCOMPARE(s.TimingData.NumberOfStates(), int(states.size()));
    for (int i = 0; i < s.TimingData.NumberOfStates(); ++i) {
        QCOMPARE(s.TimingData.data(i), states[i].first);
        QCOMPARE(s.TimingData.Time(i), states[i].second);
    }
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 2);
    QVERIFY(!s.PerfIDData.IsDefaultSetup());
    // The reloaded table is clean and keeps the setup file name it had when saved.
    QVERIFY(!s.PerfIDData.IsDirty());
    QCOMPARE(s.PerfIDData.SetupFilename(), setup);
    QCOMPARE(window.windowTitle(), QString("Quevra - work.zvr"));
    QCOMPARE(window.ViewPort().Marker1.Time(), window.ViewPort().StartTime());
    QCOMPARE(window.ViewPort().Marker2.Time(), s.TimingData.TotalTime());
    QVERIFY(!window.Find().Valid());
    QCOMPARE(window.DataFolder(), file);
    // Open sets the data folder but leaves the import folder at the last import.
    QCOMPARE(window.ImportFolder(), s.Data("b.txt"));
}

void FileCommandsTest::OpenAsksAboutAChangedDefaultSetupFirst_data() {
    QTest::addColumn<MsgResult>("answer");
    QTest::newRow("Cancel") << MsgResult::Cancel;
    QTest::newRow("No") << MsgResult::No;
    QTest::newRow("Yes") << MsgResult::Yes;
}

void FileCommandsTest::OpenAsksAboutAChangedDefaultSetupFirst() {
    QFETCH(MsgResult, answer);
    Commands s;
    s.WriteSettings(s.WritePerfIDSetup("Default.PerfIDSetup"), "");
    s.Up();
    // Adding a PerfID makes the default setup dirty, which Open asks about first.
    s.PerfIDData.Add(2);
    QVERIFY(s.PerfIDData.IsDirty() && s.PerfIDData.IsDefaultSetup());

    s.Desktop.Answer(answer);
    s.Dialogs.CancelFile();
    s.Run("mnuFileOpen");
    QCOMPARE(s.Desktop.Boxes.size(), std::size_t(1));
    QCOMPARE(s.Desktop.Boxes[0].Text, std::string("Save Changes to PerfID Setup?    "));
    QCOMPARE(s.Desktop.Boxes[0].Title, std::string("Save Changes"));
    QCOMPARE(s.Desktop.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    QCOMPARE(s.Desktop.Boxes[0].Icon, MsgIcon::Information);
    // Cancel stops before the file dialog; No and Yes each go on to open it once.
    QCOMPARE(s.Dialogs.FileRequests.size(), std::size_t(answer == MsgResult::Cancel ? 0 : 1));
    // Only Yes saves the setup.
    QCOMPARE(s.PerfIDSaves, answer == MsgResult::Yes ? 1 : 0);

    // A table that came with a data file is not asked about.
    if (answer == MsgResult::No) {
        s.Dialogs.ChooseFile(s.Data("work.zvr"));
        s.Run("mnuFileSave");
        s.PerfIDData.Add(0);
        s.Desktop.Boxes.clear();
        s.Dialogs.CancelFile();
        s.Run("mnuFileOpen");
        QVERIFY(s.Desktop.Boxes.empty());
        // Worked: the first Open, the Save and the second Open each made one request, for 3.
        QCOMPARE(s.Dialogs.FileRequests.size(), std::size_t(3));
    }
}

void FileCommandsTest::BrokenDataFileKeepsTheWork() {
    Commands s;
    frmMain& window = s.Up();
    s.ImportListing("a.txt");
    s.Notes.SetData("my notes");
    window.Find().SetValid(true);
    const double total = s.TimingData.TotalTime();

    // Announces five states and holds two.
    const std::string broken = s.Data("broken.zvr");
    ListingWriter::WriteFile(broken,
                             "[Quevra]\r\nVersion=1\r\n[Notes]\r\n 0 \r\n\r\n[Data]\r\n 5 \r\n 1 \r\n 0 \r\n 2 \r\n 3 \r\n");
    s.Desktop.Boxes.clear();
    s.Dialogs.ChooseFile(broken);
    s.Desktop.Answer(MsgResult::No);  // the typed notes are not saved first
    s.Run("mnuFileOpen");
    // Two boxes: the notes question, then the failed read reported under "Open File".
    QCOMPARE(s.Desktop.Boxes.size(), std::size_t(2));
    QCOMPARE(s.Desktop.Boxes[0].Text, std::string("Save Changes to Notes?    "));
    QCOMPARE(s.Desktop.Boxes[1].Title, std::string("Open File"));
    // The trace, total time, notes, title and search all stay as they were before the broken file.
    QCOMPARE(s.TimingData.NumberOfStates(), SampleStates);
    QCOMPARE(s.TimingData.TotalTime(), total);
    QCOMPARE(s.Notes.data(), std::string("my notes"));
    QCOMPARE(window.windowTitle(), QString("Quevra - a.txt"));
    QVERIFY(window.Find().Valid());
    QCOMPARE(window.DataFolder(), broken);  // the path chosen is remembered
}

void FileCommandsTest::TypedNotesAreAskedAboutBeforeTheyAreLost_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");  // the command's own dialog
    QTest::addColumn<int>("answer");      // -1: the notes were not changed
    QTest::addColumn<QString>("save");    // the save dialog after Yes: chosen or cancelled
    QTest::addColumn<bool>("goesOn");
    // The column holds ints, so the enum answers are stored as ints and cast back in the test.
    const int yes = int(MsgResult::Yes), no = int(MsgResult::No), cancel = int(MsgResult::Cancel);
    const std::pair<const char*, const char*> commands[] = {
        {"mnuFileOpen", "Load File"}, {"mnuFileImportSingleLinePerStateSpace", "Import Text"}, {"mnuFileExit", ""}};
    // Five rows for each of the three commands, covering every answer and, after Yes, both
    // outcomes of the save dialog.
    for (const auto& [item, dialog] : commands) {
        const auto row = [&](const char* name, int answer, const char* save, bool goesOn) {
            QTest::newRow((std::string(item) + ": " + name).c_str())
                << QString(item) << QString(dialog) << answer << QString(save) << goesOn;
        };
        row("unchanged", -1, "", true);
        row("No", no, "", true);
        // Cancel and a cancelled save both stop the command before its own dialog.
        row("Cancel", cancel, "", false);
        row("Yes, save cancelled", yes, "cancel", false);
        row("Yes, saved", yes, "choose", true);
    }
}

void FileCommandsTest::TypedNotesAreAskedAboutBeforeTheyAreLost() {
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(int, answer);
    QFETCH(QString, save);
    QFETCH(bool, goesOn);
    Commands s;
    frmMain& window = s.Up();
    s.ImportListing("a.txt");
    // Only rows with an answer change the notes; the unchanged row must see no box at all.
    if (answer >= 0) s.Notes.SetData("typed");
    s.Desktop.Boxes.clear();
    s.Dialogs.FileRequests.clear();

    if (answer >= 0) s.Desktop.Answer(MsgResult(answer));
    // After Yes, the save dialog takes the first queued answer.
    if (save == "choose") s.Dialogs.ChooseFile(s.Data("notes.zvr"));
    if (save == "cancel") s.Dialogs.CancelFile();
    s.Dialogs.CancelFile();  // the command's own dialog, when it gets that far
    s.Run(item.toUtf8());

    if (answer >= 0) {
        QCOMPARE(s.Desktop.Boxes.size(), std::size_t(1));
        QCOMPARE(s.Desktop.Boxes[0].Text, std::string("Save Changes to Notes?    "));
        QCOMPARE(s.Desktop.Boxes[0].Title, std::string("Save Changes"));
        QCOMPARE(s.Desktop.Boxes[0].Buttons, MsgButtons::YesNoCancel);
        QCOMPARE(s.Desktop.Boxes[0].Icon, MsgIcon::Information);
    } else {
        QVERIFY(s.Desktop.Boxes.empty());
    }
    std::vector<std::string> titles;
    for (const FileDialogRequest& request : s.Dialogs.FileRequests) titles.push_back(request.Title);
    std::vector<std::string> expected;
    // Expected dialogs in order: "Save File" when Yes was given, then the command's own dialog if
    // it went on.
    if (!save.isEmpty()) expected.push_back("Save File");
    if (goesOn && !dialog.isEmpty()) expected.push_back(dialog.toStdString());
    QCOMPARE(titles, expected);
    const bool saved = save == "choose";
    QCOMPARE(std::filesystem::exists(s.Data("notes.zvr")), saved);
    // The saved notes section holds " 5 ", matching the five characters of "typed", before the
    // text itself.
    if (saved) QVERIFY(ReadFile(s.Data("notes.zvr")).find("[Notes]\r\n 5 \r\ntyped\r\n") != std::string::npos);
    // The notes stay dirty when they were typed and not saved.
    QCOMPARE(s.Notes.IsDirty(), answer >= 0 && !saved);
    // The window is hidden only when Exit went on.
    QCOMPARE(window.isVisible(), !(goesOn && dialog.isEmpty()));
}

void FileCommandsTest::FailedSaveReportsAndKeepsTheOldFile() {
    Commands s;
    frmMain& window = s.Up();
    s.ImportListing("a.txt");

    // The folder does not exist, so the save cannot write.
    s.Dialogs.ChooseFile(s.Data("missing/work.zvr"));
    s.Run("mnuFileSave");
    QVERIFY(HasBox(s.Desktop, "Open File"));
    QVERIFY(!HasBox(s.Desktop, "Error Message"));
    // A failed save creates no folder.
    QVERIFY(!std::filesystem::exists(s.Path("data/missing")));
    QCOMPARE(window.windowTitle(), QString("Quevra - a.txt"));

    // The new file cannot be written whole (as on a full disk): the old
    // file stays whole.
    const std::string old = s.Data("old.zvr");
    ListingWriter::WriteFile(old, "old work");
    s.Desktop.Boxes.clear();
    s.Dialogs.ChooseFile(old);
    {
        // Limits file writes to 20 bytes for this scope only; leaving the block lifts the limit.
        FileSizeLimit limit(20);
        s.Run("mnuFileSave");
    }
    QVERIFY(HasBox(s.Desktop, "Open File"));
    // The old file is untouched, so the save did not write over it in place.
    QCOMPARE(ReadFile(old), std::string("old work"));
    QCOMPARE(window.windowTitle(), QString("Quevra - a.txt"));
}

void FileCommandsTest::SavesTheWindowAsBmp() {
    Commands s;
    frmMain& window = s.Up();
    s.ImportListing("a.txt");
    // Waits until the window is shown, so the grab has content.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const std::string bmp = s.Data("screen.bmp");
    s.Dialogs.ChooseFile(s.Data("screen"));  // the default extension is added
    const int doEvents = s.Desktop.DoEventsCalls;
    s.Run("mnuFileScreenSaveAsBMP");
    const FileDialogRequest& request = s.Dialogs.FileRequests.back();
    QCOMPARE(request.Title, std::string("Save BMP"));
    QCOMPARE(request.NameFilters[1], std::string("BMP Files [*.bmp] (*.bmp)"));
    QCOMPARE(request.SelectedFilter, 1);
    QCOMPARE(request.DefaultExt, std::string("bmp"));
    QCOMPARE(request.Flags, SaveFlags);
    // Events were processed before the picture was taken.
    QVERIFY(s.Desktop.DoEventsCalls > doEvents);
    QImage picture;
    QVERIFY(picture.load(QString::fromStdString(bmp), "BMP"));
    // Accepts either the framed or the client size, scaled to device pixels.
    QVERIFY(IsWindowPicture(picture, window));
    // The picture's path becomes the data folder, which the next Open starts from.
    QCOMPARE(window.DataFolder(), bmp);
    QCOMPARE(window.windowTitle(), QString("Quevra - a.txt"));

    // The next Open starts where the picture went.
    s.Dialogs.CancelFile();
    s.Run("mnuFileOpen");
    QCOMPARE(s.Dialogs.FileRequests.back().InitDir, s.Path("data").string());

    // A picture that cannot be written is reported; the program goes on.
    s.Dialogs.ChooseFile(s.Data("missing/screen.bmp"));
    s.Run("mnuFileScreenSaveAsBMP");
    // Unlike an export, a failed picture is reported as an "Error Message".
    QVERIFY(HasBox(s.Desktop, "Error Message"));
    QVERIFY(!std::filesystem::exists(s.Path("data/missing")));
}

void FileCommandsTest::PrintsTheWindowOnThePrinterChosen() {
    Commands s;
    frmMain& window = s.Up();
    s.ImportListing("a.txt");
    const QString pdf = QString::fromStdString(s.Data("page.pdf"));
    // Prints to a PDF file so that the output can be read back.
    s.Dialogs.ConfirmPrint([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    s.Run("mnuFileScreenPrint");
    QCOMPARE(s.Dialogs.PrintRequests.size(), std::size_t(1));
    QCOMPARE(s.Dialogs.PrintRequests[0].Flags, 0x1C010C);
    // The print dialog is opened with no owner window.
    QCOMPARE(s.Dialogs.PrintRequests[0].Owner, nullptr);
    const std::string page = ReadFile(pdf.toStdString());
    QVERIFY(page.rfind("%PDF", 0) == 0);
    // The window fits on a single page.
    QVERIFY(page.find("/Count 1") != std::string::npos);
    QVERIFY(!HasBox(s.Desktop, "Error Message"));

    // A printer that cannot print is reported.
    s.Dialogs.ConfirmPrint([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(s.Data("missing/page.pdf")));
    });
    s.Run("mnuFileScreenPrint");
    // A print to a missing folder is reported, and the title is unchanged.
    QVERIFY(HasBox(s.Desktop, "Error Message"));
    QCOMPARE(window.windowTitle(), QString("Quevra - a.txt"));
}

void FileCommandsTest::CopiesTheWindowToAnEmptiedClipboard() {
    Commands s;
    frmMain& window = s.Up();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Text placed beforehand, which the copy must remove.
    QGuiApplication::clipboard()->setText("statistics, copied before");
    s.Run("mnuFileScreenCopyToClip");
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    QVERIFY(held && held->hasImage());
    // The earlier text is gone: the clipboard was emptied before the picture was put on it.
    QVERIFY(!held->hasText());
    QVERIFY(IsWindowPicture(QGuiApplication::clipboard()->image(), window));
    QVERIFY(s.Desktop.Boxes.empty());
}

QTEST_MAIN(FileCommandsTest)
#include "FileCommands_qtest.moc"
