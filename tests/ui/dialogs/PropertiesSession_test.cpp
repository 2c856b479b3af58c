/*
 * Tests PropertiesSession, which holds copies of a PerfID table and an analyzer interface for
 * editing; changes stay in the copies until Commit. Commit validates the PerfIDs first and the
 * analyzer second, and shows one desktop message box for the first failure, copying nothing then.
 * On success both copies replace the originals, dirty state included. Whether a layout wider than
 * 32 bits fails depends on the analyzer having a server.
 */
#include "ui/dialogs/PropertiesSession.h"

#include "support/RecordingDesktop.h"
#include "support/SimulatedAnalyzer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An application table of two PerfIDs and an analyzer interface with a
// server, both with unsaved changes.
class Session : public ::testing::Test {
protected:
    // Entry IDs become 1 and 2, so the table starts valid. Setting names after Reset leaves both
    // objects dirty, as the first test expects.
    void SetUp() override {
        for (std::int32_t i = 0; i < 2; ++i) {
            m_Table.Add(i);
            m_Table.SetEntryID(i, i + 1);
        }
        m_Table.SetName(0, "a");
        m_Table.SetName(1, "b");
        m_Analyzer.Reset();
        m_Analyzer.SetName("lab");
    }

    RecordingDesktop m_Desktop;
    // Declared after m_Desktop, which it takes by reference: members are built in declaration
    // order.
    cPerfIDData m_Table{m_Desktop};
    cAgt16700IF m_Analyzer{std::make_shared<SimulatedAnalyzer>()};
};

}  // namespace

TEST_F(Session, TheCopiesStartAsTheOriginalsAndLeaveThemAlone) {
    PropertiesSession session(m_Table, m_Analyzer, m_Desktop);
    EXPECT_EQ(session.PerfIDData().NumberOfPerfIDs(), 2);
    EXPECT_EQ(session.PerfIDData().Name(1), "b");
    EXPECT_TRUE(session.PerfIDData().IsDirty());
    EXPECT_EQ(session.Agt16700IF().Name(), "lab");
    EXPECT_TRUE(session.Agt16700IF().IsDirty());
    EXPECT_TRUE(session.Agt16700IF().DriverInstalled());

    session.PerfIDData().SetName(1, "c");
    session.Agt16700IF().SetName("far");
    EXPECT_EQ(m_Table.Name(1), "b");
    EXPECT_EQ(m_Analyzer.Name(), "lab");
}

TEST_F(Session, ThePerfIDsAreValidatedBeforeTheAnalyzerAndNothingIsCopiedOnFailure) {
    PropertiesSession session(m_Table, m_Analyzer, m_Desktop);
    // Entry 1 now shares ID 1 with entry 0.
    session.PerfIDData().SetEntryID(1, 1);
    session.Agt16700IF().SetCollectionMode(MultipleStatesPerID);
    session.Agt16700IF().SetStatesPerID(3);
    session.Agt16700IF().SetBitsPerState(11);  // 33 bits
    session.Agt16700IF().SetName("far");

    // Only the PerfID error is shown, though the analyzer layout is bad too.
    EXPECT_FALSE(session.Commit());
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text, "ERROR: Duplicate Entry ID's for a and b!       ");

    // With unique IDs, the 33-bit analyzer layout fails next, and the originals keep ID 2 and the
    // name lab.
    session.PerfIDData().SetEntryID(1, 2);
    EXPECT_FALSE(session.Commit());
    ASSERT_EQ(m_Desktop.Boxes.size(), 2u);
    EXPECT_EQ(m_Desktop.Boxes[1].Title, "Validation Error");
    EXPECT_EQ(m_Table.EntryID(1), 2);
    EXPECT_EQ(m_Analyzer.Name(), "lab");

    // 3 states of 8 bits make 24, within 32, so this commit succeeds without a box.
    session.Agt16700IF().SetBitsPerState(8);
    session.PerfIDData().SetName(0, "first");
    EXPECT_TRUE(session.Commit());
    EXPECT_EQ(m_Desktop.Boxes.size(), 2u);
    EXPECT_EQ(m_Table.Name(0), "first");
    EXPECT_EQ(m_Analyzer.Name(), "far");
    EXPECT_EQ(m_Analyzer.BitsPerState(), 8);
    EXPECT_TRUE(m_Analyzer.IsDirty());
}

// A layout wider than 32 bits blocks OK only where an analyzer server exists:
// without one the analyzer page cannot be edited to mend it.
TEST_F(Session, ATooWideLayoutBlocksOKOnlyWithAServer) {
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server ? "with a server" : "without a server");
        cAgt16700IF analyzer(server ? std::make_shared<SimulatedAnalyzer>() : nullptr);
        analyzer.Reset();
        analyzer.SetCollectionMode(MultipleStatesPerID);
        // 8 states of 8 bits make 64 bits.
        analyzer.SetStatesPerID(8);
        analyzer.SetBitsPerState(8);
        m_Desktop.Boxes.clear();
        PropertiesSession session(m_Table, analyzer, m_Desktop);
        session.PerfIDData().SetName(0, "renamed");

        // With a server, the commit fails with one box and the rename is not copied. Without one,
        // it passes silently and copies the rename.
        EXPECT_EQ(session.Commit(), !server);
        EXPECT_EQ(m_Desktop.Boxes.size(), server ? 1u : 0u);
        EXPECT_EQ(m_Table.Name(0), server ? "a" : "renamed");
    }
}
