/*
 * Tests picking a module or a label and loading a configuration on cAgt16700IF. It runs against
 * the fixture's simulated analyzer server and scripted windows, and checks the recorded server
 * calls, the lists shown and the desktop's message boxes. Failure cases build their own server and
 * an analyzer copied from the fixture's, so scripted failures never touch the shared one. Every
 * call, whether it picks something or fails, must end with a Disconnect. A failure answers the
 * empty text and shows only critical boxes.
 */
#include "AnalyzerFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The text ends in five blanks. The label cases expect it alike for a missing acquisition, a
// failing label list or a failing label name.
const std::string kNoAcquisition =
    "ERROR: Can't Get Label Information Without Some Acquisition Data!     ";

}  // namespace

using Agt16700Pick = AnalyzerFixture;

TEST_F(Agt16700Pick, ModuleListHoldsTheActiveAnalyzerModules) {
    // The fixture already holds module A. Of the four added here, only E is both active and typed
    // exactly "Analyzer", so the list reads A|E.
    m_Server->AddModule("B", "Analyzer", false);
    m_Server->AddModule("C", "Oscilloscope", true);
    m_Server->AddModule("D", "analyzer", true);  // the type must match exactly
    m_Server->AddModule("E", "Analyzer", true);

    struct Case {
        const char* what;
        const char* answer;  // nullptr: OK without changing the selection
        const char* expected;
    };
    const Case cases[] = {
        {"OK on the first entry", nullptr, "A"},
        {"another entry", "E", "E"},
        {"cancelled", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both call records are cleared each round, so every round must connect, show the list and
        // disconnect anew.
        m_Server->Calls.clear();
        m_Windows.Calls.clear();
        if (c.answer) m_Windows.Answer(c.answer);

        EXPECT_EQ(m_Analyzer.SelectModule(m_Desktop, m_Windows), c.expected);
        EXPECT_THAT(m_Windows.Calls, ElementsAre("ShowList Select Module: A|E"));
        EXPECT_EQ(m_Server->Calls.front(), "Connect lab16700");
        EXPECT_EQ(m_Server->CountCalls("GetModule A"), 0) << "no module is bound";
        EXPECT_EQ(m_Server->Calls.back(), "Disconnect");
    }
    EXPECT_THAT(m_Desktop.Boxes, IsEmpty());
    EXPECT_EQ(m_Analyzer.Module(), "A") << "picking changes no setting";
}

TEST_F(Agt16700Pick, ModuleFailuresAnswerTheEmptyText) {
    struct Case {
        const char* what;
        std::function<void(SimulatedAnalyzer&)> script;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"no active analyzer module",
         [](SimulatedAnalyzer& s) { s.AddModule("A", "Pattern Generator", true); },
         {"ERROR: No active analyzer modules found!"}},
        {"no connection",
         [](SimulatedAnalyzer& s) {
             s.AddModule("A");
             s.FailOn("Connect", "Host lab16700 unreachable");
         },
         {"Host lab16700 unreachable"}},
        // Listing the modules fails quietly: the only box is the connection's.
        {"the module list fails",
         [](SimulatedAnalyzer& s) {
             s.AddModule("A");
             s.FailOn("Modules", "Modules unavailable");
         },
         {}},
        {"a module's type fails",
         [](SimulatedAnalyzer& s) {
             s.AddModule("A");
             s.FailOn("ModuleType", "Lost");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server per case keeps each scripted failure to that case; CopyFrom brings over
        // the fixture analyzer's settings.
        auto server = std::make_shared<SimulatedAnalyzer>();
        c.script(*server);
        cAgt16700IF analyzer(server);
        analyzer.CopyFrom(m_Analyzer);
        m_Desktop.Boxes.clear();
        ScriptedAnalyzerWindows windows;

        EXPECT_EQ(analyzer.SelectModule(m_Desktop, windows), "");
        // No list is shown when a failure comes before there is anything to pick.
        EXPECT_THAT(windows.Calls, IsEmpty());
        EXPECT_THAT(BoxTexts("Error Message"), ::testing::ElementsAreArray(c.boxes));
        EXPECT_EQ(m_Desktop.Boxes.size(), c.boxes.size());
        // Every box shown, whatever its number, carries the critical icon.
        for (const auto& box : m_Desktop.Boxes) EXPECT_EQ(box.Icon, MsgIcon::Critical);
        EXPECT_EQ(server->Calls.back(), "Disconnect");
    }
}

TEST_F(Agt16700Pick, LabelListHoldsEveryLabelOfTheAcquisition) {
    // The labels come back in the server's order, all four of them, whichever label carries the
    // true flag.
    m_Module->SetLabels({{"Time", 8, true}, {"ADDR", 3, false}, {"DATA", 4, false}, {"R/W", 1, false}});
    m_Windows.Answer("R/W");

    EXPECT_EQ(m_Analyzer.SelectLabel(m_Desktop, m_Windows), "R/W");
    EXPECT_THAT(m_Windows.Calls, ElementsAre("ShowList Select Label: Time|ADDR|DATA|R/W"));
    // Labels are read one at a time: each index is fetched and then its name, only after the
    // acquisition data has been asked for.
    EXPECT_THAT(m_Server->Calls,
                ElementsAre("Connect lab16700", "GetModule A", "A.Status", "A.AcquisitionData", "Labels",
                            "Labels.Count", "Labels.At 0", "Time.Name", "Labels.At 1", "ADDR.Name",
                            "Labels.At 2", "DATA.Name", "Labels.At 3", "R/W.Name", "Disconnect"));
    EXPECT_THAT(m_Desktop.Boxes, IsEmpty());

    m_Windows.Answer("");
    EXPECT_EQ(m_Analyzer.SelectLabel(m_Desktop, m_Windows), "") << "cancelled";
}

TEST_F(Agt16700Pick, ARunningModuleIsStoppedBeforeItsLabelsAreRead) {
    // A running module gets Stop and then Wait 10 before its acquisition data is asked for. With
    // no answer scripted, OK picks the first label, Time.
    m_Module->CurrentStatus = "running";
    EXPECT_EQ(m_Analyzer.SelectLabel(m_Desktop, m_Windows), "Time");
    EXPECT_THAT(std::vector<std::string>(m_Server->Calls.begin(), m_Server->Calls.begin() + 6),
                ElementsAre("Connect lab16700", "GetModule A", "A.Status", "A.Stop", "A.Wait 10",
                            "A.AcquisitionData"));
}

TEST_F(Agt16700Pick, LabelFailuresAnswerTheEmptyText) {
    struct Case {
        const char* what;
        std::function<void(cAgt16700IF&, SimulatedAnalyzer&, SimulatedModule&)> script;
        std::string box;
    };
    // Reading the acquisition or any label, up to the name of the second label, fails with the
    // same kNoAcquisition text. Only an empty label list, a refused connection and an unknown
    // module have texts of their own.
    const Case cases[] = {
        {"no acquisition data",
         [](cAgt16700IF&, SimulatedAnalyzer&, SimulatedModule& m) { m.ClearAcquisition(); },
         kNoAcquisition},
        {"the label list fails",
         [](cAgt16700IF&, SimulatedAnalyzer& s, SimulatedModule&) { s.FailOn("Labels", "Busy"); },
         kNoAcquisition},
        {"a label's name fails",
         [](cAgt16700IF&, SimulatedAnalyzer& s, SimulatedModule&) { s.FailOn("Name", "Busy", 1); },
         kNoAcquisition},
        {"an acquisition without labels",
         [](cAgt16700IF&, SimulatedAnalyzer&, SimulatedModule& m) { m.SetLabels({}); },
         "ERROR: No analyzer labels found!"},
        {"no connection",
         [](cAgt16700IF&, SimulatedAnalyzer& s, SimulatedModule&) { s.FailOn("Connect", "Refused"); },
         "Refused"},
        {"no such module",
         [](cAgt16700IF& a, SimulatedAnalyzer&, SimulatedModule&) { a.SetModule("Z"); },
         "Module not found: Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = std::make_shared<SimulatedAnalyzer>();
        SimulatedModule& module = server->AddModule("A");
        module.SetLabels({{"Time", 8, true}, {"DATA", 4, false}});
        cAgt16700IF analyzer(server);
        analyzer.CopyFrom(m_Analyzer);
        c.script(analyzer, *server, module);
        m_Desktop.Boxes.clear();
        ScriptedAnalyzerWindows windows;

        EXPECT_EQ(analyzer.SelectLabel(m_Desktop, windows), "");
        EXPECT_THAT(windows.Calls, IsEmpty());
        ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
        EXPECT_EQ(m_Desktop.Boxes[0].Title, "Error Message");
        EXPECT_EQ(m_Desktop.Boxes[0].Text, c.box);
        EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Critical);
        EXPECT_EQ(server->Calls.back(), "Disconnect");
        // The server must actually be disconnected, not merely have been sent a Disconnect.
        EXPECT_FALSE(server->Connected());
    }
}

TEST_F(Agt16700Pick, WithoutServerNothingIsPicked) {
    // With a null server every call returns quietly: no window is opened and no box is shown.
    cAgt16700IF none(nullptr);
    none.Reset();
    EXPECT_EQ(none.SelectModule(m_Desktop, m_Windows), "");
    EXPECT_EQ(none.SelectLabel(m_Desktop, m_Windows), "");
    none.LoadConfiguration(m_Desktop);
    EXPECT_THAT(m_Windows.Calls, IsEmpty());
    EXPECT_THAT(m_Desktop.Boxes, IsEmpty());
}

using Agt16700LoadConfiguration = AnalyzerFixture;

TEST_F(Agt16700LoadConfiguration, LoadsTheFileIntoTheAnalyzer) {
    m_Analyzer.SetConfiguration("/hplogic/configs/perf.cfg");
    m_Analyzer.LoadConfiguration(m_Desktop);
    EXPECT_THAT(m_Server->Calls,
                ElementsAre("Connect lab16700", "LoadConfigFile /hplogic/configs/perf.cfg", "Disconnect"));
    EXPECT_EQ(m_Server->LoadedConfiguration, "/hplogic/configs/perf.cfg");
    EXPECT_THAT(m_Desktop.Boxes, IsEmpty());
}

TEST_F(Agt16700LoadConfiguration, FailuresShowOneBox) {
    struct Case {
        const char* op;
        std::vector<std::string> calls;
    };
    // The failing LoadConfigFile is recorded with "/hplogic/", the path the analyzer copied from
    // the fixture's.
    const Case cases[] = {
        {"Connect", {"Connect lab16700", "Disconnect"}},
        {"LoadConfigFile", {"Connect lab16700", "LoadConfigFile /hplogic/", "Disconnect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        auto server = std::make_shared<SimulatedAnalyzer>();
        server->FailOn(c.op, "No such file");
        cAgt16700IF analyzer(server);
        analyzer.CopyFrom(m_Analyzer);
        m_Desktop.Boxes.clear();

        // A server failure comes back as one box rather than an exception, and the connection is
        // still closed.
        EXPECT_NO_THROW(analyzer.LoadConfiguration(m_Desktop));
        EXPECT_THAT(server->Calls, ::testing::ElementsAreArray(c.calls));
        EXPECT_THAT(BoxTexts("Error Message"), ElementsAre("No such file"));
        EXPECT_EQ(m_Desktop.Boxes.size(), 1u);
    }
}
