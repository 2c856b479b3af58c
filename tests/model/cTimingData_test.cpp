/*
 * Tests cTimingData as a whole: how Add turns values and times into states, the index checks, and
 * what Refresh builds. Refresh gives each state its validity, PerfID and edge, links the valid,
 * per-PerfID and execution-thread chains, and sets running PerfIDs and idle flags. It also fills
 * the error log and the summary box shown through the recording desktop. Most tests register
 * PerfIDs with the fixture, pass (value, time) pairs to Trace and read the results. Others add,
 * extend or cut states after a Refresh to check what the next reads and Refresh give.
 */
#include "TimingFixture.h"

#include "model/Errors.h"
#include "model/FlatChains.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// The fixed tail of every summary message; the expected texts put the counts before it.
const std::string kSummaryEnd = " Detected, See the Error Log for more information!     ";

class TimingDataTest : public TimingFixture {
protected:
    // Text of the last message box, or empty when none was shown.
    std::string Summary() const {
        return desktop.Boxes.empty() ? std::string() : desktop.Boxes.back().Text;
    }
};

TEST_F(TimingDataTest, EdgeTypeTexts) {
    EXPECT_EQ(cTimingData::EdgeTypeDesc(0), "Falling");
    EXPECT_EQ(cTimingData::EdgeTypeDesc(1), "Rising");
    EXPECT_EQ(cTimingData::EdgeTypeDesc(2), "Any Edge");
    EXPECT_EQ(cTimingData::EdgeTypeDesc(3), "?");
    EXPECT_EQ(cTimingData::EdgeTypeDesc(-1), "?");
}

// Format 0 takes the time as absolute and makes it the total; any other format adds it to the
// total. The first run gives 0, 5, 10, the second 7 and 3, then 3 + 2 = 5.
TEST_F(TimingDataTest, AddWithAbsoluteAndDifferenceTimes) {
    timing.Clear();
    timing.Add(1, 0, 1);
    timing.Add(2, 5, 1);
    timing.Add(3, 5, 1);
    EXPECT_EQ(timing.Time(0), 0);
    EXPECT_EQ(timing.Time(1), 5);
    EXPECT_EQ(timing.Time(2), 10);
    EXPECT_EQ(timing.TotalTime(), 10);
    EXPECT_EQ(timing.data(2), 3);

    timing.Clear();
    EXPECT_EQ(timing.TotalTime(), 0);
    timing.Add(1, 7, 0);
    timing.Add(2, 3, 0);
    EXPECT_EQ(timing.Time(0), 7);
    EXPECT_EQ(timing.Time(1), 3);
    EXPECT_EQ(timing.TotalTime(), 3);
    timing.Add(3, 2, 5);  // any other format adds
    EXPECT_EQ(timing.Time(2), 5);
}

// The first difference is added to a total of 0, so 100, 1, 2 give times 100, 101 and 103. The end
// time then equals the running total.
TEST_F(TimingDataTest, DifferencesStartingAt100) {
    timing.Clear();
    for (double d : {100.0, 1.0, 2.0}) timing.Add(0, d, 1);
    EXPECT_EQ(timing.StartTime(), 100);
    EXPECT_EQ(timing.EndTime(), 103);
    EXPECT_EQ(timing.TotalTime(), timing.EndTime());
}

// States on both sides of 64000 and 128000, and at both ends, must keep their values and times
// after the storage has grown.
TEST_F(TimingDataTest, GrowthKeepsTheStates) {
    timing.Clear();
    for (int i = 0; i < 130000; ++i) timing.Add(i, i * 0.5, 0);
    EXPECT_EQ(timing.NumberOfStates(), 130000);
    for (int i : {0, 1, 63999, 64000, 64001, 128000, 129999}) {
        EXPECT_EQ(timing.data(i), i);
        EXPECT_EQ(timing.Time(i), i * 0.5);
    }
}

// IsDirty turns on with the first Add and stays on through Refresh; only Clear resets it.
TEST_F(TimingDataTest, IsDirtyFollowsAddAndClear) {
    EXPECT_FALSE(timing.IsDirty());
    timing.Add(1, 1, 0);
    EXPECT_TRUE(timing.IsDirty());
    timing.Refresh();
    EXPECT_TRUE(timing.IsDirty());
    timing.Clear();
    EXPECT_FALSE(timing.IsDirty());
}

TEST_F(TimingDataTest, IndexesAreChecked) {
    AddPerfID("A", 0x10);
    Trace({{0x10, 0}, {Exit(0x10), 5}});
    // The trace has two states: -1 and 2 lie just outside it and 64001 far outside.
    for (std::int32_t bad : {-1, 2, 64001}) {
        EXPECT_THROW(timing.data(bad), SubscriptError);
        EXPECT_THROW(timing.Time(bad), SubscriptError);
        EXPECT_THROW(timing.IsValid(bad), SubscriptError);
        EXPECT_THROW(timing.PerfID(bad), SubscriptError);
        EXPECT_THROW(timing.Edge(bad), SubscriptError);
        EXPECT_THROW(timing.NextStateByValid(bad), SubscriptError);
        EXPECT_THROW(timing.PrevStateByPerfID(bad), SubscriptError);
        EXPECT_THROW(timing.NextStateByExecThread(bad), SubscriptError);
        EXPECT_THROW(timing.CurrRunningPerfID(bad), SubscriptError);
        EXPECT_THROW(timing.IdleTime(bad), SubscriptError);
        EXPECT_THROW(timing.NextEdge(bad), SubscriptError);
        EXPECT_THROW(timing.PrevEdge(bad), SubscriptError);
        EXPECT_THROW(timing.LastRunningPerfID(bad), SubscriptError);
    }
    // PerfID indexes run 0 to 64, so 64 is allowed and has no states, while -1 and 65 throw.
    for (std::int32_t bad : {-1, 65}) {
        EXPECT_THROW(timing.FirstStateByPerfID(bad), SubscriptError);
        EXPECT_THROW(timing.LastStateByPerfID(bad), SubscriptError);
        EXPECT_THROW(timing.PerfIDStateCount(bad), SubscriptError);
        EXPECT_THROW(timing.FindTimeByPerfID(0, bad), SubscriptError);
    }
    EXPECT_EQ(timing.PerfIDStateCount(64), 0);
}

// The first trace leaves one duplicate-edge entry in the log. After Clear, Refresh empties the log
// but shows no box, raises no busy indicator and leaves the table's hidden flags alone.
TEST_F(TimingDataTest, RefreshOfAnEmptyTraceOnlyClearsTheLog) {
    const std::int32_t a = AddPerfID("A", 0x10);
    Trace({{0x10, 0}, {0x10, 1}, {Exit(0x10), 5}});
    ASSERT_EQ(timing.ErrorLog().NumberOfEntries(), 1);
    table.ShowAll();
    desktop.Boxes.clear();
    desktop.MaxBusyDepth = 0;

    timing.Clear();
    timing.Refresh();
    EXPECT_EQ(timing.ErrorLog().NumberOfEntries(), 0);
    EXPECT_EQ(timing.ErrorLog().ErrorCount(), 0);
    EXPECT_TRUE(desktop.Boxes.empty());
    EXPECT_EQ(desktop.MaxBusyDepth, 0);
    EXPECT_FALSE(table.IsHidden(a));
    // first and last indexes keep the values of the last trace, counts are 0
    EXPECT_EQ(timing.FirstStateByValid(), 0);
    EXPECT_EQ(timing.LastStateByValid(), 2);
    EXPECT_EQ(timing.LastStateByPerfID(a), 2);
    EXPECT_EQ(timing.ValidStateCount(), 0);
    EXPECT_EQ(timing.PerfIDStateCount(a), 0);
    EXPECT_EQ(timing.ExecThreadStateCount(), 0);
}

// A Refresh that fails puts back the log of the last validation only while
// the states are still those it was made of: every change of them lets it go.
TEST_F(TimingDataTest, AFailedRefreshRestoresTheLogOnlyOfTheStatesThereAre) {
    // Each change follows a Refresh of 20000 states, where one state in sixty is unmatched: 333
    // warnings, plus the duplicate entries those gaps cause. Refresh is then made to fail by a
    // callback that throws std::bad_alloc. Keep(20000) and Reserve leave the states as they were,
    // so the log is kept; Add, Extend and Keep(5000) change the states, and the log is emptied.
    AddPerfID("A", 0x10);
    struct Change {
        std::string Name;
        std::function<void(cTimingData&)> Make;
        bool LogOfTheseStates;
    };
    const std::vector<Change> changes = {
        {"added", [](cTimingData& t) { t.Add(0x10, 1, 1); }, false},
        {"extended", [](cTimingData& t) {
             // Extend gives room for one more state, filled through the returned Places.
             const cTimingData::Places places = t.Extend(1);
             places.Data[0] = 0x10;
             places.Time[0] = 1e6;
         }, false},
        {"cut by Keep", [](cTimingData& t) { t.Keep(5000); }, false},
        {"all kept", [](cTimingData& t) { t.Keep(20000); }, true},
        {"room reserved", [](cTimingData& t) { t.Reserve(40000); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        timing.Clear();
        // Every sixtieth state matches no PerfID.
        for (std::int32_t i = 0; i < 20000; ++i) timing.Add(i % 60 == 59 ? 0x99 : i % 2 == 0 ? 0x10 : Exit(0x10), 1, 1);
        timing.Refresh();
        const std::int32_t entries = timing.ErrorLog().NumberOfEntries();
        ASSERT_GE(entries, 333);
        change.Make(timing);
        EXPECT_THROW(timing.Refresh([] { throw std::bad_alloc(); }), std::bad_alloc);
        EXPECT_EQ(timing.ErrorLog().NumberOfEntries(), change.LogOfTheseStates ? entries : 0);
    }
}

// States cut from a validated trace take its chains with them: no link,
// list or copy of them reaches past the states there are.
TEST_F(TimingDataTest, StatesCutByKeepLeaveNoChainPastTheEnd) {
    // 20000 alternating states of A are validated and then cut to 5000. Counts, A's state list,
    // the valid chain walked from its start, and FlatChains' copy of A's chain must all stay
    // within 0 to 4999.
    const std::int32_t a = AddPerfID("A", 0x10);
    timing.Clear();
    for (std::int32_t i = 0; i < 20000; ++i) timing.Add(i % 2 == 0 ? 0x10 : Exit(0x10), 1, 1);
    timing.Refresh();
    timing.Keep(5000);
    const std::int32_t n = timing.NumberOfStates();
    ASSERT_EQ(n, 5000);
    EXPECT_LE(timing.ValidStateCount(), n);
    EXPECT_LE(timing.PerfIDStateCount(a), n);
    for (const std::int32_t state : timing.StatesOfPerfID(a)) ASSERT_LT(state, n);
    std::int32_t steps = 0;
    for (std::int32_t s = timing.FirstStateByValid(); s >= 0 && s < n; s = timing.NextStateByValid(s))
        ASSERT_LE(++steps, n) << "the valid states never end";
    for (const std::int32_t state : FlatChains::Of(timing)->PerfID(a).States) ASSERT_LT(state, n);
}

TEST_F(TimingDataTest, OneEntryAndExit) {
    const std::int32_t a = AddPerfID("A", 0x10);
    Trace({{0x10, 0}, {Exit(0x10), 5}});
    EXPECT_TRUE(desktop.Boxes.empty());
    EXPECT_EQ(timing.ErrorLog().NumberOfEntries(), 0);
    // Refresh raises the busy indicator once and lowers it again; a clean trace shows no box.
    EXPECT_EQ(desktop.MaxBusyDepth, 1);
    EXPECT_EQ(desktop.BusyDepth, 0);
    for (int i : {0, 1}) {
        EXPECT_TRUE(timing.IsValid(i));
        EXPECT_EQ(timing.PerfID(i), a);
        EXPECT_EQ(timing.CurrRunningPerfID(i), a);
    }
    EXPECT_EQ(timing.Edge(0), 1);
    EXPECT_EQ(timing.Edge(1), 0);
    // State 0 opens on an empty stack and is idle time; the exit, with A open, is not.
    EXPECT_TRUE(timing.IdleTime(0));
    EXPECT_FALSE(timing.IdleTime(1));
    EXPECT_EQ(timing.FirstStateByExecThread(), 0);
    EXPECT_EQ(timing.LastStateByExecThread(), 1);
    EXPECT_EQ(timing.ExecThreadStateCount(), 2);
    EXPECT_EQ(timing.NextStateByValid(0), 1);
    EXPECT_EQ(timing.NextStateByValid(1), 2);  // none
    // A missing link reads as the state count, 2.
    EXPECT_EQ(timing.PrevStateByValid(0), 2);
    EXPECT_EQ(timing.PrevStateByPerfID(1), 0);
    EXPECT_EQ(timing.NextStateByExecThread(0), 1);
    EXPECT_EQ(timing.PrevStateByExecThread(0), 2);
}

// B nests in A, so only A's first entry, on an empty stack, is idle. B's exit hands the running
// PerfID back to A. NextStateByPerfID(0) skips B's states to A's exit at 3.
TEST_F(TimingDataTest, NestingFollowsTheStack) {
    const std::int32_t a = AddPerfID("A", 0x10);
    const std::int32_t b = AddPerfID("B", 0x20);
    Trace({{0x10, 0}, {0x20, 1}, {Exit(0x20), 2}, {Exit(0x10), 3}});
    EXPECT_TRUE(desktop.Boxes.empty());
    const std::int32_t running[] = {a, b, a, a};
    const bool idle[] = {true, false, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(timing.CurrRunningPerfID(i), running[i]) << i;
        EXPECT_EQ(timing.IdleTime(i), idle[i]) << i;
    }
    EXPECT_EQ(timing.FirstStateByPerfID(b), 1);
    EXPECT_EQ(timing.LastStateByPerfID(b), 2);
    EXPECT_EQ(timing.NextStateByPerfID(0), 3);
    EXPECT_EQ(timing.PerfIDStateCount(a), 2);
}

// B is still open when A exits. The error is keyed by state index 2 and carries the time 1234.5,
// and one error gives a critical box.
TEST_F(TimingDataTest, InvalidFallingEdge) {
    const std::int32_t a = AddPerfID("A", 0x10);
    AddPerfID("B", 0x20);
    Trace({{0x10, 0}, {0x20, 1}, {Exit(0x10), 1234.5}});
    const cErrorLog& log = timing.ErrorLog();
    ASSERT_EQ(log.NumberOfEntries(), 1);
    EXPECT_EQ(log.Message(0), "Invalid Falling Edge Found, Expected A Found PerfID B At Time 1234.5");
    EXPECT_EQ(log.TypeOfError(0), ErrorType::Error);
    EXPECT_EQ(log.Key(0), 2);
    EXPECT_EQ(timing.CurrRunningPerfID(2), a);  // B was popped, A is on top
    EXPECT_FALSE(timing.IdleTime(2));
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Text, "WARNING: 1 Errors" + kSummaryEnd);
    EXPECT_EQ(desktop.Boxes[0].Title, "Timing Data Error");
    EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(desktop.BusyDepth, 0);
}

// An exit with nothing open is not an error: it runs A and counts as idle.
TEST_F(TimingDataTest, FallingEdgeOnAnEmptyStack) {
    const std::int32_t a = AddPerfID("A", 0x10);
    Trace({{Exit(0x10), 3}});
    EXPECT_TRUE(desktop.Boxes.empty());
    EXPECT_TRUE(timing.IdleTime(0));
    EXPECT_EQ(timing.CurrRunningPerfID(0), a);
}

// Two entries of A in a row are an error if A counts for CPU and a warning if not. Either way the
// entry is keyed by the second state, index 1.
TEST_F(TimingDataTest, DuplicateEdges) {
    struct Case {
        bool CalcCpu;
        std::int32_t Type;
        const char* Summary;
    };
    for (const Case& c : {Case{true, ErrorType::Error, "WARNING: 1 Errors"},
                          Case{false, ErrorType::Warning, "WARNING: 1 Warnings"}}) {
        table.Reset();
        AddPerfID("A", 0x10, c.CalcCpu);
        desktop.Boxes.clear();
        Trace({{0x10, 2000}, {0x10, 2001}, {Exit(0x10), 2002}});
        const cErrorLog& log = timing.ErrorLog();
        ASSERT_EQ(log.NumberOfEntries(), 1);
        EXPECT_EQ(log.Message(0), "Duplicate Edge Found For PerfID A At Time 2001");
        EXPECT_EQ(log.TypeOfError(0), c.Type);
        EXPECT_EQ(log.Key(0), 1);
        EXPECT_EQ(Summary(), c.Summary + kSummaryEnd);
    }
}

// Value 255 matches nothing, so it is a warning and state 1 stays out of every chain. State 0's
// links jump straight to 2.
TEST_F(TimingDataTest, UnmatchedValueIsAWarningOutsideEveryChain) {
    const std::int32_t a = AddPerfID("A", 0x10);
    Trace({{0x10, 0}, {255, 0.5}, {Exit(0x10), 2}});
    const cErrorLog& log = timing.ErrorLog();
    ASSERT_EQ(log.NumberOfEntries(), 1);
    EXPECT_EQ(log.Message(0), "No Matching PerfID Found For Data 0x000000FF At Time 0.5");
    EXPECT_EQ(log.TypeOfError(0), ErrorType::Warning);
    EXPECT_EQ(log.Key(0), 1);
    EXPECT_FALSE(timing.IsValid(1));
    EXPECT_EQ(timing.NextStateByValid(0), 2);
    EXPECT_EQ(timing.NextStateByPerfID(0), 2);
    EXPECT_EQ(timing.NextStateByExecThread(0), 2);
    EXPECT_EQ(timing.ValidStateCount(), 2);
    EXPECT_EQ(timing.PerfIDStateCount(a), 2);
    EXPECT_EQ(Summary(), "WARNING: 1 Warnings" + kSummaryEnd);
}

// Values 1 and 2 match nothing, giving two warnings, and A's exit with B open is one error. The
// summary names warnings before errors.
TEST_F(TimingDataTest, SummaryWithWarningsAndErrors) {
    AddPerfID("A", 0x10);
    AddPerfID("B", 0x20);
    Trace({{1, 0}, {0x10, 1}, {0x20, 2}, {Exit(0x10), 3}, {2, 4}});
    EXPECT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(Summary(), "WARNING: 2 Warnings And 1 Errors" + kSummaryEnd);
}

// With AutoHide off, Hidden stays hidden. Quiet and Hidden are valid and in their own chains, but
// only A's two states are on the execution thread, which links 0 straight to 5.
TEST_F(TimingDataTest, NonCpuAndHiddenPerfIDsStayOffTheExecutionThread) {
    table.SetAutoHide(false);
    const std::int32_t a = AddPerfID("A", 0x10);
    const std::int32_t quiet = AddPerfID("Quiet", 0x20, false);
    const std::int32_t hidden = AddPerfID("Hidden", 0x30);
    table.Hide(hidden);
    // The exits of Quiet and Hidden come while A is open: the stack never sees them.
    Trace({{0x10, 0}, {0x20, 1}, {0x30, 2}, {Exit(0x20), 3}, {Exit(0x30), 4}, {Exit(0x10), 5}});
    EXPECT_TRUE(desktop.Boxes.empty());
    EXPECT_EQ(timing.ValidStateCount(), 6);
    EXPECT_EQ(timing.PerfIDStateCount(quiet), 2);
    EXPECT_EQ(timing.PerfIDStateCount(hidden), 2);
    EXPECT_EQ(timing.ExecThreadStateCount(), 2);
    EXPECT_EQ(timing.NextStateByExecThread(0), 5);
    EXPECT_EQ(timing.CurrRunningPerfID(5), a);
    EXPECT_TRUE(table.IsHidden(hidden));
}

// Under AutoHide, Refresh shows A because it occurs, though it was hidden, and hides Absent. With
// AutoHide off the table's flags stand, and the hidden A leaves the execution chain empty.
TEST_F(TimingDataTest, AutoHideShowsOnlyWhatOccurs) {
    const std::int32_t a = AddPerfID("A", 0x10);
    const std::int32_t absent = AddPerfID("Absent", 0x20);
    table.Hide(a);
    Trace({{0x10, 0}, {Exit(0x10), 1}});
    EXPECT_FALSE(table.IsHidden(a));
    EXPECT_TRUE(table.IsHidden(absent));
    EXPECT_EQ(timing.ExecThreadStateCount(), 2);  // shown again before it was reached

    table.SetAutoHide(false);
    table.ShowAll();
    table.Hide(a);
    Trace({{0x10, 0}, {Exit(0x10), 1}});
    EXPECT_TRUE(table.IsHidden(a));
    EXPECT_FALSE(table.IsHidden(absent));
    EXPECT_EQ(timing.ExecThreadStateCount(), 0);
}

TEST_F(TimingDataTest, SixtyFiveNestedEntries) {
    // append, not "P" + ...: GCC 12 takes that for an overlapping copy (-Wrestrict).
    for (int p = 0; p < 64; ++p) AddPerfID(std::string("P").append(std::to_string(p)), 0x100 + p);
    std::vector<std::pair<std::int32_t, double>> states;
    for (int p = 0; p < 64; ++p) states.push_back({0x100 + p, p});
    states.push_back({0x100, 64});       // the 65th entry: not pushed
    states.push_back({Exit(0x100), 65});  // its exit meets P63 on top
    Trace(states);
    const cErrorLog& log = timing.ErrorLog();
    ASSERT_EQ(log.NumberOfEntries(), 2);
    EXPECT_EQ(log.Message(0), "Duplicate Edge Found For PerfID P0 At Time 64");
    EXPECT_EQ(log.Message(1), "Invalid Falling Edge Found, Expected P0 Found PerfID P63 At Time 65");
    // P0's second entry still reports P0 as running. It is not idle because the stack is not
    // empty.
    EXPECT_EQ(timing.CurrRunningPerfID(64), 0);
    EXPECT_FALSE(timing.IdleTime(64));
    EXPECT_EQ(timing.CurrRunningPerfID(65), 62);  // P63 was popped
}

// 64005 unmatched states: the log stores the first 64000 entries but counts all 64005 warnings,
// and the summary uses that count.
TEST_F(TimingDataTest, LogPast64000EntriesCountsAll) {
    AddPerfID("A", 0x10);
    timing.Clear();
    for (int i = 0; i < 64005; ++i) timing.Add(7, i, 0);
    timing.Refresh();
    const cErrorLog& log = timing.ErrorLog();
    EXPECT_EQ(log.NumberOfEntries(), 64000);
    EXPECT_EQ(log.WarningCount(), 64005);
    EXPECT_EQ(log.Message(63999), "No Matching PerfID Found For Data 0x00000007 At Time 63999");
    EXPECT_EQ(Summary(), "WARNING: 64005 Warnings" + kSummaryEnd);
}

// With AutoSetBitForExit off, exits are set by hand. Value 9 is A's exit and B's entry, and the
// lower PerfID, A, takes it as a falling edge. 11 is B's exit. C's entry equals its exit, and the
// entry match wins, so 12 is rising.
TEST_F(TimingDataTest, LowestPerfIDWinsAndTheEdgeIsTheEntryMatch) {
    table.SetAutoSetBitForExit(false);
    const std::int32_t a = AddPerfID("A", 5);
    table.SetExitID(a, 9);
    const std::int32_t b = AddPerfID("B", 9);  // B's entry is A's exit
    table.SetExitID(b, 11);
    const std::int32_t c = AddPerfID("C", 12);
    table.SetExitID(c, 12);  // entry = exit: always rising
    Trace({{9, 0}, {11, 1}, {12, 2}});
    EXPECT_EQ(timing.PerfID(0), a);
    EXPECT_EQ(timing.Edge(0), 0);
    EXPECT_EQ(timing.PerfID(1), b);
    EXPECT_EQ(timing.Edge(1), 0);
    EXPECT_EQ(timing.Edge(2), 1);
}

// At first 0x20 matches nothing, so only 2 states are valid. After B is added, a new Refresh
// validates all four, nests B in A and reports nothing.
TEST_F(TimingDataTest, RefreshAgainstAChangedTable) {
    const std::int32_t a = AddPerfID("A", 0x10);
    Trace({{0x10, 0}, {0x20, 1}, {Exit(0x20), 2}, {Exit(0x10), 3}});
    EXPECT_EQ(timing.ValidStateCount(), 2);
    const std::int32_t b = AddPerfID("B", 0x20);
    desktop.Boxes.clear();
    timing.Refresh();
    EXPECT_TRUE(desktop.Boxes.empty());
    EXPECT_EQ(timing.ValidStateCount(), 4);
    EXPECT_EQ(timing.PerfID(1), b);
    EXPECT_EQ(timing.CurrRunningPerfID(1), b);
    EXPECT_EQ(timing.CurrRunningPerfID(2), a);
}

// A state added after Refresh reads as not valid, with PerfID 0, until the next Refresh.
TEST_F(TimingDataTest, StatesAddedAfterRefreshReadAsNotValid) {
    AddPerfID("A", 0x10);
    Trace({{0x10, 0}});
    timing.Add(Exit(0x10), 1, 0);
    EXPECT_FALSE(timing.IsValid(1));
    EXPECT_EQ(timing.PerfID(1), 0);
    timing.Refresh();
    EXPECT_TRUE(timing.IsValid(1));
}

// A copy carries its own states and chains, so clearing the original leaves the copy intact. The
// copy still refers to the same PerfID table.
TEST_F(TimingDataTest, CopiesAreDeepAndKeepTheBinding) {
    const std::int32_t a = AddPerfID("A", 0x10);
    Trace({{0x10, 1}, {Exit(0x10), 2}});
    cTimingData copy = timing;
    timing.Clear();
    ASSERT_EQ(copy.NumberOfStates(), 2);
    EXPECT_EQ(copy.AllData()[1], Exit(0x10));
    EXPECT_EQ(copy.AllTimes()[0], 1);
    EXPECT_EQ(copy.NextStateByPerfID(0), 1);
    EXPECT_EQ(copy.FindTimeByPerfID(1.5, a), 1);
    EXPECT_EQ(&copy.PerfIDData(), &table);
    EXPECT_TRUE(timing.AllData().empty());
}

// Links span any distance, also across long runs of unmatched states, and
// read the same on every chain whether near or far.
TEST_F(TimingDataTest, LinksAcrossLongGaps) {
    const std::int32_t a = AddPerfID("A", 0x10);
    const std::int32_t c = AddPerfID("C", 0x30, false);  // valid, off the execution thread
    std::vector<std::pair<std::int32_t, double>> states;
    std::vector<std::int32_t> at;  // where A's states stand; C follows each
    // Each round places A's state, then C's, then unmatched 0x77 states up to gap states after
    // A's. Gaps around 65536 and 200000 make far links, while 2 leaves no gap at all.
    for (const std::int32_t gap : {2, 65534, 65535, 65536, 65537, 200000, 3}) {
        at.push_back(static_cast<std::int32_t>(states.size()));
        states.push_back({at.size() % 2 ? 0x10 : Exit(0x10), 0});
        states.push_back({at.size() % 2 ? 0x30 : Exit(0x30), 0});
        states.resize(static_cast<std::size_t>(at.back() + gap), {0x77, 0});
    }
    Trace(states);
    const std::int32_t n = timing.NumberOfStates();
    ASSERT_EQ(timing.PerfIDStateCount(a), static_cast<std::int32_t>(at.size()));
    for (std::size_t k = 0; k < at.size(); ++k) {
        const std::int32_t i = at[k];
        const std::int32_t next = k + 1 < at.size() ? at[k + 1] : n;
        const std::int32_t prev = k > 0 ? at[k - 1] : n;
        EXPECT_EQ(timing.NextStateByPerfID(i), next) << i;
        EXPECT_EQ(timing.PrevStateByPerfID(i), prev) << i;
        EXPECT_EQ(timing.NextStateByExecThread(i), next) << i;
        EXPECT_EQ(timing.PrevStateByExecThread(i), prev) << i;
        EXPECT_EQ(timing.NextStateByValid(i), i + 1) << i;
        // The valid chain runs A, C, A, C, so A's previous valid state is the C right after the
        // previous A.
        EXPECT_EQ(timing.PrevStateByValid(i), k > 0 ? at[k - 1] + 1 : n) << i;
        EXPECT_EQ(timing.NextStateByValid(i + 1), next) << i;
        EXPECT_EQ(timing.NextStateByPerfID(i + 1), k + 1 < at.size() ? next + 1 : n) << i;
        EXPECT_EQ(timing.PerfID(i + 1), c);
        // A state off a chain reads 0 for that chain's links, not the count.
        EXPECT_EQ(timing.NextStateByExecThread(i + 1), 0) << "off the chain";
        if (next - i > 2) {
            EXPECT_EQ(timing.NextStateByValid(i + 2), 0) << "unmatched";
        }
    }
}

// Chains and validity on generated traces, against the table's own lookup.
TEST_F(TimingDataTest, ChainsOfGeneratedTraces) {
    // Four traces of 3000 states with 2% faults; odd seeds add backward times, and seed 3 shares a
    // value between PerfIDs 2 and 5. The expected chains come from FindPerfID and IsEntry in state
    // order.
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        TraceSpec spec;
        spec.States = 3000;
        spec.PerfIDs = 12;
        spec.Seed = seed;
        spec.FaultRate = 0.02;
        spec.BackwardsRate = seed % 2 ? 0.05 : 0;
        TraceGenerator::FillTable(table, spec.PerfIDs);
        if (seed == 3) table.SetExitID(2, table.EntryID(5));  // a value shared by two PerfIDs
        TraceGenerator::AddTo(timing, TraceGenerator::Generate(spec));
        timing.Refresh();
        const std::int32_t n = timing.NumberOfStates();
        std::vector<std::int32_t> valid, exec;
        std::vector<std::vector<std::int32_t>> byPerfID(65);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t p = table.FindPerfID(timing.data(i));
            ASSERT_EQ(timing.IsValid(i), p < table.NumberOfPerfIDs()) << i;
            if (!timing.IsValid(i)) continue;
            ASSERT_EQ(timing.PerfID(i), p);
            ASSERT_EQ(timing.Edge(i), table.IsEntry(p, timing.data(i)) ? 1 : 0);
            valid.push_back(i);
            byPerfID[p].push_back(i);
            if (table.CalcCpu(p) && !table.IsHidden(p)) exec.push_back(i);
        }
        // count is never decreased and only stops the walk of an empty chain, whose First may hold
        // an old value. A non-empty chain must end on the link n.
        const auto walk = [n](std::int32_t first, std::int32_t count, auto next) {
            std::vector<std::int32_t> chain;
            for (std::int32_t i = first; count > 0 && i != n; i = next(i)) chain.push_back(i);
            return chain;
        };
        EXPECT_EQ(walk(timing.FirstStateByValid(), timing.ValidStateCount(),
                       [&](std::int32_t i) { return timing.NextStateByValid(i); }),
                  valid);
        EXPECT_EQ(walk(timing.FirstStateByExecThread(), timing.ExecThreadStateCount(),
                       [&](std::int32_t i) { return timing.NextStateByExecThread(i); }),
                  exec);
        for (std::int32_t p = 0; p < spec.PerfIDs; ++p) {
            EXPECT_EQ(walk(timing.FirstStateByPerfID(p), timing.PerfIDStateCount(p),
                           [&](std::int32_t i) { return timing.NextStateByPerfID(i); }),
                      byPerfID[p]);
            for (std::size_t k = 1; k < byPerfID[p].size(); ++k)
                ASSERT_EQ(timing.PrevStateByPerfID(byPerfID[p][k]), byPerfID[p][k - 1]);
        }
        EXPECT_EQ(timing.ValidStateCount(), static_cast<std::int32_t>(valid.size()));
        // With 2% faults, each trace must show both errors and warnings.
        EXPECT_GT(timing.ErrorLog().ErrorCount(), 0);
        EXPECT_GT(timing.ErrorLog().WarningCount(), 0);
    }
}

// The running fields read many at a time are those read one by one; a state
// added since the last Refresh reads as not validated, one outside the
// trace is a subscript error.
TEST_F(TimingDataTest, RunningFieldsOfManyStates) {
    // RunningOf fills the running PerfID and idle flag for a list of states in list order. State
    // 4, added after Refresh, gets 0 and false over the 0xEE and true set before the call. A state
    // past the trace throws.
    AddPerfID("A", 0x10);
    AddPerfID("B", 0x20);
    Trace({{0x10, 0}, {0x20, 1}, {Exit(0x20), 2}, {Exit(0x10), 3}});
    timing.Add(0x20, 4, 0);
    const std::vector<std::int32_t> states{3, 0, 1, 4};
    // 0xEE and the mixed idle values make any entry left unwritten show up.
    std::vector<std::uint8_t> running(states.size(), 0xEE);
    bool idle[4] = {false, false, true, true};
    timing.RunningOf(states, running.data(), idle);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(running[k], timing.CurrRunningPerfID(states[k])) << k;
        EXPECT_EQ(idle[k], timing.IdleTime(states[k])) << k;
    }
    EXPECT_EQ(running[3], 0);
    EXPECT_FALSE(idle[3]);
    const std::vector<std::int32_t> outside{0, 5};
    EXPECT_THROW(timing.RunningOf(outside, running.data(), idle), SubscriptError);
}

}  // namespace
