/*
 * Checks the server factory and the simulated analyzer. Create returns what the installed factory
 * makes, and null when none is installed, the factory throws, or the installed function is empty.
 * The analyzer is set up with AddModule and module fields before Connect; GetModule then hands out
 * bound modules whose status and acquisition data follow that setup, and calls are logged as
 * strings in Calls, failed ones included.
 */
#include "platform/Agt16700ServerFactory.h"

#include "support/SimulatedAnalyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Agt16700ServerFactory, ReportsNoServerUnlessOneIsInstalled) {
    EXPECT_EQ(Agt16700ServerFactory::Create(), nullptr);

    auto simulated = std::make_shared<SimulatedAnalyzer>();
    Agt16700ServerFactory::Install([simulated] { return simulated; });
    EXPECT_EQ(Agt16700ServerFactory::Create(), simulated);

    Agt16700ServerFactory::Install([]() -> std::shared_ptr<AgtInstrument> {
        throw AgtServerError("class not registered");
    });
    // A factory that throws AgtServerError counts as no server: Create gives null rather than
    // passing the exception on.
    EXPECT_EQ(Agt16700ServerFactory::Create(), nullptr);

    Agt16700ServerFactory::Install({});
    EXPECT_EQ(Agt16700ServerFactory::Create(), nullptr);
}

TEST(SimulatedAnalyzer, FetchesRowsInLabelOrderAndWidth) {
    SimulatedAnalyzer analyzer;
    auto& module = analyzer.AddModule("A");
    // Widths are bytes per row: Time 8, DATA 1, SYNC 1, ADDR 3, so a row of Time,DATA,SYNC is 8 +
    // 1 + 1 = 10 bytes.
    module.SetLabels({{"Time", 8, true}, {"DATA", 1}, {"SYNC", 1}, {"ADDR", 3}});
    // Rows are numbered from FirstIndex, so the two rows get indices -2 and -1.
    module.FirstIndex = -2;
    module.AddRow({0.5, 0x12, 1, 0xABCDEF});
    module.AddRow({0.75, 0x34, 0, 0x000001});

    analyzer.Connect("lab");
    auto data = analyzer.GetModule("A")->AcquisitionData();
    EXPECT_EQ(data->FirstStateIndex(), -2);
    EXPECT_EQ(data->LastStateIndex(), -1);
    auto labels = data->Labels();
    EXPECT_EQ(labels->Item("Time")->Width(), 8);
    EXPECT_EQ(labels->Item("ADDR")->Width(), 3);
    ASSERT_EQ(labels->Count(), 4u);
    EXPECT_EQ(labels->At(2)->Name(), "SYNC");
    EXPECT_THROW(labels->Item("R/W"), AgtServerError);

    const AgtRows rows = data->FetchRows("Time,DATA,SYNC", -2, -1);
    EXPECT_EQ(rows.RowCount, 2);
    EXPECT_EQ(rows.BytesPerRow, 10);
    // Offset 10 is the start of the second row, whose Time is 0.75.
    EXPECT_DOUBLE_EQ(data->ExtractTime(rows, 10), 0.75);
    // Offsets count from the first fetched row: 8 is row one's DATA, 9 its SYNC, and 18 = 10 + 8
    // is row two's DATA. Width 2 at offset 8 reads DATA then SYNC, first byte most significant,
    // giving 0x1201.
    EXPECT_EQ(data->ExtractInteger(rows, 1, 1, 8), 0x12);
    EXPECT_EQ(data->ExtractInteger(rows, 1, 1, 9), 1);
    EXPECT_EQ(data->ExtractInteger(rows, 1, 1, 18), 0x34);
    EXPECT_EQ(data->ExtractInteger(rows, 1, 2, 8), 0x1201);

    const AgtRows addr = data->FetchRows("ADDR", -2, -2);
    EXPECT_EQ(data->ExtractInteger(addr, 1, 3, 0), 0xABCDEF);
    // The ADDR fetch holds one 3-byte row, so offset 3 lies past its end.
    EXPECT_THROW(data->ExtractInteger(addr, 1, 1, 3), AgtServerError);
    EXPECT_THROW(data->FetchRows("ADDR", -2, 0), AgtServerError);
    EXPECT_THROW(data->FetchRows("Time,NONE", -2, -2), AgtServerError);
}

TEST(SimulatedAnalyzer, RunsForScriptedPollsAndStops) {
    SimulatedAnalyzer analyzer;
    auto& module = analyzer.AddModule("A");
    // RunPolls sets how many Status polls after Run report running before it reports stopped; -1
    // keeps it running until Stop.
    module.RunPolls = 2;
    analyzer.Connect("lab");
    auto bound = analyzer.GetModule("A");
    EXPECT_EQ(bound->Status(), "stopped");
    bound->Run(0);
    EXPECT_EQ(bound->Status(), "running");
    EXPECT_EQ(bound->Status(), "running");
    EXPECT_EQ(bound->Status(), "stopped");

    module.RunPolls = -1;
    bound->Run(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bound->Status(), "running");
    bound->Stop();
    bound->Wait(10);
    EXPECT_EQ(bound->Status(), "stopped");
    EXPECT_EQ(analyzer.CountCalls("A.Wait 10"), 1);
    EXPECT_EQ(analyzer.CountCalls("A.Run 0"), 2);
}

TEST(SimulatedAnalyzer, LogsCallsAndInjectsFailures) {
    SimulatedAnalyzer analyzer;
    analyzer.AddModule("A");
    analyzer.AddModule("S", "Scope", false);

    // Nothing works before Connect.
    EXPECT_THROW(analyzer.GetModule("A"), AgtServerError);
    // The failed Connect is still logged, so Connect appears twice in the expected calls.
    analyzer.FailOn("Connect", "host unreachable");
    try {
        analyzer.Connect("lab");
        FAIL();
    } catch (const AgtServerError& e) {
        EXPECT_STREQ(e.what(), "host unreachable");
    }
    analyzer.ClearFailures();
    analyzer.Connect("lab");
    EXPECT_EQ(analyzer.ConnectedName, "lab");

    auto modules = analyzer.Modules();
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[1]->ModuleType(), "Scope");
    EXPECT_FALSE(modules[1]->IsActive());
    EXPECT_THROW(analyzer.GetModule("B"), AgtServerError);
    EXPECT_THROW(analyzer.GetModule("A")->AcquisitionData(), AgtServerError);

    // With 1, the first LoadConfigFile call goes through and the next throws, leaving
    // LoadedConfiguration at the path that loaded.
    analyzer.FailOn("LoadConfigFile", "no such file", 1);
    analyzer.LoadConfigFile("/hplogic/a");
    EXPECT_THROW(analyzer.LoadConfigFile("/hplogic/b"), AgtServerError);
    EXPECT_EQ(analyzer.LoadedConfiguration, "/hplogic/a");

    analyzer.Disconnect();
    EXPECT_FALSE(analyzer.Connected());
    // Module calls carry the module's name, as in S.ModuleType; Connected is not logged.
    const std::vector<std::string> expected = {
        "GetModule A", "Connect lab", "Connect lab", "Modules", "S.ModuleType", "S.IsActive",
        "GetModule B", "GetModule A", "A.AcquisitionData", "LoadConfigFile /hplogic/a",
        "LoadConfigFile /hplogic/b", "Disconnect"};
    EXPECT_EQ(analyzer.Calls, expected);
}
