/*
 * Tests the download and collect paths of cAgt16700IF against the simulated analyzer. DownloadData
 * reads the Time, DATA and SYNC labels in chunks of at most a hundred indexes. It builds IDs from
 * the data samples that start at each sync, and replaces the trace and notes with the result,
 * which is then validated. Broken IDs are written to ImportError.log and reported in an Import
 * Error box. CollectData first runs the module and polls its status, showing its messages, until
 * it stops or Stop is pressed, then downloads the same way. Any server failure shows one Error
 * Message box, disconnects and closes the progress window.
 */
#include "AnalyzerFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

const std::string kDownloading = "Downloading Data...";

// Builds the Import Error box text for a count of logged errors, trailing blanks included.
std::string ImportErrorText(int errors) {
    return "WARNING: " + std::to_string(errors) +
           " Errors Detected, See File ImportError.log for more information!     ";
}

}  // namespace

using Agt16700Download = AnalyzerFixture;

TEST_F(Agt16700Download, EverySyncSampleBecomesOneStateInTheDefaultLayout) {
    AddSamples({{1.0, 0x11, 0},          // before the first sync: skipped, but starts the time
                {1.5, 0xAABBCCDD, 1},
                {2.0, 5, 0},              // after a complete ID: not used
                {2.25, 7, 1}});
    // An old trace is loaded first so the download has something to replace.
    LoadOldTrace();
    // The main window must stay disabled during every progress update of the transfer.
    m_Windows.OnUpdate = [&](const std::string&, int) { EXPECT_FALSE(m_Windows.MainWindowEnabled); };
    Download();

    EXPECT_THAT(Markers(), ElementsAre(0xAABBCCDDu, 7u));
    // Sample times are in seconds and come out in microseconds from the first sample, sync or not.
    // For example, 1.5 s - 1.0 s gives 500000, and 2.25 s - 1.0 s gives 1250000.
    EXPECT_THAT(Times(), ElementsAre(500000.0, 1250000.0));
    EXPECT_EQ(m_Notes.data(), "");
    EXPECT_EQ(m_Trace.ErrorLog().WarningCount(), 2) << "the new trace is validated";
    EXPECT_THAT(BoxTitles(), ElementsAre("Timing Data Error"));
    EXPECT_FALSE(std::filesystem::exists(LogPath())) << "no errors, no log file";

    // The index bounds are read both before and after the single fetch of rows 0 to 3. Each row
    // then costs an ExtractTime and one or more ExtractIntegers, and rows that are not used cost
    // an ExtractInteger too.
    EXPECT_THAT(m_Server->Calls,
                ElementsAre("Connect lab16700", "GetModule A", "A.Status", "A.AcquisitionData", "Labels",
                            "Item Time", "Time.Width", "Item DATA", "DATA.Width", "Item SYNC",
                            "SYNC.Width", "LastStateIndex", "FirstStateIndex", "LastStateIndex",
                            "FetchRows Time,DATA,SYNC 0 3", "ExtractTime 0", "ExtractInteger 1 1 12",
                            "ExtractInteger 1 1 25", "ExtractTime 13", "ExtractInteger 1 4 21",
                            "ExtractInteger 1 1 38", "ExtractInteger 1 1 51", "ExtractTime 39",
                            "ExtractInteger 1 4 47", "FirstStateIndex", "LastStateIndex", "Disconnect"));
    EXPECT_THAT(m_Windows.Calls,
                ElementsAre("ShowProgress", "UpdateProgress Connecting to lab16700 0",
                            "UpdateProgress " + kDownloading + " 0", "UpdateProgress " + kDownloading + " 0",
                            "HideProgress"));
    EXPECT_TRUE(m_Windows.MainWindowEnabled);
    EXPECT_EQ(m_Windows.Misuses, 0);
    EXPECT_EQ(m_Desktop.DoEventsCalls, 4) << "after ShowProgress and every UpdateProgress";
    EXPECT_FALSE(m_Server->Connected());
}

TEST_F(Agt16700Download, SamplesAssembleIntoIDs) {
    struct Case {
        const char* what;
        std::vector<Sample> samples;
        std::vector<std::uint32_t> markers;
        std::vector<double> times;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"four samples of one byte",
         {{0, 0x12, 1}, {1e-6, 0x34, 0}, {2e-6, 0x56, 0}, {3e-6, 0x78, 0}},
         {0x12345678u}, {0.0}, {}},
        {"time measured from the first sample, not the first sync",
         {{0.5, 0x99, 0}, {0.75, 0x12, 1}, {0.76, 0x34, 0}, {0.77, 0x56, 0}, {0.78, 0x78, 0}},
         {0x12345678u}, {250000.0}, {}},
        {"a sync after two samples drops the open ID and starts anew",
         {{0, 0x12, 1}, {1, 0x34, 0}, {2, 0xAB, 1}, {3, 0xCD, 0}, {4, 0xEF, 0}, {5, 0x01, 0}},
         {0xABCDEF01u}, {2000000.0}, {"Bad ID 2 0"}},
        {"the count of states so far goes into the message",
         {{0, 1, 1}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {1, 5, 1}, {2, 6, 1}, {2, 7, 0}, {2, 8, 0},
          {2, 9, 0}},
         {0x01020304u, 0x06070809u}, {0.0, 2000000.0}, {"Bad ID 1 1"}},
        {"an ID open at the end is dropped silently",
         {{0, 1, 1}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {1, 5, 1}, {1, 6, 0}},
         {0x01020304u}, {0.0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is removed before each case, so its absence shows that nothing was logged in
        // that case.
        std::filesystem::remove(LogPath());
        m_Desktop.Boxes.clear();
        SetLabelWidths(1, 1);
        AddSamples(c.samples);
        // Four 8-bit states make one 32-bit ID with the first sample in the high byte: 0x12, 0x34,
        // 0x56 and 0x78 give 0x12345678. In a "Bad ID a b" line, a is the number of samples the
        // dropped ID had and b the number of states kept so far.
        m_Analyzer.SetStatesPerID(4);
        m_Analyzer.SetBitsPerState(8);
        Download();

        EXPECT_THAT(Markers(), ElementsAreArray(c.markers));
        EXPECT_THAT(Times(), ElementsAreArray(c.times));
        if (c.log.empty()) {
            EXPECT_THAT(BoxTexts("Import Error"), IsEmpty());
            EXPECT_FALSE(std::filesystem::exists(LogPath()));
        } else {
            EXPECT_THAT(BoxTexts("Import Error"), ElementsAre(ImportErrorText(1)));
            EXPECT_THAT(LogMessages(), ElementsAreArray(c.log));
        }
    }
}

TEST_F(Agt16700Download, ImportLogIsOnDiskBeforeTheBoxAndReplacesTheOldOne) {
    // A stale log is written first. The download must replace it, and the new log must already be
    // on disk when the Import Error box appears.
    std::ofstream(LogPath()) << "an earlier import's log\r\n";
    SetLabelWidths(1, 1);
    m_Analyzer.SetStatesPerID(2);
    m_Analyzer.SetBitsPerState(8);
    // With two states per ID, the syncs at 1 and 2 each break off an ID after one sample, logging
    // "Bad ID 1 0" twice. Only 3 followed by 4 make the ID 0x0304.
    AddSamples({{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 0}});
    Download();

    EXPECT_THAT(BoxTitles(), ElementsAre("Import Error", "Timing Data Error"));
    EXPECT_EQ(m_Desktop.Boxes[0].Text, ImportErrorText(2));
    EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_TRUE(m_Desktop.LogExistedAtBox[0]);
    EXPECT_THAT(LogMessages(), ElementsAre("Bad ID 1 0", "Bad ID 1 0"));
    EXPECT_THAT(Markers(), ElementsAre(0x0304u));
}

TEST_F(Agt16700Download, ALogThatCannotBeWrittenIsReportedAndTheDownloadGoesOn) {
    // The program folder now points to a folder that does not exist. The Open File box comes
    // first, and the Import Error box then names the log path that could not be written.
    ProgramFolder::SetPath(m_Folder / "missing" / "folder");
    SetLabelWidths(1, 1);
    m_Analyzer.SetStatesPerID(2);
    m_Analyzer.SetBitsPerState(8);
    // The sync at 2 drops the single sample of 1, and then 2 and 3 form 0x0203.
    AddSamples({{0, 1, 1}, {1, 2, 1}, {2, 3, 0}});
    Download();

    EXPECT_THAT(BoxTitles(), ElementsAre("Open File", "Import Error", "Timing Data Error"));
    EXPECT_EQ(m_Desktop.Boxes[1].Text, "WARNING: 1 Errors Detected, The Log Could Not Be Written To " +
                                           (m_Folder / "missing" / "folder" / "ImportError.log").string() +
                                           "!     ");
    EXPECT_THAT(Markers(), ElementsAre(0x0203u));
    EXPECT_EQ(m_Windows.Calls.back(), "HideProgress");
}

TEST_F(Agt16700Download, FetchesChunksOfAHundredIndexes) {
    struct Case {
        int first;
        int count;
        std::vector<std::string> fetches;
        std::vector<int> percents;  // after each chunk
    };
    // The shown percents fit each chunk's start offset over last minus first. With 0 to 249 that
    // is 100/249 and 200/249, giving 40 and 80. With -50 to 50 it is 100/100, giving 100.
    const Case cases[] = {
        {0, 250, {"FetchRows Time,DATA,SYNC 0 99", "FetchRows Time,DATA,SYNC 100 199",
                  "FetchRows Time,DATA,SYNC 200 249"}, {0, 40, 80}},
        {-50, 101, {"FetchRows Time,DATA,SYNC -50 49", "FetchRows Time,DATA,SYNC 50 50"}, {0, 100}},
        {7, 1, {"FetchRows Time,DATA,SYNC 7 7"}, {0}},
        {0, 100, {"FetchRows Time,DATA,SYNC 0 99"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SetLabelWidths(4, 1);
        m_Module->FirstIndex = c.first;
        // Each sample has its sync set and its index as data, so each one is a state whose value
        // is its index; the check reads the last state.
        for (int i = 0; i < c.count; ++i) AddSamples({{i * 1e-6, static_cast<double>(i), 1}});
        m_Server->Calls.clear();
        m_Windows.Percents.clear();
        Download();

        std::vector<std::string> fetches;
        for (const auto& call : m_Server->Calls)
            if (call.rfind("FetchRows", 0) == 0) fetches.push_back(call);
        EXPECT_THAT(fetches, ElementsAreArray(c.fetches));
        // The first two percents belong to the Connecting update and the first Downloading update;
        // the rest come one per chunk.
        std::vector<int> percents(m_Windows.Percents.begin() + 2, m_Windows.Percents.end());
        EXPECT_THAT(percents, ElementsAreArray(c.percents));
        EXPECT_EQ(m_Trace.NumberOfStates(), c.count);
        EXPECT_EQ(m_Trace.data(c.count - 1), c.count - 1);
    }
}

TEST_F(Agt16700Download, AnAcquisitionWithoutSamplesGivesAnEmptyTrace) {
    LoadOldTrace();
    Download();
    EXPECT_EQ(m_Trace.NumberOfStates(), 0);
    EXPECT_EQ(m_Trace.ErrorLog().WarningCount(), 0) << "validated";
    // With no samples, no FetchRows is sent at all, not even for the empty range 0 to -1. The two
    // percents are the Connecting update and the Downloading update.
    EXPECT_EQ(m_Server->CountCalls("FetchRows Time,DATA,SYNC 0 -1"), 0);
    EXPECT_THAT(m_Windows.Percents, ElementsAre(0, 0));
    EXPECT_THAT(m_Desktop.Boxes, IsEmpty());
}

TEST_F(Agt16700Download, ARunningModuleIsStoppedBeforeTheDownload) {
    AddSamples({{0, 1, 1}});
    // A running module is stopped and waited for, and the download never restarts it.
    m_Module->CurrentStatus = "running";
    Download();

    EXPECT_THAT(std::vector<std::string>(m_Server->Calls.begin(), m_Server->Calls.begin() + 6),
                ElementsAre("Connect lab16700", "GetModule A", "A.Status", "A.Stop", "A.Wait 10",
                            "A.AcquisitionData"));
    EXPECT_EQ(m_Server->CountCalls("A.Run 0"), 0);
    EXPECT_THAT(Markers(), ElementsAre(1u));
}

TEST_F(Agt16700Download, WithoutServerNothingHappens) {
    cAgt16700IF none(nullptr);
    none.Reset();
    LoadOldTrace();
    none.DownloadData(m_Trace, m_Notes, m_Desktop, m_Windows);
    none.CollectData(m_Trace, m_Notes, m_Desktop, m_Windows);
    EXPECT_THAT(m_Windows.Calls, IsEmpty());
    // The marker of the old trace is still there, so the trace was left untouched.
    EXPECT_THAT(Markers(), ElementsAre(0x0BADu));
    EXPECT_THAT(m_Desktop.Boxes, IsEmpty());
}

using Agt16700Collect = AnalyzerFixture;

TEST_F(Agt16700Collect, RunsPollsAndDownloads) {
    AddSamples({{0, 0x100, 1}, {0.001, 0x200, 1}});
    // The module reports running for three polls. Each poll reads the status and the messages and
    // shows the first message as the caption; a fourth status read finds the module stopped and
    // the download begins.
    m_Module->RunPolls = 3;
    m_Module->Messages = {"Acquiring 10%", "other"};
    Collect();

    EXPECT_THAT(std::vector<std::string>(m_Server->Calls.begin(), m_Server->Calls.begin() + 14),
                ElementsAre("Connect lab16700", "GetModule A", "A.Status", "A.Run 0", "A.Status",
                            "A.StatusMessages", "A.Status", "A.StatusMessages", "A.Status",
                            "A.StatusMessages", "A.Status", "A.AcquisitionData", "Labels",
                            "Item Time"));
    EXPECT_EQ(m_Server->CountCalls("A.Stop"), 0);
    EXPECT_EQ(m_Server->Calls.back(), "Disconnect");
    EXPECT_THAT(m_Windows.Captions,
                ElementsAre("Connecting to lab16700", "Acquiring 10%", "Acquiring 10%", "Acquiring 10%",
                            kDownloading, kDownloading));
    EXPECT_EQ(m_Windows.Calls.back(), "HideProgress");
    EXPECT_THAT(Markers(), ElementsAre(0x100u, 0x200u));
    // Times of 0 and 0.001 s become 0 and 1000 microseconds.
    EXPECT_THAT(Times(), ElementsAre(0.0, 1000.0));
}

TEST_F(Agt16700Collect, StopDuringThePollingStopsTheModuleAndDownloads) {
    AddSamples({{0, 0x100, 1}});
    m_Module->RunPolls = -1;  // runs until stopped
    int polls = 0;
    // Each "Idle" update marks one poll. From the second poll on, the next DoEvents presses Stop,
    // and the 1000-poll guard is only a limit.
    m_Windows.OnUpdate = [&](const std::string& caption, int) {
        if (caption != "Idle") return;
        if (++polls == 2) m_Desktop.OnDoEvents = [&] { m_Windows.PressStop(); };
        if (polls > 1000) m_Module->CurrentStatus = "stopped";  // the test fails rather than hangs
    };
    Collect();

    // The press is seen before a third poll, so the module gets exactly one Stop and is then
    // downloaded.
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(m_Server->CountCalls("A.Stop"), 1);
    // After the Stop, the status is read again, the single row 0 to 0 is fetched, and the
    // connection is closed.
    EXPECT_THAT(CallsFrom("A.Stop"),
                ElementsAre("A.Stop", "A.Wait 10", "A.Status", "A.AcquisitionData", "Labels", "Item Time",
                            "Time.Width", "Item DATA", "DATA.Width", "Item SYNC", "SYNC.Width",
                            "LastStateIndex", "FirstStateIndex", "LastStateIndex",
                            "FetchRows Time,DATA,SYNC 0 0", "ExtractTime 0", "ExtractInteger 1 1 12",
                            "ExtractTime 0", "ExtractInteger 1 4 8", "FirstStateIndex", "LastStateIndex",
                            "Disconnect"));
    EXPECT_THAT(Markers(), ElementsAre(0x100u));
    EXPECT_THAT(m_Desktop.Boxes, ElementsAre(::testing::Field(&RecordingDesktop::Box::Title,
                                                              "Timing Data Error")));
}

TEST_F(Agt16700Collect, StopRequestStaysUntilTheModuleHasStopped) {
    AddSamples({{0, 0x100, 1}});
    m_Module->RunPolls = -1;
    bool restarted = false;
    // The first stop does not take: the module still runs afterwards.
    m_Server->OnCall = [&](const std::string& call) {
        if (call == "A.Wait 10" && !restarted) {
            restarted = true;
            m_Module->CurrentStatus = "running";
        }
    };
    int polls = 0;
    m_Windows.OnUpdate = [&](const std::string& caption, int) {
        if (caption != "Idle") return;
        if (++polls == 1) m_Windows.PressStop();
        if (polls > 1000) m_Module->CurrentStatus = "stopped";  // the test fails rather than hangs
    };
    Collect();
    // After the first Stop the status still says running, so the request is kept: the module is
    // polled once more and gets a second Stop and Wait.
    EXPECT_EQ(m_Server->CountCalls("A.StatusMessages"), 2);
    EXPECT_EQ(m_Server->CountCalls("A.Stop"), 2);
    EXPECT_EQ(m_Server->CountCalls("A.Wait 10"), 2);
    EXPECT_THAT(Markers(), ElementsAre(0x100u));
}

TEST_F(Agt16700Collect, StopBeforeTheRunOrDuringTheDownloadChangesNothing) {
    for (int i = 0; i < 150; ++i) AddSamples({{i * 1e-6, static_cast<double>(i), 1}});
    m_Module->RunPolls = 2;
    // Stop is pressed at every chance except while the run is polled.
    m_Desktop.OnDoEvents = [&] {
        const std::string& last = m_Windows.Calls.back();
        if (last == "ShowProgress" || last.find("Connecting to") != std::string::npos ||
            last.find(kDownloading) != std::string::npos)
            m_Windows.PressStop();
    };
    Collect();

    // Presses while connecting, before the run or while downloading neither stop the module nor
    // cut the 150 states short.
    EXPECT_EQ(m_Server->CountCalls("A.Stop"), 0);
    EXPECT_EQ(m_Server->CountCalls("A.StatusMessages"), 2);
    EXPECT_EQ(m_Trace.NumberOfStates(), 150);
}

// A failure at any call of the server: one "Error Message" box with the
// server's description, the analyzer disconnected, the status window closed
// and the main window enabled again; nothing reaches the caller.
TEST_F(Agt16700Collect, EveryFailureShowsOneBoxAndEndsTheTransfer) {
    struct Case {
        const char* op;
        int skip;
        bool cleared;    // the failure came after the trace was cleared
        int statesLeft;  // states added before the failure
    };
    // skip is the number of calls of that kind that succeed before one fails. FetchRows after 1
    // keeps the first chunk's 100 states, while ExtractInteger after 5 and ExtractTime after 3
    // each leave 2 states.
    const Case cases[] = {
        {"Connect", 0, false, 0},        {"GetModule", 0, false, 0},
        {"Status", 0, false, 0},         {"Run", 0, false, 0},
        {"Status", 1, false, 0},         {"StatusMessages", 0, false, 0},
        {"AcquisitionData", 0, true, 0}, {"Labels", 0, true, 0},
        {"Item", 2, true, 0},            {"Width", 1, true, 0},
        {"LastStateIndex", 0, true, 0},  {"FirstStateIndex", 0, true, 0},
        {"FetchRows", 0, true, 0},       {"FetchRows", 1, true, 100},
        {"ExtractInteger", 5, true, 2},  {"ExtractTime", 3, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " after " + std::to_string(c.skip));
        auto server = std::make_shared<SimulatedAnalyzer>();
        SimulatedModule& module = server->AddModule("A");
        module.SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"SYNC", 1, false}});
        for (int i = 0; i < 150; ++i) module.AddRow({i * 1e-6, static_cast<double>(i), 1});
        module.RunPolls = 2;
        server->FailOn(c.op, std::string("Server failed at ") + c.op, c.skip);
        cAgt16700IF analyzer(server);
        analyzer.CopyFrom(m_Analyzer);
        ScriptedAnalyzerWindows windows;
        // The old trace and notes are loaded so the cases that fail before the clear can check
        // that both survive.
        LoadOldTrace();

        EXPECT_NO_THROW(analyzer.CollectData(m_Trace, m_Notes, m_Desktop, windows));

        ASSERT_FALSE(m_Desktop.Boxes.empty());
        EXPECT_EQ(m_Desktop.Boxes[0].Title, "Error Message");
        EXPECT_EQ(m_Desktop.Boxes[0].Text, std::string("Server failed at ") + c.op);
        EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Critical);
        EXPECT_THAT(BoxTexts("Error Message"), ::testing::SizeIs(1));
        EXPECT_EQ(server->Calls.back(), "Disconnect");
        EXPECT_FALSE(server->Connected());
        EXPECT_EQ(windows.Calls.back(), "HideProgress");
        EXPECT_TRUE(windows.MainWindowEnabled);
        EXPECT_EQ(windows.Misuses, 0);
        if (c.cleared) {
            // What was added before the failure is validated all the same.
            EXPECT_EQ(m_Trace.NumberOfStates(), c.statesLeft);
            EXPECT_EQ(m_Trace.ErrorLog().WarningCount(), c.statesLeft);
            EXPECT_EQ(m_Notes.data(), "");
        } else {
            // When the failure comes before the acquisition data, the old marker and notes remain,
            // and no validation box follows the error box.
            EXPECT_THAT(Markers(), ElementsAre(0x0BADu));
            EXPECT_EQ(m_Notes.data(), "old notes");
            EXPECT_EQ(m_Desktop.Boxes.size(), 1u);
        }
    }
}

TEST_F(Agt16700Collect, AFailingDisconnectIsIgnored) {
    AddSamples({{0, 1, 1}});
    // A failing Disconnect shows no box and keeps the downloaded trace.
    m_Server->FailOn("Disconnect", "gone");
    Collect();
    EXPECT_THAT(BoxTexts("Error Message"), IsEmpty());
    EXPECT_THAT(Markers(), ElementsAre(1u));
    EXPECT_EQ(m_Windows.Calls.back(), "HideProgress");
}

TEST_F(Agt16700Collect, AnEmptySyncLabelFailsAtItsWidth) {
    AddSamples({{0, 1, 1}});
    // An empty sync label name fails only when its width is asked for, giving "Label not found: "
    // with nothing after it. By then the trace has already been emptied.
    m_Analyzer.SetSyncLabel("");
    LoadOldTrace();
    Collect();
    EXPECT_THAT(BoxTexts("Error Message"), ElementsAre("Label not found: "));
    EXPECT_EQ(m_Trace.NumberOfStates(), 0);
}
