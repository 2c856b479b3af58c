/*
 * Tests the time and state searches of cTimingData (FindTime, FindTimeByPerfID,
 * FindTimeByExecThread and FindState) and the edge and running-PerfID lookups around a state. Each
 * test registers PerfIDs through the fixture, builds a trace and then queries it. A search that
 * finds nothing returns the number of states. The execution-thread search reads the PerfID table
 * as it stands when it is called, so hiding a PerfID or turning its CPU flag on after Refresh
 * changes its answer. The last test compares every search with ScanFrom, a plain binary search
 * followed by a forward scan over the public accessors, on generated traces with faults and
 * out-of-order times.
 */
#include "TimingFixture.h"

#include "model/Module1.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class TimingQueryTest : public TimingFixture {};

// With no states every search gives 0, which is the state count. This holds for a negative time
// and for FindState with edge 2 (any edge) too.
TEST_F(TimingQueryTest, EmptyTrace) {
    AddPerfID("A", 0x10);
    timing.Clear();
    timing.Refresh();
    EXPECT_EQ(timing.StartTime(), 0);
    EXPECT_EQ(timing.EndTime(), 0);
    EXPECT_EQ(timing.TotalTime(), 0);
    EXPECT_EQ(timing.FindTime(0), 0);
    EXPECT_EQ(timing.FindTimeByPerfID(0, 0), 0);
    EXPECT_EQ(timing.FindTimeByExecThread(-5), 0);
    EXPECT_EQ(timing.FindState(0, 0, 0, 2), 0);
}

// Clear drops the validation, and the one state added afterwards is not valid until the next
// Refresh. Each search therefore finds nothing and returns the count, 1.
TEST_F(TimingQueryTest, AClearedTraceFindsNothingBeforeItsRefresh) {
    AddPerfID("A", 0x10);
    Trace({{0x10, 0}, {Exit(0x10), 1}, {0x10, 2}});
    timing.Clear();
    timing.Add(0x10, 5, 0);
    EXPECT_EQ(timing.FindTime(0), 1);
    EXPECT_EQ(timing.FindTimeByPerfID(0, 0), 1);
    EXPECT_EQ(timing.FindTimeByExecThread(0), 1);
    EXPECT_EQ(timing.FindState(0, 0, 0, 2), 1);
}

// States added after a Refresh read as not valid; the searches must not look
// at validation data those states do not have yet (enough of them that such
// a read would leave the memory of the one validated state far behind).
TEST_F(TimingQueryTest, StatesAddedAfterARefreshAreNotSearched) {
    AddPerfID("A", 0x10);
    Trace({{0x10, 10}});
    // Format 0 gives every added state the absolute time 1, so times run 10 and then 1 three
    // million times. For time 5 each search must answer with the count, 3000001.
    for (int i = 0; i < 3000000; ++i) timing.Add(0x10, 1, 0);
    const std::int32_t none = timing.NumberOfStates();
    EXPECT_EQ(timing.FindTime(5), none);
    EXPECT_EQ(timing.FindTimeByExecThread(5), none);
    EXPECT_EQ(timing.FindTimeByPerfID(5, 0), none);
    EXPECT_FALSE(timing.IsValid(none - 1));
}

// Times are 10, 20, 20, 30, and FindTime gives the first state whose time is at least the one
// asked for. So 20 finds state 1, not 2, and 15 also finds 1. 31 lies past the end and gives the
// count 4, and a huge negative time gives 0.
TEST_F(TimingQueryTest, FindTimeAmongEqualTimes) {
    AddPerfID("A", 0x10);
    Trace({{0x10, 10}, {Exit(0x10), 20}, {0x10, 20}, {Exit(0x10), 30}});
    struct Case {
        double Time;
        std::int32_t Found;
    };
    for (const Case& c : {Case{20, 1}, Case{5, 0}, Case{10, 0}, Case{15, 1}, Case{30, 3},
                          Case{31, 4}, Case{-1e300, 0}})
        EXPECT_EQ(timing.FindTime(c.Time), c.Found) << c.Time;
}

// States 1 and 3 match no PerfID, so the search moves past them. For 15 it first reaches state 1
// at time 20 and gives state 2 instead. For 35 only the invalid state 3 follows, so it gives the
// count, 4.
TEST_F(TimingQueryTest, FindTimeSkipsInvalidStates) {
    AddPerfID("A", 0x10);
    Trace({{0x10, 10}, {99, 20}, {Exit(0x10), 30}, {98, 40}});
    EXPECT_EQ(timing.FindTime(15), 2);
    EXPECT_EQ(timing.FindTime(35), 4);  // after the last valid state
    EXPECT_EQ(timing.FindTime(30), 2);
}

TEST_F(TimingQueryTest, FindTimeByPerfIDAndExecThread) {
    const std::int32_t a = AddPerfID("A", 0x10);
    const std::int32_t b = AddPerfID("B", 0x20);
    const std::int32_t quiet = AddPerfID("Quiet", 0x30, false);
    const std::int32_t unused = AddPerfID("Unused", 0x40);
    // States 0 to 5: A enters at 0, Quiet at 5 and B at 10, and they close in reverse order at 20,
    // 25 and 30. A search for time 1 on A skips A's entry at 0 and finds its exit, state 5.
    Trace({{0x10, 0}, {0x30, 5}, {0x20, 10}, {Exit(0x20), 20}, {Exit(0x30), 25}, {Exit(0x10), 30}});
    EXPECT_EQ(timing.FindTimeByPerfID(1, a), 5);
    EXPECT_EQ(timing.FindTimeByPerfID(1, b), 2);
    EXPECT_EQ(timing.FindTimeByPerfID(21, b), 6);  // after B's last state
    EXPECT_EQ(timing.FindTimeByPerfID(0, unused), 6);
    // 64 is still a legal PerfID index with no states, so the search finds nothing (6) rather than
    // throwing.
    EXPECT_EQ(timing.FindTimeByPerfID(0, 64), 6);
    EXPECT_EQ(timing.FindTimeByPerfID(21, quiet), 4);
    EXPECT_EQ(timing.FindTimeByExecThread(1), 2);
    EXPECT_EQ(timing.FindTimeByExecThread(21), 5);

    // Hidden after the last validation: still in the chain, skipped by the search.
    table.SetAutoHide(false);
    table.Hide(b);
    // Hiding B leaves the four-state chain that Refresh built (A's two states and B's two)
    // untouched.
    EXPECT_EQ(timing.ExecThreadStateCount(), 4);
    EXPECT_EQ(timing.FindTimeByExecThread(1), 5);
    // Quiet is not in the execution chain of the last Refresh. Once it counts for CPU, though, its
    // entry at time 5, state 1, is the answer, because the search checks the table at query time.
    table.SetCalcCpu(quiet, true);
    EXPECT_EQ(timing.FindTimeByExecThread(1), 1);
}

TEST_F(TimingQueryTest, SearchesReachAcrossLongRunsOfOtherStates) {
    AddPerfID("A", 0x10);
    const std::int32_t quiet = AddPerfID("Quiet", 0x20, false);
    std::vector<std::pair<std::int32_t, double>> states{{0x10, 0}};
    // Odd i gives value 7, which matches nothing. Even i alternates Quiet's entry (i = 2, 6, ...)
    // and exit (i = 4, 8, ...), each at time i. A has only states 0 and 501.
    for (int i = 1; i <= 500; ++i) states.push_back({i % 2 ? 7 : (i % 4 ? 0x20 : Exit(0x20)), double(i)});
    states.push_back({Exit(0x10), 501});
    Trace(states);
    EXPECT_EQ(timing.FindTime(0.5), 2);  // Quiet's first state
    EXPECT_EQ(timing.FindTimeByExecThread(0.5), 501);
    EXPECT_EQ(timing.FindTimeByPerfID(0.5, 0), 501);
    EXPECT_EQ(timing.FindTimeByPerfID(0.5, quiet), 2);
    table.SetCalcCpu(quiet, true);
    EXPECT_EQ(timing.FindTimeByExecThread(0.5), 2);

    // Only A's two states at 0 and 501 are valid here, with 500 unmatched states between them. Any
    // time inside that range reaches state 501.
    std::vector<std::pair<std::int32_t, double>> invalid{{0x10, 0}};
    for (int i = 1; i <= 500; ++i) invalid.push_back({7, double(i)});
    invalid.push_back({Exit(0x10), 501});
    Trace(invalid);
    EXPECT_EQ(timing.FindTime(0.5), 501);
    EXPECT_EQ(timing.FindTime(250), 501);
}

// States: A rises at 0, B rises at 1 and falls at 2, A falls at 3 and rises at 4. FindState checks
// Start itself first, then walks forward for direction 0 and backward for 1, -1 and 7 alike. It
// returns the first valid state of the PerfID whose edge matches, with edge 2 matching both. A
// start outside the trace, edge 3 or a PerfID with no states gives the count, 5.
TEST_F(TimingQueryTest, FindState) {
    const std::int32_t a = AddPerfID("A", 0x10);
    const std::int32_t b = AddPerfID("B", 0x20);
    Trace({{0x10, 0}, {0x20, 1}, {Exit(0x20), 2}, {Exit(0x10), 3}, {0x10, 4}});
    const std::int32_t n = 5;
    struct Case {
        std::int32_t Start, Direction, PerfID, Edge, Found;
    };
    // For example, {1, 0, a, 2, 3} skips B's states 1 and 2 and takes A's falling edge at 3 as any
    // edge. {4, 7, a, 1, 4} shows that the start itself can be the answer.
    const Case cases[] = {
        {-1, 0, a, 2, n},  {n, 1, a, 2, n},    {0, 0, a, 1, 0},    {0, 0, a, 0, 3},
        {1, 0, a, 1, 4},   {1, 0, a, 2, 3},    {4, 1, a, 0, 3},    {4, 7, a, 1, 4},
        {2, -1, a, 1, 0},  {2, 1, b, 0, 2},    {2, 1, b, 1, 1},    {0, 1, b, 2, n},
        {0, 0, b, 3, n},   {0, 0, 64, 2, n},   {0, 0, -1, 2, n},   {0, 0, 99, 2, n},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timing.FindState(c.Start, c.Direction, c.PerfID, c.Edge), c.Found)
            << c.Start << " " << c.Direction << " " << c.PerfID << " " << c.Edge;
}

// PrevEdge reads the edge of the PerfID's previous state, and NextEdge that of its next state. At
// either end of the PerfID's states they give the opposite of the state's own edge. So PrevEdge(2)
// is 1 from A's rise at 0, and NextEdge(2) is 1 because A falls last at 2.
TEST_F(TimingQueryTest, EdgesAroundAState) {
    const std::int32_t a = AddPerfID("A", 0x10);
    const std::int32_t b = AddPerfID("B", 0x20);
    Trace({{0x10, 0}, {Exit(0x20), 1}, {Exit(0x10), 2}, {0x20, 3}});
    EXPECT_EQ(timing.PrevEdge(0), 0);  // first state rising: low before it
    EXPECT_EQ(timing.PrevEdge(1), 1);  // first state falling: high before it
    EXPECT_EQ(timing.PrevEdge(2), 1);
    EXPECT_EQ(timing.NextEdge(0), 0);
    EXPECT_EQ(timing.NextEdge(2), 1);  // last state falling
    EXPECT_EQ(timing.NextEdge(3), 0);  // last state rising
    EXPECT_EQ(timing.LastRunningPerfID(0), a);
    EXPECT_EQ(timing.LastRunningPerfID(1), a);
    EXPECT_EQ(timing.LastRunningPerfID(3), a);  // A ran until its exit at 2
    EXPECT_EQ(timing.CurrRunningPerfID(1), b);  // the stack emptied on the wrong exit
    // A's exit at state 2 finds the stack already empty, so it reports A itself.
    EXPECT_EQ(timing.CurrRunningPerfID(2), a);
}

// The searches as a plain forward scan does them, through the public
// accessors: a binary search that assumes times in order, then a scan.
std::int32_t ScanFrom(const cTimingData& t, double time, std::int32_t count, std::int32_t last,
                      const std::function<bool(std::int32_t)>& accept) {
    // n is also the not-found answer, as in the searches under test.
    const std::int32_t n = t.NumberOfStates();
    // An empty chain, or a time later than the chain's last state, gives n without searching.
    if (count < 1 || t.Time(last) < time) return n;
    std::int32_t lo = 0, hi = n - 1;
    std::int32_t mid = RoundUp(hi / 2.0);
    // The binary search assumes times rise. On traces with backward steps it still stops
    // somewhere, and the searches under test must stop at the same place.
    while (lo < hi && !(t.Time(mid) >= time && t.Time(mid - 1) < time)) {
        // Time(mid - 1) also reaches time here, or the loop would have stopped, so the answer lies
        // at mid - 1 or before.
        if (t.Time(mid) >= time)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = RoundUp((lo + hi) / 2.0);
    }
    // The answer is the first state from the stopping point that accept takes; states before it
    // are never looked at again.
    for (std::int32_t i = mid; i < n; ++i)
        if (accept(i)) return i;
    return n;
}

// Six generated traces of 1 + seed * 397 mod 2500 states (398, 795, 1192, 1589, 1986 and 2383),
// with nine PerfIDs, 5% faults and backward times in the first three. Each of 300 rounds picks a
// time and a PerfID. It compares the three time searches with ScanFrom and FindState with a direct
// walk.
TEST_F(TimingQueryTest, SearchesMatchAScanOnRandomTraces) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        TraceSpec spec;
        spec.States = 1 + static_cast<std::int32_t>(seed * 397 % 2500);
        spec.PerfIDs = 9;
        spec.Seed = seed;
        spec.FaultRate = 0.05;
        spec.RareShare = 0.01;
        spec.BackwardsRate = seed <= 3 ? 0.1 : 0;  // out-of-order times in half of them
        TraceGenerator::FillTable(table, spec.PerfIDs);
        TraceGenerator::AddTo(timing, TraceGenerator::Generate(spec));
        timing.Refresh();
        table.SetAutoHide(false);
        table.Hide(1);  // the searches read the table as it stands now
        const cTimingData& t = timing;
        std::mt19937_64 random(seed);
        // Times reach 10 beyond each end, so some fall before the first state and some after the
        // last.
        std::uniform_real_distribution<double> timeIn(t.StartTime() - 10, t.EndTime() + 10);
        for (int k = 0; k < 300; ++k) {
            // Every tenth round uses the exact time of a random state, which lands on ties and on
            // the states themselves.
            const double time = k % 10 == 0 ? t.Time(static_cast<std::int32_t>(random() % t.NumberOfStates()))
                                             : timeIn(random);
            ASSERT_EQ(t.FindTime(time), ScanFrom(t, time, t.ValidStateCount(), t.LastStateByValid(),
                                                 [&](std::int32_t i) { return t.IsValid(i); }))
                << time;
            const std::int32_t p = static_cast<std::int32_t>(random() % spec.PerfIDs);
            ASSERT_EQ(t.FindTimeByPerfID(time, p),
                      ScanFrom(t, time, t.PerfIDStateCount(p), t.LastStateByPerfID(p),
                               [&](std::int32_t i) { return t.IsValid(i) && t.PerfID(i) == p; }))
                << time << " " << p;
            ASSERT_EQ(t.FindTimeByExecThread(time),
                      ScanFrom(t, time, t.ExecThreadStateCount(), t.LastStateByExecThread(),
                               [&](std::int32_t i) {
                                   // Hiding PerfID 1 after Refresh leaves its states in the
                                   // execution chain, so this accept must skip them just as the
                                   // search does.
                                   return t.IsValid(i) && table.CalcCpu(t.PerfID(i)) &&
                                          !table.IsHidden(t.PerfID(i));
                               }))
                << time;
            // start runs from -1 up to the count inclusive, so both starts outside the trace are
            // tried.
            const std::int32_t start = static_cast<std::int32_t>(random() % (t.NumberOfStates() + 2)) - 1;
            const std::int32_t direction = static_cast<std::int32_t>(random() % 2);
            const std::int32_t edge = static_cast<std::int32_t>(random() % 3);
            // The direct walk goes forward for direction 0 and backward otherwise. It stops at the
            // first valid state of p whose edge matches, with any edge for 2, and gives the count
            // when there is none.
            std::int32_t expected = t.NumberOfStates();
            for (std::int32_t i = start; i >= 0 && i < t.NumberOfStates(); i += direction == 0 ? 1 : -1)
                if (t.IsValid(i) && t.PerfID(i) == p && (edge == 2 || t.Edge(i) == edge)) {
                    expected = i;
                    break;
                }
            ASSERT_EQ(t.FindState(start, direction, p, edge), expected);
        }
    }
}

}  // namespace
