/*
 * Tests the main window end to end through a Session helper, which builds it with its settings
 * file, message boxes and setup savers redirected into a per-test folder and a recording desktop.
 * Each test arranges files or answers first, calls Start to build and show the window, then drives
 * it through close, menu triggers, resizes or direct calls. The recorded message boxes, the save
 * counters and the bytes of ZVR.ini written at close are the main evidence checked. Analyzer tests
 * install a server factory before Start and clear it right after, so sessions started later run
 * with no server.
 */
#include "ui/main/frmMain.h"

#include "MainWindowSession.h"
#include "platform/Agt16700ServerFactory.h"
#include "platform/RasterSurface.h"
#include "support/FileSizeLimit.h"
#include "support/SimulatedAnalyzer.h"
#include "ui/main/RulerWidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <stdexcept>

#include <sys/stat.h>

using namespace test_support;

// Each private slot is a Qt Test case run in declaration order by QTEST_MAIN; a slot with a _data
// twin runs once per row that twin adds.
class frmMainTest : public QObject {
    Q_OBJECT

private slots:
    void StartsWithoutSettingsFile();
    void LoadsTheSetupsNamedInTheSettingsFile();
    void ForgetsASetupThatNoLongerExists();
    void RemembersEverySetupPathExactly();
    void ReadsAndWritesOlderSettingsFilesAsBefore();
    void EnablesTheAnalyzerCommandsWhenThereIsAServer();
    void ExitQuestionsInOrderWithTheirAnswers_data();
    void ExitQuestionsInOrderWithTheirAnswers();
    void NoQuestionForATableFromADataFile();
    void FailedSaveAtExitKeepsTheWindowOpen();
    void NotesAreAskedAboutAfterTheSetups();
    void SettingsFileIsWrittenWholeOrReported();
    void StartsAtOnceWhenTheSettingsNameAFifo();
    void SettingsFileThatMayNotBeReplacedIsReportedAndKept_data();
    void SettingsFileThatMayNotBeReplacedIsReportedAndKept();
    void CloseRequestDuringACollectionIsIgnored();
    void MenuTreeHasEveryItem();
    void ToolbarHasItsButtonsInOrder();
    void StatusTabsHaveTheirFields();
    void LayoutFollowsTheWindowSize();
    void FirstResizeRedrawsAndTheSameSizeDoesNot();
    void FirstPictureShowsTheRulerLabelsAndTheMarkers();
    void ShortWindowKeepsAUsableRowScrollBar();
};

// Start must discard state left in the shared data objects, because notes and a timing state are
// planted before it and are expected gone afterwards.
void frmMainTest::StartsWithoutSettingsFile() {
    Session s;
    s.Notes.SetData("left over");
    s.TimingData.Add(0x10, 5, 0);
    frmMain& window = s.Start();
    QVERIFY(s.Notes.data().empty());
    QCOMPARE(s.TimingData.NumberOfStates(), 0);
    // With no settings file nothing is loaded, so the title shows the untitled form and every
    // status field shows its zero reading.
    QCOMPARE(window.windowTitle(), QString("Quevra - Untitled"));
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 0);
    QVERIFY(!s.PerfIDData.IsDefaultSetup());
    QVERIFY(s.Desktop.Boxes.empty());
    QCOMPARE(s.Status(StatusField::StartTime), QString("0.000 ns"));
    QCOMPARE(s.Status(StatusField::Width), QString("0.000 ns"));
    QCOMPARE(s.Status(StatusField::TotalStates), QString("0"));
    QCOMPARE(s.Status(StatusField::Marker1Time), QString("0.000 ns"));
    QVERIFY(!window.TimeScrollBar()->isEnabled());
    // Both the data folder and the import folder default to the session's data folder when no
    // settings name them.
    QCOMPARE(window.DataFolder(), s.Path("data").string());
    QCOMPARE(window.ImportFolder(), s.Path("data").string());
    // No analyzer server on this platform.
    QVERIFY(!window.MenuItem("mnuToolsCollectData")->isEnabled());
    QVERIFY(!window.MenuItem("mnuToolsDownloadData")->isEnabled());
    QVERIFY(!window.ToolbarButton("CollectData")->isEnabled());
    QVERIFY(!window.ToolbarButton("DownloadData")->isEnabled());

    // Closing with nothing changed asks no question and writes the settings file: one section
    // header and both setup keys with empty values, each line ending in CRLF.
    QVERIFY(window.close());
    QCOMPARE(ReadFile(s.Path("ZVR.ini")), std::string("[Quevra]\r\nPerfID Setup=\r\nAgt16700 Setup=\r\n"));
}

// The session helper writes two setup files and a settings file naming them; Start must load both
// with no message box.
void frmMainTest::LoadsTheSetupsNamedInTheSettingsFile() {
    Session s;
    const std::string setup = s.WritePerfIDSetup("Tasks.PerfIDSetup");
    const std::string agtSetup = s.WriteAgt16700Setup("Lab.Agt16700Setup");
    s.WriteSettings(setup, agtSetup);

    frmMain& window = s.Start();
    // The two PerfIDs and the analyzer name lab7 are what the helper's setup files hold; loading
    // through the settings makes the PerfID setup the default one.
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 2);
    QVERIFY(s.PerfIDData.IsDefaultSetup());
    QCOMPARE(s.PerfIDData.SetupFilename(), setup);
    QCOMPARE(window.Agt16700IF().Name(), std::string("lab7"));
    QCOMPARE(window.Agt16700IF().SetupFilename(), agtSetup);
    QVERIFY(s.Desktop.Boxes.empty());

    // The same two paths come back out in the settings file at close, in the same key order.
    QVERIFY(window.close());
    QCOMPARE(ReadFile(s.Path("ZVR.ini")),
             "[Quevra]\r\nPerfID Setup=" + setup + "\r\nAgt16700 Setup=" + agtSetup + "\r\n");
}

// Settings that name files which no longer exist load nothing and report nothing, and the close
// writes both keys back empty instead of keeping the stale paths.
void frmMainTest::ForgetsASetupThatNoLongerExists() {
    Session s;
    s.WriteSettings(s.Path("setup/Gone.PerfIDSetup").string(), s.Path("setup/Gone.Agt16700Setup").string());
    frmMain& window = s.Start();
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 0);
    QVERIFY(!s.PerfIDData.IsDefaultSetup());
    QVERIFY(s.Desktop.Boxes.empty());
    QVERIFY(window.close());
    QCOMPARE(ReadFile(s.Path("ZVR.ini")), std::string("[Quevra]\r\nPerfID Setup=\r\nAgt16700 Setup=\r\n"));
}

// Paths that Windows-1252 cannot hold, with characters it lacks and with
// bytes that are no UTF-8 at all, name the same files at the next start.
void frmMainTest::RemembersEverySetupPathExactly() {
    // The two setup names use bytes outside plain ASCII, one of them not valid UTF-8, so any
    // conversion on the way into or out of ZVR.ini would change the path.
    Session s;
    const std::string perfIDSetup = s.WritePerfIDSetup("\xE4\xB8\xAD.PerfIDSetup");
    const std::string agtSetup = s.WriteAgt16700Setup("lab \xFF\xFE.Agt16700Setup");

    // Starting with no settings and then loading both setups by hand makes the close record
    // exactly these two paths.
    frmMain& window = s.Start();
    QVERIFY(s.PerfIDData.LoadSetup(perfIDSetup, true));
    QVERIFY(window.Agt16700IF().LoadSetup(agtSetup, s.Desktop));
    QVERIFY(window.close());

    // The savers are cleared before the window is destroyed, and the first session stays alive, so
    // its folder and the setup files remain for the second run.
    s.Window->SetSetupSavers(nullptr, nullptr);
    s.Window.reset();

    // The next run, with that settings file in its program folder.
    Session next;
    // The second session gets only a copy of the first one's settings file; everything it loads
    // must come through that file.
    QVERIFY(std::filesystem::copy_file(s.Path("ZVR.ini"), next.Path("ZVR.ini")));
    frmMain& again = next.Start();
    QVERIFY(next.Desktop.Boxes.empty());
    // Byte-exact equality of the stored filename shows that reading back the path gave the same
    // string that was written.
    QCOMPARE(next.PerfIDData.SetupFilename(), perfIDSetup);
    QVERIFY(next.PerfIDData.IsDefaultSetup());
    QCOMPARE(next.PerfIDData.NumberOfPerfIDs(), 2);
    QCOMPARE(again.Agt16700IF().SetupFilename(), agtSetup);
    QCOMPARE(again.Agt16700IF().Name(), std::string("lab7"));
}

// A settings file of Windows-1252 paths, as every earlier version wrote it,
// loads what it names and is written back byte for byte the same.
void frmMainTest::ReadsAndWritesOlderSettingsFilesAsBefore() {
    Session s;
    // The setup file on disk is created under one byte spelling of its name, while the
    // hand-written settings file spells the same name with different bytes.
    const std::string setup = s.WritePerfIDSetup("caf\xC3\xA9.PerfIDSetup");
    const std::string older = "[Quevra]\r\nPerfID Setup=" + s.Folder.path().toStdString() +
                              "/caf\xE9.PerfIDSetup\r\nAgt16700 Setup=\r\n";
    // The settings are written in binary mode so no line-end conversion alters the bytes the
    // window is to reproduce.
    std::ofstream(s.Path("ZVR.ini"), std::ios::binary) << older;

    frmMain& window = s.Start();
    QVERIFY(s.Desktop.Boxes.empty());
    // The loaded filename must equal the on-disk spelling, not the spelling taken from the
    // settings, proving the older form was mapped to the real file.
    QCOMPARE(s.PerfIDData.SetupFilename(), setup);
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 2);
    QVERIFY(window.close());
    // The close must write the older spelling back unchanged, so an existing settings file keeps
    // its exact bytes.
    QCOMPARE(ReadFile(s.Path("ZVR.ini")), older);
}

void frmMainTest::EnablesTheAnalyzerCommandsWhenThereIsAServer() {
    // Start consults the factory; cleared at once afterwards, the window keeps the server it took,
    // which is what enables both analyzer commands in the menu and on the toolbar.
    Agt16700ServerFactory::Install([] { return std::make_shared<SimulatedAnalyzer>(); });
    Session s;
    frmMain& window = s.Start();
    Agt16700ServerFactory::Install(nullptr);
    QVERIFY(window.MenuItem("mnuToolsCollectData")->isEnabled());
    QVERIFY(window.MenuItem("mnuToolsDownloadData")->isEnabled());
    QVERIFY(window.ToolbarButton("CollectData")->isEnabled());
    QVERIFY(window.ToolbarButton("DownloadData")->isEnabled());
}

// Each row queues answers for the exit questions and states how many questions appear, whether the
// close succeeds and how often each setup saver runs.
void frmMainTest::ExitQuestionsInOrderWithTheirAnswers_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("perfIDSaves");
    QTest::addColumn<int>("agt16700Saves");
    const int yes = int(MsgResult::Yes), no = int(MsgResult::No), cancel = int(MsgResult::Cancel);
    // A Cancel anywhere stops the exit at once: with no then cancel, two questions appear, nothing
    // is saved and the window stays open.
    QTest::newRow("cancel at the first") << QList<int>{cancel} << 1 << false << 0 << 0;
    QTest::newRow("no, then cancel") << QList<int>{no, cancel} << 2 << false << 0 << 0;
    // A Yes saves the PerfID setup right away, before the analyzer question, so the save counts
    // even though the later Cancel keeps the window open.
    QTest::newRow("yes, then cancel") << QList<int>{yes, cancel} << 2 << false << 1 << 0;
    QTest::newRow("no, no") << QList<int>{no, no} << 2 << true << 0 << 0;
    QTest::newRow("yes, yes") << QList<int>{yes, yes} << 2 << true << 1 << 1;
}

void frmMainTest::ExitQuestionsInOrderWithTheirAnswers() {
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    QFETCH(bool, closes);
    QFETCH(int, perfIDSaves);
    QFETCH(int, agt16700Saves);

    Session s;
    // Only a PerfID setup is loaded through the settings; an empty analyzer path leaves the
    // analyzer with no setup file.
    s.WriteSettings(s.WritePerfIDSetup("Tasks.PerfIDSetup"), "");
    frmMain& window = s.Start();
    // Both edits are needed so that both exit questions are asked, PerfID first and analyzer
    // second.
    s.PerfIDData.Add(2);                    // the default setup changed
    window.Agt16700IF().SetName("lab9");    // and the analyzer setup
    // The queued answers are consumed by the message boxes in the order they are shown.
    for (int answer : answers) s.Desktop.Answer(MsgResult(answer));

    // close() returns whether the window actually closed, so a cancelled exit yields false here.
    QCOMPARE(window.close(), closes);
    QCOMPARE(int(s.Desktop.Boxes.size()), questions);
    // The question texts end in four spaces; the comparison is exact, so that padding must stay.
    QCOMPARE(s.Desktop.Boxes[0].Text, std::string("Save Changes to PerfID Setup?    "));
    QCOMPARE(s.Desktop.Boxes[0].Title, std::string("Save Changes"));
    QCOMPARE(s.Desktop.Boxes[0].Icon, MsgIcon::Information);
    QCOMPARE(s.Desktop.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    if (questions > 1) {
        QCOMPARE(s.Desktop.Boxes[1].Text, std::string("Save Changes to Logic Analyzer Setup?    "));
        QCOMPARE(s.Desktop.Boxes[1].Title, std::string("Save Changes"));
        QCOMPARE(s.Desktop.Boxes[1].Buttons, MsgButtons::YesNoCancel);
    }
    QCOMPARE(s.PerfIDSaves, perfIDSaves);
    QCOMPARE(s.Agt16700Saves, agt16700Saves);
    // The settings file exists in every row only because WriteSettings created it before Start, so
    // this holds for cancelled exits too.
    QCOMPARE(std::filesystem::exists(s.Path("ZVR.ini")), true);
}

void frmMainTest::NoQuestionForATableFromADataFile() {
    Session s;
    frmMain& window = s.Start();
    // Adding with argument 0 marks the data dirty without it being the default setup, and only a
    // dirty default setup earns the exit question.
    s.PerfIDData.Add(0);  // changed, but not the default setup
    QVERIFY(s.PerfIDData.IsDirty());
    // Exiting through the File menu must behave like close: the window hides, no box appears and
    // the settings file is written.
    window.MenuItem("mnuFileExit")->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(s.Desktop.Boxes.empty());
    QVERIFY(std::filesystem::exists(s.Path("ZVR.ini")));
}

void frmMainTest::FailedSaveAtExitKeepsTheWindowOpen() {
    Session s;
    s.WriteSettings(s.WritePerfIDSetup("Tasks.PerfIDSetup"), "");
    frmMain& window = s.Start();
    // The PerfID saver throws to simulate a failing disk; the analyzer saver is never reached
    // because the analyzer setup is unchanged and so not asked about.
    window.SetSetupSavers([](cPerfIDData&) -> bool { throw std::runtime_error("disk gone"); },
                          [](cAgt16700IF&) { return true; });
    s.PerfIDData.Add(2);
    s.Desktop.Answer(MsgResult::Yes);

    // The exception is caught and shown as a second box holding its message, the close is refused,
    // and the setup stays dirty so a later exit asks again.
    QCOMPARE(window.close(), false);
    QCOMPARE(int(s.Desktop.Boxes.size()), 2);
    QCOMPARE(s.Desktop.Boxes[1].Text, std::string("disk gone"));
    QVERIFY(s.PerfIDData.IsDirty());
}

void frmMainTest::NotesAreAskedAboutAfterTheSetups() {
    Session s;
    s.WriteSettings(s.WritePerfIDSetup("Tasks.PerfIDSetup"), "");
    frmMain& window = s.Start();
    s.PerfIDData.Add(2);
    window.Agt16700IF().SetName("lab9");
    s.Notes.SetData("typed");
    // Notes are asked about third, after both setups; Cancel at that question still refuses the
    // close.
    for (MsgResult answer : {MsgResult::No, MsgResult::No, MsgResult::Cancel}) s.Desktop.Answer(answer);
    QCOMPARE(window.close(), false);
    QCOMPARE(int(s.Desktop.Boxes.size()), 3);
    QCOMPARE(s.Desktop.Boxes[0].Text, std::string("Save Changes to PerfID Setup?    "));
    QCOMPARE(s.Desktop.Boxes[1].Text, std::string("Save Changes to Logic Analyzer Setup?    "));
    QCOMPARE(s.Desktop.Boxes[2].Text, std::string("Save Changes to Notes?    "));

    // The earlier No answers are not remembered, so the second close asks all three questions
    // again, six boxes in total.
    for (int k = 0; k < 3; ++k) s.Desktop.Answer(MsgResult::No);
    QCOMPARE(window.close(), true);
    QCOMPARE(int(s.Desktop.Boxes.size()), 6);
}

void frmMainTest::SettingsFileIsWrittenWholeOrReported() {
    Session s;
    const std::string setup = s.WritePerfIDSetup("Tasks.PerfIDSetup");
    s.WriteSettings(setup, "");
    const std::string settings = s.Path("ZVR.ini").string();
    const std::string old = ReadFile(settings);
    frmMain& window = s.Start();
    {
        // Half the size of the old settings makes the write fail part way; the limit ends at the
        // closing brace, so the later SaveSetup calls are not limited.
        FileSizeLimit limit(old.size() / 2);  // as on a disk that is full
        // A settings file that cannot be written does not stop the exit: the close still succeeds
        // after reporting the error.
        QCOMPARE(window.close(), true);
    }
    QCOMPARE(int(s.Desktop.Boxes.size()), 1);
    QCOMPARE(s.Desktop.Boxes[0].Title, std::string("Open File"));
    QCOMPARE(s.Desktop.Boxes[0].Icon, MsgIcon::Critical);
    QCOMPARE(s.Desktop.Boxes[0].Text, "Error Writing File " + settings + ", File too large     ");
    // After the failed write the file on disk still holds its old bytes, never a truncated half.
    QCOMPARE(ReadFile(settings), old);

    // SaveSetup writes the settings to a given path and returns true on success; without the limit
    // the full content appears.
    QVERIFY(window.SaveSetup(settings));
    QCOMPARE(ReadFile(settings), "[Quevra]\r\nPerfID Setup=" + setup + "\r\nAgt16700 Setup=\r\n");

    // A file that cannot even be created says so as every writer does.
    const std::string nowhere = s.Path("missing/ZVR.ini").string();
    // The folder does not exist, so opening fails and SaveSetup returns false after reporting with
    // the same message layout and five trailing spaces.
    QVERIFY(!window.SaveSetup(nowhere));
    QCOMPARE(int(s.Desktop.Boxes.size()), 2);
    QCOMPARE(s.Desktop.Boxes[1].Text, "Error Opening File " + nowhere + ", No such file or directory     ");
}

void frmMainTest::StartsAtOnceWhenTheSettingsNameAFifo() {
    Session s;
    const std::string perfIDSetup = s.Path("Tasks.PerfIDSetup").string();
    const std::string agtSetup = s.Path("Lab.Agt16700Setup").string();
    // FIFOs stand where the setup files should be; opening one for reading could wait for a
    // writer, so Start must refuse it without opening and report it instead.
    QCOMPARE(::mkfifo(perfIDSetup.c_str(), 0666), 0);
    QCOMPARE(::mkfifo(agtSetup.c_str(), 0666), 0);
    s.WriteSettings(perfIDSetup, agtSetup);

    frmMain& window = s.Start();
    QVERIFY(window.isVisible());
    // One Open File box per FIFO, PerfID first, each naming the path and the reason Not a regular
    // file.
    QCOMPARE(int(s.Desktop.Boxes.size()), 2);
    QCOMPARE(s.Desktop.Boxes[0].Title, std::string("Open File"));
    QCOMPARE(s.Desktop.Boxes[0].Text, "Error Opening File " + perfIDSetup + ", Not a regular file     ");
    QCOMPARE(s.Desktop.Boxes[1].Title, std::string("Open File"));
    QCOMPARE(s.Desktop.Boxes[1].Text, "Error Opening File " + agtSetup + ", Not a regular file     ");
    // Neither setup is taken: the PerfID data stays empty and not default, and the analyzer has no
    // setup filename.
    QCOMPARE(s.PerfIDData.NumberOfPerfIDs(), 0);
    QVERIFY(!s.PerfIDData.IsDefaultSetup());
    QCOMPARE(window.Agt16700IF().SetupFilename(), std::string());
    QVERIFY(window.close());
}

// The settings file is either a FIFO or a plain file made read-only; both must be reported at
// close and left in place.
void frmMainTest::SettingsFileThatMayNotBeReplacedIsReportedAndKept_data() {
    QTest::addColumn<bool>("fifo");
    QTest::newRow("FIFO") << true;
    QTest::newRow("read-only") << false;
}

void frmMainTest::SettingsFileThatMayNotBeReplacedIsReportedAndKept() {
    QFETCH(bool, fifo);
    Session s;
    const std::string settings = s.Path("ZVR.ini").string();
    if (fifo) {
        QCOMPARE(::mkfifo(settings.c_str(), 0666), 0);
    } else {
        s.WriteSettings("", "");
        // Mode 0444 leaves the file readable but not writable, so Start can still read it while
        // the close cannot write it.
        QCOMPARE(::chmod(settings.c_str(), 0444), 0);
    }
    // Inode and mode are captured to prove later that the close neither replaced the file by
    // another one nor changed its permissions.
    struct stat before {};
    QCOMPARE(::stat(settings.c_str(), &before), 0);
    // A FIFO has no content to compare, so only the read-only case records the old bytes.
    const std::string old = fifo ? std::string() : ReadFile(settings);

    frmMain& window = s.Start();  // a FIFO reads as no settings at all
    QVERIFY(window.isVisible());
    QVERIFY(s.Desktop.Boxes.empty());
    const std::string setup = s.WritePerfIDSetup("Tasks.PerfIDSetup");
    // Loading a setup gives the close something to store, so it really tries to write the settings
    // file.
    QVERIFY(s.PerfIDData.LoadSetup(setup, true));
    QCOMPARE(window.close(), true);
    QCOMPARE(int(s.Desktop.Boxes.size()), 1);
    QCOMPARE(s.Desktop.Boxes[0].Title, std::string("Open File"));
    // The text must start with Error and end with the path and reason; the middle word is not
    // checked, so either an opening or a writing failure passes.
    const std::string reason = fifo ? "Not a regular file" : "Permission denied";
    QVERIFY2(s.Desktop.Boxes[0].Text.starts_with("Error ") &&
                 s.Desktop.Boxes[0].Text.ends_with(" " + settings + ", " + reason + "     "),
             s.Desktop.Boxes[0].Text.c_str());
    struct stat after {};
    QCOMPARE(::stat(settings.c_str(), &after), 0);
    // The same inode shows the original file is still the one at that path, not one renamed over
    // it.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (!fifo) QCOMPARE(ReadFile(settings), old);
}

// The window manager's close request reaches the disabled main window while
// the status window shows; it must neither ask the exit questions nor close.
void frmMainTest::CloseRequestDuringACollectionIsIgnored() {
    // The simulated analyzer has one module with three labels and a single data row; RunPolls
    // makes the collection poll a few times before it finishes.
    auto server = std::make_shared<SimulatedAnalyzer>();
    SimulatedModule& module = server->AddModule("A");
    module.SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"SYNC", 1, false}});
    module.AddRow({0.0, 0x10, 1});
    module.RunPolls = 3;
    // The lambda captures the shared pointer, so the factory hands out the same server the test
    // keeps driving.
    Agt16700ServerFactory::Install([server]() -> std::shared_ptr<AgtInstrument> { return server; });
    Session s;
    frmMain& window = s.Start();
    Agt16700ServerFactory::Install(nullptr);
    cAgt16700IF& analyzer = window.Agt16700IF();
    // Naming the analyzer leaves its setup unsaved, so an exit that got through would ask a Save
    // Changes question.
    analyzer.SetName("lab");  // unsaved analyzer settings: the exit would ask
    analyzer.SetModule("A");
    analyzer.SetDataLabel("DATA");
    analyzer.SetSyncLabel("SYNC");

    // The filter counts spontaneous close events reaching the main window and lets each one
    // through, so a count of one proves the request arrived and was then ignored.
    struct SpontaneousCloses : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close && event->spontaneous()) ++Count;
            return false;
        }
    } closes;
    window.installEventFilter(&closes);
    bool requested = false;
    // The hook fires on the first StatusMessages call, which happens while the collection is
    // running; the requested flag keeps it to a single close request.
    server->OnCall = [&](const std::string& call) {
        if (call != "A.StatusMessages" || requested) return;
        requested = true;
        QVERIFY(!window.isEnabled());
        // What the window manager's close box delivers to the window.
        QCloseEvent request;
        // The event is marked spontaneous so it looks like one from the window manager, and it
        // goes to the native window handle, from which Qt passes it on to the widget.
        QSpontaneKeyEvent::setSpontaneous(&request);
        QApplication::sendEvent(window.windowHandle(), &request);
    };
    // The trigger runs the whole collection before it returns, so the hook has fired and the
    // collection has ended by the next line.
    window.MenuItem("mnuToolsCollectData")->trigger();
    server->OnCall = nullptr;

    QVERIFY(requested);
    QCOMPARE(closes.Count, 1);
    QVERIFY(window.isVisible());
    QVERIFY(window.isEnabled());
    for (const auto& box : s.Desktop.Boxes) QVERIFY(box.Title != "Save Changes");
    // No Save Changes box and no settings file show that the exit path did not run at all during
    // the collection.
    QVERIFY(!std::filesystem::exists(s.Path("ZVR.ini")));
    // The one row the module held was collected, so the ignored close did not cut the collection
    // short.
    QCOMPARE(s.TimingData.NumberOfStates(), 1);

    // Once the collection has ended the window closes as ever, after asking.
    s.Desktop.Boxes.clear();
    // Only the analyzer question appears, since nothing else was changed, and the close writes the
    // settings file.
    QVERIFY(window.close());
    QCOMPARE(int(s.Desktop.Boxes.size()), 1);
    QCOMPARE(s.Desktop.Boxes[0].Text, std::string("Save Changes to Logic Analyzer Setup?    "));
    QVERIFY(std::filesystem::exists(s.Path("ZVR.ini")));
}

void frmMainTest::MenuTreeHasEveryItem() {
    Session s;
    frmMain& window = s.Start();
    struct Item {
        const char* Name;
        const char* Menu;
        const char* Caption;
        const char* Shortcut;
    };
    // Each entry gives an action's object name, the object name of the menu that must hold it, its
    // caption and its shortcut; an empty shortcut must compare equal to an empty key sequence.
    const Item items[] = {
        {"mnuFileOpen", "mnuFile", "Open...", "Ctrl+O"},
        {"mnuFileSave", "mnuFile", "Save...", "Ctrl+S"},
        {"mnuFileImportSingleLinePerStateSpace", "mnuFileImport", "Text Listing (Space Delimited)...", ""},
        {"mnuFileImportSingleLinePerStateComma", "mnuFileImport", "Text Listing (Comma Delimited)...", ""},
        {"mnuFileImportZUL", "mnuFileImport", "ZUL File (ZUL Version 4.2.1+)...", ""},
        {"mnuFileImportZULMVK", "mnuFileImport", "ZUL File (MVK)...", ""},
        {"mnuFileImportZULPLD33", "mnuFileImport", "ZUL File (ZUL Version 3.3 PLD)...", ""},
        {"mnuFileImportZULPLD41", "mnuFileImport", "ZUL File (ZUL Version 4.1 PLD)...", ""},
        {"mnuFileImportKRVWBT", "mnuFileImport", "KRV File (WBT SBC or GOJ)...", ""},
        {"mnuFileImportTextHAX", "mnuFileImport", "Text Listing (WBT HAX GOJ)...", ""},
        {"mnuFileImportBinary", "mnuFileImport", "Binary File (PLD)...", ""},
        {"mnuFileExportTextSpace", "mnuFileExport", "Text Listing (Space Delimited)...", ""},
        {"mnuFileExportTextComma", "mnuFileExport", "Text Listing (Comma Delimited)...", ""},
        {"mnuFileScreenCopyToClip", "mnuFileScreen", "Copy To Clipboard", ""},
        {"mnuFileScreenSaveAsBMP", "mnuFileScreen", "Save As BMP...", ""},
        {"mnuFileScreenPrint", "mnuFileScreen", "Print...", ""},
        {"mnuFileExit", "mnuFile", "Exit", ""},
        {"mnuViewZoomIn", "mnuView", "Zoom In", ""},
        {"mnuViewZoomOut", "mnuView", "Zoom Out", ""},
        {"mnuViewZoom100", "mnuView", "Zoom 100%", ""},
        {"mnuViewZoomTo", "mnuView", "Zoom To ...", ""},
        {"mnuViewShowExecThread", "mnuView", "Show Execution Thread", "Ctrl+E"},
        {"mnuViewErrorLog", "mnuView", "Timing Data Errorlog...", ""},
        {"mnuViewNotes", "mnuView", "Notes...", ""},
        {"mnuViewProperties", "mnuView", "Properties...", ""},
        {"mnuToolsFind", "mnuTools", "Find...", "Ctrl+F"},
        {"mnuToolsFindNext", "mnuTools", "Find Next", "Ctrl+N"},
        {"mnuToolsFindPrev", "mnuTools", "Find Prev", "Ctrl+P"},
        {"mnuToolsCollectData", "mnuTools", "Collect Data", ""},
        {"mnuToolsDownloadData", "mnuTools", "Download Data", ""},
        {"mnuToolsCPUUtilization", "mnuTools", "CPU Utilization...", ""},
        {"mnuToolsStatistics", "mnuTools", "Statistics...", ""},
        {"mnuToolsStatisticsM2M", "mnuTools", "StatisticsM2M...", ""},
        {"mnuHelpContents", "mnuHelp", "Contents...", ""},
        {"mnuHelpAbout", "mnuHelp", "About...", ""},
    };
    for (const Item& item : items) {
        QAction* action = window.MenuItem(item.Name);
        QVERIFY2(action, item.Name);
        QCOMPARE(action->text(), QString(item.Caption));
        QCOMPARE(action->shortcut(), QKeySequence(QString(item.Shortcut)));
        auto* menu = window.findChild<QMenu*>(item.Menu);
        // Containment is checked in the named menu itself, so an item attached to the wrong
        // submenu fails even if its caption is right.
        QVERIFY2(menu && menu->actions().contains(action), item.Name);
    }
    // The top menus and the separators, in order.
    QStringList top;
    for (QAction* action : window.menuBar()->actions()) top << action->text();
    QCOMPARE(top, (QStringList{"File", "View", "Tools", "Help"}));
    QStringList view;
    // The View menu is compared by object names, so its three separators must carry the names
    // mnuViewSep1 to mnuViewSep3.
    for (QAction* action : window.findChild<QMenu*>("mnuView")->actions()) view << action->objectName();
    QCOMPARE(view, (QStringList{"mnuViewZoomIn", "mnuViewZoomOut", "mnuViewZoom100", "mnuViewZoomTo",
                                "mnuViewSep1", "mnuViewShowExecThread", "mnuViewSep2", "mnuViewErrorLog",
                                "mnuViewNotes", "mnuViewSep3", "mnuViewProperties"}));
    QStringList file;
    // Submenu entries have no own object name to compare, so their menu's name is taken instead,
    // giving the File menu as six entries.
    for (QAction* action : window.findChild<QMenu*>("mnuFile")->actions())
        file << (action->menu() ? action->menu()->objectName() : action->objectName());
    QCOMPARE(file, (QStringList{"mnuFileOpen", "mnuFileSave", "mnuFileImport", "mnuFileExport",
                                "mnuFileScreen", "mnuFileExit"}));

    QAction* mvk = window.MenuItem("mnuFileImportZULMVK");
    // The MVK import entry exists but must be both disabled and hidden.
    QVERIFY(!mvk->isEnabled() && !mvk->isVisible());
    QAction* execThread = window.MenuItem("mnuViewShowExecThread");
    QVERIFY(execThread->isCheckable() && !execThread->isChecked());
    QVERIFY(window.MenuItem("mnuToolsStatisticsM2M")->isEnabled());
}

void frmMainTest::ToolbarHasItsButtonsInOrder() {
    Session s;
    frmMain& window = s.Start();
    auto* toolbar = window.findChild<QToolBar*>("Toolbar1");
    QStringList keys, tips;
    for (QAction* action : toolbar->actions()) {
        // Buttons are identified by the string in their action data and separators by a dash, so
        // the list checks order and the place of every separator.
        keys << (action->isSeparator() ? "-" : action->data().toString());
        if (!action->isSeparator()) {
            tips << action->toolTip();
            // Each button needs a normal and a disabled picture at 32 by 32.
            QVERIFY(!action->icon().pixmap(32, 32).isNull());
            QVERIFY(!action->icon().pixmap(32, 32, QIcon::Disabled).isNull());
        }
    }
    QCOMPARE(keys, (QStringList{"Open", "Save", "-", "Zoom100", "ZoomIn", "ZoomOut", "-", "Notes", "-",
                                "Find", "FindNext", "FindPrev", "-", "CollectData", "DownloadData", "-",
                                "CPUUtilization", "Statistics", "-", "Properties", "-", "Help"}));
    QCOMPARE(tips, (QStringList{"Open File", "Save File", "Zoom 100%", "Zoom In", "Zoom Out",
                                "Show/Hide Notes", "Find", "Find Next", "Find Previous", "Collect Data",
                                "Download Data", "CPU Utilization", "Statistics", "Properties", "Help"}));
    QCOMPARE(toolbar->iconSize(), QSize(32, 32));
    // The fifteen pictures are named with two digits, 01 to 15, each with a grey twin, and all
    // must be 32 by 32 pixels.
    for (int picture = 1; picture <= 15; ++picture) {
        QCOMPARE(QImage(QString(":/toolbar/%1.png").arg(picture, 2, 10, QChar('0'))).size(), QSize(32, 32));
        QCOMPARE(QImage(QString(":/toolbar/%1_grey.png").arg(picture, 2, 10, QChar('0'))).size(), QSize(32, 32));
    }
    QCOMPARE(window.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

void frmMainTest::StatusTabsHaveTheirFields() {
    Session s;
    frmMain& window = s.Start();
    auto* tabs = window.findChild<QTabWidget*>("SSTab1");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QString("Markers"));
    QCOMPARE(tabs->tabText(1), QString("Viewport"));
    QCOMPARE(tabs->tabText(2), QString("Sample"));
    // The Markers page must be the one shown at start.
    QCOMPARE(tabs->currentIndex(), 0);
    // The expected caption texts keep their trailing spaces; Start Time has two.
    const std::pair<const char*, const char*> captions[] = {
        {"Label6", "Marker 1 Time "}, {"Label8", "Marker 2 Time "}, {"Label10", "Delta Time "},
        {"Label2", "Start Time  "},   {"Label4", "End Time "},      {"Label12", "Width "},
        {"Label18", "Time/Div "},     {"Label14", "Total Time "},   {"Label16", "Total States "},
    };
    for (const auto& [name, text] : captions) {
        auto* label = window.findChild<QLabel*>(name);
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString(text));
    }
    // One field from each page shows that the status labels sit on the right tab pages.
    QCOMPARE(window.StatusLabel(StatusField::Marker1Time)->parentWidget(), tabs->widget(0));
    QCOMPARE(window.StatusLabel(StatusField::TimePerDiv)->parentWidget(), tabs->widget(1));
    QCOMPARE(window.StatusLabel(StatusField::TotalStates)->parentWidget(), tabs->widget(2));
    // Value boxes are 315 twips high and at least 1005 wide; within a tab the
    // fields keep their order from left to right without overlapping, each
    // caption left of its value box or, where a page cannot hold them side
    // by side (the "Viewport" page on this 800-pixel screen), above it.
    QCOMPARE(window.StatusLabel(StatusField::Marker1Time)->height(), 21);
    QVERIFY(window.StatusLabel(StatusField::Marker1Time)->width() >= 67);
    // Labels alternate caption then value box within each page, so an odd index is always a value
    // box following its caption.
    const std::vector<std::vector<const char*>> order{
        {"Label6", "Label7", "Label8", "Label9", "Label10", "Label11"},
        {"Label2", "Label3", "Label4", "Label5", "Label12", "Label13", "Label18", "Label19"},
        {"Label14", "Label15", "Label16", "Label17"}};
    for (const auto& tab : order) {
        for (std::size_t i = 1; i < tab.size(); ++i) {
            const QRect before = window.findChild<QLabel*>(tab[i - 1])->geometry();
            const QRect after = window.findChild<QLabel*>(tab[i])->geometry();
            // A value box may instead sit below its caption when its top is below the caption's
            // bottom and its left edge is not to the right of the caption's left edge.
            const bool captionAbove = i % 2 == 1 && before.bottom() < after.top() && before.left() >= after.left();
            QVERIFY2(before.right() < after.left() || captionAbove, tab[i]);
        }
    }
}

void frmMainTest::LayoutFollowsTheWindowSize() {
    Session s;
    frmMain& window = s.Start();
    window.resize(1000, 700);
    QCoreApplication::processEvents();
    // Row labels are 150 by 24 pixels stacked from the top, so row 63 starts at y 1512; it may lie
    // off screen, so only its visibility is excused.
    for (int i : {0, 1, 63}) {
        QCOMPARE(window.RowLabel(i)->geometry(), QRect(0, i * 24, 150, 24));
        QVERIFY(window.RowLabel(i)->isVisible() || i == 63);
    }
    QWidget* surface = window.TraceSurface();
    QCOMPARE(surface->geometry().topLeft(), QPoint(150, 0));
    // Sixty-four rows of 24 pixels make the trace surface 1536 pixels high, and the raster behind
    // it matches its size.
    QCOMPARE(surface->height(), 1536);
    QCOMPARE(window.Surface().Width(), surface->width());
    QCOMPARE(window.Surface().Height(), 1536);
    auto* ruler = window.findChild<QWidget*>("Ruler");
    auto* container = window.findChild<QWidget*>("ScrollBarContainer");
    QCOMPARE(ruler->height(), 20);
    QCOMPARE(ruler->x(), 150);
    QCOMPARE(ruler->width(), surface->width());
    QCOMPARE(container->y(), ruler->y() + ruler->height());
    QCOMPARE(container->width(), window.centralWidget()->width());
    // The ruler sits directly above the scroll bar container, which fills the rest of the central
    // widget.
    QCOMPARE(container->y() + container->height(), window.centralWidget()->height());

    QScrollBar* rows = window.RowScrollBar();
    QScrollBar* time = window.TimeScrollBar();
    QCOMPARE(rows->width(), 17);
    QCOMPARE(time->height(), 17);
    QCOMPARE(rows->x() + rows->width(), container->width());
    QCOMPARE(rows->height(), container->height() - time->height());
    QCOMPARE(time->y() + time->height(), container->height());
    QCOMPARE(time->width(), container->width() - rows->width());
    QCOMPARE(surface->x() + surface->width(), container->width() - rows->width());
    // The row bar counts 360 units per row, 15 per pixel, and its page step of 5760 is sixteen
    // rows.
    QCOMPARE(rows->singleStep(), 360);
    QCOMPARE(rows->pageStep(), 5760);
    // The top of the page that shows the last row whole: a whole row.
    QCOMPARE(rows->maximum(), (64 - (container->height() - 17) / 24) * 360);
    QCOMPARE(time->minimum(), 0);
    QCOMPARE(time->maximum(), 32767);

    // The rows follow the row scroll bar, one row per small change.
    rows->setValue(360 * 3);
    QCOMPARE(window.findChild<QWidget*>("ViewPortContainer")->y(), -72);
    QCOMPARE(window.RowLabel(3)->mapTo(container, QPoint(0, 0)).y(), 0);
}

void frmMainTest::FirstResizeRedrawsAndTheSameSizeDoesNot() {
    Session s;
    frmMain& window = s.Start();
    QCoreApplication::processEvents();
    const int afterStart = window.Surface().RefreshCount();
    // Start-up resets the picture and the first resize redraws it, so at least two refreshes have
    // happened.
    QVERIFY(afterStart >= 2);  // the reset at start-up, then the first resize
    window.resize(window.size() + QSize(40, 30));
    QCoreApplication::processEvents();
    const int afterResize = window.Surface().RefreshCount();
    QVERIFY(afterResize > afterStart);
    // Resizing to the current size must not count another refresh.
    window.resize(window.size());
    QCoreApplication::processEvents();
    QCOMPARE(window.Surface().RefreshCount(), afterResize);
}

// What start-up draws lasts: the ruler's ten labels (" 0.000 ns" each) and
// both marker lines at the empty trace's time 0, in the left pixel column.
void frmMainTest::FirstPictureShowsTheRulerLabelsAndTheMarkers() {
    Session s;
    frmMain& window = s.Start();
    // Waiting for exposure makes sure the first picture has been drawn before pixels are read.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    const RasterSurface& surface = window.Surface();
    QVERIFY(surface.Width() > 100);
    int markerPixels = 0;
    // The left pixel column holds both markers at time 0; where they cross, the pixel equals the
    // XOR of the two marker colours.
    for (int y = 0; y < surface.Height(); ++y) markerPixels += surface.Pixel(0, y) == (0x0000FF ^ 0xFF0000);
    // A quarter of the column is enough, since the marker lines are dotted.
    QVERIFY(markerPixels > surface.Height() / 4);  // dotted, both markers XORed

    const QImage ruler = window.findChild<RulerWidget*>("Ruler")->Image();
    QVERIFY(ruler.width() > 100);
    // One hundred ticks span the ruler width; for a width of 850 the tick is 9 pixels, so label 0
    // is sought from x 2 up to x 80.
    const int tick = qRound(ruler.width() / 100.0);
    for (int label = 0; label < 10; ++label) {
        // The label's text lies in the upper part between its tick and the next label's.
        int inked = 0;
        // Each label is checked from two pixels past its major tick up to one tick before the next
        // label, in the upper half only.
        for (int x = label * 10 * tick + 2; x < (label * 10 + 9) * tick; ++x)
            for (int y = 0; y < ruler.height() / 2; ++y) inked += qGray(ruler.pixel(x, y)) < 128;
        // More than ten dark pixels in that box counts as text drawn.
        QVERIFY2(inked > 10, qPrintable(QString("label %1").arg(label)));
    }
}

void frmMainTest::ShortWindowKeepsAUsableRowScrollBar() {
    Session s;
    frmMain& window = s.Start();
    // Sixty pixels leave no room for any row, so the computed maximum must not fall below zero.
    window.resize(300, 60);  // no room for the rows at all
    QCoreApplication::processEvents();
    QVERIFY(window.RowScrollBar()->maximum() >= 0);
    // A window taller than all 1536 pixels of rows would give a negative maximum without clamping.
    window.resize(2000, 3000);  // taller than all rows
    QCoreApplication::processEvents();
    QCOMPARE(window.RowScrollBar()->minimum(), 0);
    QVERIFY(window.RowScrollBar()->maximum() >= 0);
}

// Creates the application object and runs every test slot of frmMainTest.
QTEST_MAIN(frmMainTest)
#include "frmMain_qtest.moc"
