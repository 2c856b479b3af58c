/*
 * Tests for cStatistics, which pairs each state of a start PerfID and edge with the next state
 * after it of an end PerfID and edge in a validated cTimingData trace. It reports the count,
 * minimum, maximum, average as text, total and sample standard deviation of the durations, and the
 * rising and falling edge counts of the start PerfID. CalculateStatistics walks the whole trace,
 * and CalculateStatisticsM2M walks only the states from StartTime up to but not including EndTime.
 * Hand-built traces fix each rule, and seeded random and generated traces compare every result
 * with a brute-force reference.
 */
#include "model/cStatistics.h"

#include "AnalysisReference.h"
#include "AnalysisTrace.h"
#include "model/Errors.h"
#include "model/NumberFormat.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace {

// Slot indexes of the three PerfIDs in the fixture table.
constexpr int A = 0, B = 1, C = 2;
// Edge codes as the calculations take them; AnyEdge matches no state in either role.
constexpr std::int32_t Falling = 0, Rising = 1, AnyEdge = 2;

// A runs for 1, 2 and 3 us starting at 0, 10 and 20; B runs twice; C never
// occurs. State indexes in brackets.
//   [0] A+ 0   [1] A- 1   [2] B+ 5   [3] B- 6   [4] A+ 10  [5] A- 12
//   [6] ?  15  [7] A+ 20  [8] A- 23  [9] B+ 25  [10] B- 27
struct ThreeRuns : AnalysisTrace {
    ThreeRuns() {
        // Unknown adds a state that is an edge of no PerfID, so it pairs with nothing.
        Rise(A, 0).Fall(A, 1).Rise(B, 5).Fall(B, 6).Rise(A, 10).Fall(A, 12).Unknown(15);
        // Refresh validates the states, and only validated states take part in a calculation.
        Rise(A, 20).Fall(A, 23).Rise(B, 25).Fall(B, 27).Refresh();
    }
};

// A generated trace with one state in a hundred a fault.
TraceSpec Faulty(std::int32_t States, std::int32_t PerfIDs, double Backwards) {
    TraceSpec shape;
    shape.States = States;
    shape.PerfIDs = PerfIDs;
    shape.FaultRate = 0.01;
    shape.BackwardsRate = Backwards;
    return shape;
}

// The fixture's table and trace replaced by the shape's, validated.
const cTimingData& Generated(AnalysisTrace& Fixture, const TraceSpec& Shape) {
    TraceGenerator::FillTable(Fixture.Table, Shape.PerfIDs);
    TraceGenerator::AddTo(Fixture.Trace, TraceGenerator::Generate(Shape));
    return Fixture.Refresh();
}

// Every statistic of a calculation that found no pair; AveTime is text, so it reads "0", and
// StatData has no rows.
void ExpectNoPairs(const cStatistics& statistics) {
    EXPECT_EQ(statistics.TotalCount(), 0);
    EXPECT_EQ(statistics.MinTime(), 0);
    EXPECT_EQ(statistics.MaxTime(), 0);
    EXPECT_EQ(statistics.AveTime(), "0");
    EXPECT_EQ(statistics.TotalTime(), 0);
    EXPECT_EQ(statistics.StandardDeviation(), 0);
    EXPECT_EQ(statistics.StatData().Rows(), 0);
}

}  // namespace

TEST(Statistics, ReadsZeroBeforeTheFirstCalculation) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    // Construction alone leaves every result at zero.
    ExpectNoPairs(statistics);
    EXPECT_EQ(statistics.RisingEdgeCount(), 0);
    EXPECT_EQ(statistics.FallingEdgeCount(), 0);
}

TEST(Statistics, WidthGivesMinimumMaximumAverageAndSampleDeviation) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    // A+ 0 to A- 1, A+ 10 to A- 12 and A+ 20 to A- 23 give durations 1, 2 and 3.
    statistics.CalculateStatistics(A, Rising, A, Falling);

    // The total of 6 over 3 pairs gives a mean of 2, and the sample deviation is sqrt((1 + 0 + 1)
    // / 2) = 1.
    EXPECT_EQ(statistics.TotalCount(), 3);
    EXPECT_EQ(statistics.MinTime(), 1);
    EXPECT_EQ(statistics.MaxTime(), 3);
    EXPECT_EQ(statistics.AveTime(), "2");
    EXPECT_EQ(statistics.TotalTime(), 6);
    EXPECT_DOUBLE_EQ(statistics.StandardDeviation(), 1);  // sample deviation, not 0.816
    EXPECT_EQ(statistics.RisingEdgeCount(), 3);
    EXPECT_EQ(statistics.FallingEdgeCount(), 3);

    // Each row holds the start state's time, then the duration.
    const PointTable data = statistics.StatData();
    ASSERT_EQ(data.Rows(), 3);
    const double expected[3][2] = {{0, 1}, {10, 2}, {20, 3}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(data.Value(row, 0), expected[row][0]) << row;
        EXPECT_EQ(data.Value(row, 1), expected[row][1]) << row;
    }
}

TEST(Statistics, IntervalLeavesTheLastRisingEdgeWithoutPartner) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    // Pairs A+ 0 to A+ 10 and A+ 10 to A+ 20; a start never pairs with itself, so A+ 20 finds no
    // partner.
    statistics.CalculateStatistics(A, Rising, A, Rising);

    EXPECT_EQ(statistics.TotalCount(), 2);
    EXPECT_EQ(statistics.MinTime(), 10);
    EXPECT_EQ(statistics.MaxTime(), 10);
    EXPECT_EQ(statistics.AveTime(), "10");
    EXPECT_EQ(statistics.StandardDeviation(), 0);
    // The edge counts are those of the start PerfID's states, paired or not.
    EXPECT_EQ(statistics.RisingEdgeCount(), 3);
    EXPECT_EQ(statistics.FallingEdgeCount(), 3);
}

TEST(Statistics, PairsOfDifferentPerfIDsMayShareOneEnd) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    // A+ 0 -> B- 6; A+ 10 and A+ 20 -> B- 27.
    statistics.CalculateStatistics(A, Rising, B, Falling);
    const PointTable data = statistics.StatData();
    ASSERT_EQ(statistics.TotalCount(), 3);
    EXPECT_EQ(data.Value(0, 1), 6);
    EXPECT_EQ(data.Value(1, 1), 17);
    EXPECT_EQ(data.Value(2, 1), 7);
    EXPECT_EQ(statistics.RisingEdgeCount(), 3);
    EXPECT_EQ(statistics.FallingEdgeCount(), 3);

    // B- 6 -> A- 12 and B- 27 -> nothing; the falling edges of A start nothing.
    statistics.CalculateStatistics(B, Falling, A, Falling);
    ASSERT_EQ(statistics.TotalCount(), 1);
    EXPECT_EQ(statistics.StatData().Value(0, 0), 6);
    EXPECT_EQ(statistics.StatData().Value(0, 1), 6);
    // Start PerfID B has two edges of each kind; the states of A are not counted.
    EXPECT_EQ(statistics.RisingEdgeCount(), 2);
    EXPECT_EQ(statistics.FallingEdgeCount(), 2);
}

TEST(Statistics, PerfIDWithoutStatesGivesZeroEverywhere) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);  // results to replace
    // A second calculation replaces every result of the first.
    statistics.CalculateStatistics(C, Rising, C, Falling);
    ExpectNoPairs(statistics);
    EXPECT_EQ(statistics.RisingEdgeCount(), 0);
    EXPECT_EQ(statistics.FallingEdgeCount(), 0);
}

TEST(Statistics, AnyEdgeMatchesNoStateButTheEdgesAreCounted) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    for (const auto& [edge1, edge2] : {std::pair{AnyEdge, Falling}, std::pair{Rising, AnyEdge}}) {
        // AnyEdge in either role pairs nothing, but the start PerfID's edges are still counted.
        statistics.CalculateStatistics(A, edge1, A, edge2);
        ExpectNoPairs(statistics);
        EXPECT_EQ(statistics.RisingEdgeCount(), 3);
        EXPECT_EQ(statistics.FallingEdgeCount(), 3);
    }
}

TEST(Statistics, TwoRisingEdgesPairWithOneFallingEdge) {
    AnalysisTrace fixture;
    // Both rising edges find the same falling edge at 10, giving durations 10 and 6.
    fixture.Rise(A, 0).Rise(A, 4).Fall(A, 10).Refresh();
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ASSERT_EQ(statistics.TotalCount(), 2);
    EXPECT_EQ(statistics.StatData().Value(0, 1), 10);
    EXPECT_EQ(statistics.StatData().Value(1, 1), 6);
}

TEST(Statistics, RisingEdgeWithoutFallingEdgeIsCountedButNotPaired) {
    AnalysisTrace fixture;
    // A+ 20 has no later falling edge, so it only adds to RisingEdgeCount.
    fixture.Rise(A, 0).Fall(A, 5).Rise(A, 20).Refresh();
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    EXPECT_EQ(statistics.TotalCount(), 1);
    EXPECT_EQ(statistics.MinTime(), 5);
    EXPECT_EQ(statistics.MaxTime(), 5);
    EXPECT_EQ(statistics.AveTime(), "5");
    EXPECT_EQ(statistics.TotalTime(), 5);
    EXPECT_EQ(statistics.StandardDeviation(), 0);
    EXPECT_EQ(statistics.RisingEdgeCount(), 2);
    EXPECT_EQ(statistics.FallingEdgeCount(), 1);
}

TEST(Statistics, PairsOfDurationZeroAreCounted) {
    AnalysisTrace fixture;
    // A falling edge at the same time as its start still pairs, with duration 0.
    fixture.Rise(A, 5).Fall(A, 5).Rise(A, 7).Fall(A, 7).Refresh();
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    EXPECT_EQ(statistics.TotalCount(), 2);
    EXPECT_EQ(statistics.TotalTime(), 0);
    EXPECT_EQ(statistics.MinTime(), 0);
    EXPECT_EQ(statistics.MaxTime(), 0);
    EXPECT_EQ(statistics.AveTime(), "0");
}

TEST(Statistics, AverageIsTextWithTheUserDecimalSeparator) {
    AnalysisTrace fixture;
    fixture.Rise(A, 0).Fall(A, 2).Rise(A, 10).Fall(A, 13).Refresh();
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    EXPECT_EQ(statistics.AveTime(), "2.5");
    // AveTime formats the mean on each read, so a separator change made after the calculation
    // shows; the default is then restored for later tests.
    NumberFormat::SetDecimalSeparator(',');
    EXPECT_EQ(statistics.AveTime(), "2,5");
    NumberFormat::SetDecimalSeparator('.');
}

TEST(Statistics, BetweenTimesTakesStartsFromStartTimeAndStatesBeforeEndTime) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);

    // A+ 10 pairs with A- 12; A+ 20 ends at 23 = EndTime: counted, not paired.
    statistics.CalculateStatisticsM2M(10, 23, A, Rising, A, Falling);
    ASSERT_EQ(statistics.TotalCount(), 1);
    EXPECT_EQ(statistics.StatData().Value(0, 0), 10);
    EXPECT_EQ(statistics.StatData().Value(0, 1), 2);
    // The counted states are A+ 10, A- 12 and A+ 20; A- 23 lies at EndTime and falls outside.
    EXPECT_EQ(statistics.RisingEdgeCount(), 2);
    EXPECT_EQ(statistics.FallingEdgeCount(), 1);

    // An end after the last valid state limits nothing.
    statistics.CalculateStatisticsM2M(10, 1000, A, Rising, A, Falling);
    EXPECT_EQ(statistics.TotalCount(), 2);
    EXPECT_EQ(statistics.RisingEdgeCount(), 2);
    EXPECT_EQ(statistics.FallingEdgeCount(), 2);

    // A start between two states begins at the next one of the PerfID.
    statistics.CalculateStatisticsM2M(0.5, 1000, A, Rising, A, Falling);
    EXPECT_EQ(statistics.TotalCount(), 2);
    // A- 1 lies after 0.5, so three falling edges are counted, though only A+ 10 and A+ 20 start
    // pairs.
    EXPECT_EQ(statistics.FallingEdgeCount(), 3);

    // The whole range gives the whole-trace result.
    statistics.CalculateStatisticsM2M(0, 27.5, A, Rising, B, Falling);
    EXPECT_EQ(statistics.TotalCount(), 3);
    // 6 + 17 + 7 = 30, as for the whole trace, since B- 27 lies before 27.5.
    EXPECT_EQ(statistics.TotalTime(), 30);
}

TEST(Statistics, BetweenEqualTimesWalksNothing) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    for (double time : {0.0, 10.0, 12.0, 27.0}) {
        // StartTime equal to EndTime gives an empty range, even at a state's own time.
        statistics.CalculateStatisticsM2M(time, time, A, Rising, A, Falling);
        ExpectNoPairs(statistics);
        EXPECT_EQ(statistics.RisingEdgeCount(), 0) << time;
        EXPECT_EQ(statistics.FallingEdgeCount(), 0) << time;
    }
}

TEST(Statistics, EmptyTraceGivesZeroEverywhere) {
    AnalysisTrace fixture;
    cStatistics statistics(fixture.Trace);
    // Neither before nor after Refresh does the empty trace hold a validated state.
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ExpectNoPairs(statistics);
    fixture.Refresh();
    statistics.CalculateStatisticsM2M(0, 100, A, Rising, A, Falling);
    ExpectNoPairs(statistics);
    EXPECT_EQ(statistics.RisingEdgeCount(), 0);
}

TEST(Statistics, PerfIDOutsideTheTableSlotsIsASubscriptError) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    // Slots run 0..64, so 65 throws SubscriptError.
    EXPECT_THROW(statistics.CalculateStatistics(65, Rising, 65, Falling), SubscriptError);
    EXPECT_EQ(statistics.TotalCount(), 0);  // the reset happened first
    EXPECT_EQ(statistics.StatData().Rows(), 0);
    // -1 throws as well, and the between-times form checks the start PerfID the same way.
    EXPECT_THROW(statistics.CalculateStatistics(-1, Rising, A, Falling), SubscriptError);
    EXPECT_THROW(statistics.CalculateStatisticsM2M(0, 30, 65, Rising, A, Falling), SubscriptError);

    // An end PerfID that can never match only finds no pair.
    statistics.CalculateStatistics(A, Rising, 99, Falling);
    ExpectNoPairs(statistics);
    // The start PerfID A is still walked, so its three rising edges are counted.
    EXPECT_EQ(statistics.RisingEdgeCount(), 3);
}

TEST(Statistics, StatesAddedAfterTheLastRefreshDoNotHangTheWalk) {
    ThreeRuns fixture;
    // Added without a Refresh, so these two states stay unvalidated.
    fixture.Rise(A, 30).Fall(A, 31);
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    EXPECT_EQ(statistics.TotalCount(), 3);
    // Only validated states take part.
    EXPECT_EQ(statistics.RisingEdgeCount(), 3);
    EXPECT_EQ(statistics.FallingEdgeCount(), 3);
    // The third pair is still A+ 20 to A- 23, duration 3.
    EXPECT_EQ(statistics.StatData().Value(2, 1), 3);
}

// One instance serves every calculation of a window; whatever replaced or
// revalidated the trace in between shows in the next result.
TEST(Statistics, FollowsTheTraceFromOneCalculationToTheNext) {
    ThreeRuns fixture;
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ASSERT_EQ(statistics.TotalCount(), 3);

    // A new trace in the same store.
    fixture.Trace.Clear();
    fixture.Rise(A, 100).Fall(A, 107).Refresh();
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ASSERT_EQ(statistics.TotalCount(), 1);
    EXPECT_EQ(statistics.StatData().Value(0, 0), 100);
    EXPECT_EQ(statistics.TotalTime(), 7);

    // Cleared without a new trace.
    fixture.Trace.Clear();
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ExpectNoPairs(statistics);
    EXPECT_EQ(statistics.RisingEdgeCount(), 0);

    // Validated again against a table whose entry and exit IDs of A swapped:
    // every edge of A turns over.
    fixture.Rise(A, 0).Fall(A, 1).Rise(A, 10).Fall(A, 12).Refresh();
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ASSERT_EQ(statistics.TotalCount(), 2);
    fixture.Table.SetEntryID(A, AnalysisTrace::Exit(A));
    fixture.Table.SetExitID(A, AnalysisTrace::Entry(A));
    // Refresh revalidates against the swapped IDs, and the same instance picks up the result
    // without being rebuilt.
    fixture.Refresh();
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ASSERT_EQ(statistics.TotalCount(), 1);  // A- 1 -> A+ 10 under the old names
    EXPECT_EQ(statistics.StatData().Value(0, 0), 1);
    EXPECT_EQ(statistics.TotalTime(), 9);

    // Another trace assigned over this one, as a data file is loaded.
    AnalysisTrace other;
    other.Rise(B, 0).Fall(B, 2).Rise(B, 3).Fall(B, 8).Refresh();
    // Move-assignment into the trace the instance reads; the next calculations see B's states and
    // none of A's.
    fixture.Trace = std::move(other.Trace);
    statistics.CalculateStatistics(B, Rising, B, Falling);
    ASSERT_EQ(statistics.TotalCount(), 2);
    EXPECT_EQ(statistics.TotalTime(), 7);
    statistics.CalculateStatistics(A, Rising, A, Falling);
    ExpectNoPairs(statistics);
}

TEST(Statistics, AgreesWithBruteForceOnRandomTraces) {
    // A fixed seed, so the random traces repeat from run to run.
    std::mt19937 random(20261217);
    for (int round = 0; round < 25; ++round) {
        AnalysisTrace fixture(4);
        // 1 to 150 states, with times rising by 0 to 3, so equal times occur.
        const int states = 1 + static_cast<int>(random() % 150);
        double time = 0;
        for (int i = 0; i < states; ++i) {
            time += static_cast<double>(random() % 4);
            // Kind 0 gives an unknown state, 1 to 5 a rising edge and 6 to 9 a falling edge.
            const int kind = static_cast<int>(random() % 10);
            const int perfID = static_cast<int>(random() % 4);
            if (kind == 0)
                fixture.Unknown(time);
            else if (kind <= 5)
                fixture.Rise(perfID, time);
            else
                fixture.Fall(perfID, time);
        }
        const cTimingData& trace = fixture.Refresh();
        cStatistics statistics(trace);

        // Checks the counts, every row, and the minimum, maximum, total, average text and
        // deviation against the reference; with no pairs, minimum and maximum are 0.
        auto compare = [&](const reference::Statistics& expected, const char* what) {
            SCOPED_TRACE(what);
            ASSERT_EQ(statistics.TotalCount(), static_cast<std::int32_t>(expected.Pairs.size()));
            EXPECT_EQ(statistics.RisingEdgeCount(), expected.Rising);
            EXPECT_EQ(statistics.FallingEdgeCount(), expected.Falling);
            const PointTable data = statistics.StatData();
            double total = 0, lowest = 0, highest = 0;
            for (size_t k = 0; k < expected.Pairs.size(); ++k) {
                const auto row = static_cast<std::int32_t>(k);
                ASSERT_EQ(data.Value(row, 0), expected.Pairs[k].StartTime) << k;
                ASSERT_EQ(data.Value(row, 1), expected.Pairs[k].Duration) << k;
                total += expected.Pairs[k].Duration;
                lowest = k == 0 ? expected.Pairs[k].Duration : std::min(lowest, expected.Pairs[k].Duration);
                highest = std::max(highest, expected.Pairs[k].Duration);
            }
            EXPECT_EQ(statistics.TotalTime(), total);
            EXPECT_EQ(statistics.MinTime(), lowest);
            EXPECT_EQ(statistics.MaxTime(), highest);
            const double mean = expected.Pairs.empty() ? 0 : total / static_cast<double>(expected.Pairs.size());
            EXPECT_EQ(statistics.AveTime(), NumberFormat::General(mean));
            EXPECT_NEAR(statistics.StandardDeviation(), reference::SampleDeviation(expected.Pairs), 1e-9);
        };

        // Every start PerfID and edge against every end PerfID and edge, AnyEdge included: 144
        // combinations for each trace.
        for (std::int32_t p1 = 0; p1 < 4; ++p1)
            for (std::int32_t e1 = 0; e1 <= 2; ++e1)
                for (std::int32_t p2 = 0; p2 < 4; ++p2)
                    for (std::int32_t e2 = 0; e2 <= 2; ++e2) {
                        statistics.CalculateStatistics(p1, e1, p2, e2);
                        compare(reference::WholeTrace(trace, p1, e1, p2, e2), "whole trace");

                        // From lies between -1 and time + 1, and to lies up to time + 2 past it;
                        // the + 3 keeps the modulus above zero when time is 0.
                        const double from = static_cast<double>(random() % static_cast<unsigned>(time + 3)) - 1;
                        const double to = from + static_cast<double>(random() % static_cast<unsigned>(time + 3));
                        statistics.CalculateStatisticsM2M(from, to, p1, e1, p2, e2);
                        compare(reference::BetweenTimes(trace, from, to, p1, e1, p2, e2), "between times");
                    }
    }
}

TEST(Statistics, AgreesWithBruteForceOnGeneratedTraces) {
    // Traces whose times only run forward, and traces with 2% of them running back.
    for (const double backwards : {0.0, 0.02}) {
        AnalysisTrace fixture(0);
        const TraceSpec shape = Faulty(4000, 8, backwards);
        const cTimingData& trace = Generated(fixture, shape);
        cStatistics statistics(trace);
        for (std::int32_t p1 = 0; p1 < shape.PerfIDs; ++p1)
            for (const auto& [e1, p2, e2] : {std::tuple{Rising, p1, Falling}, std::tuple{Rising, p1, Rising},
                                             std::tuple{Falling, (p1 + 1) % 8, Rising}}) {
                statistics.CalculateStatistics(p1, e1, p2, e2);
                const reference::Statistics expected = reference::WholeTrace(trace, p1, e1, p2, e2);
                ASSERT_EQ(statistics.TotalCount(), static_cast<std::int32_t>(expected.Pairs.size()));
                EXPECT_EQ(statistics.RisingEdgeCount(), expected.Rising);
                EXPECT_EQ(statistics.FallingEdgeCount(), expected.Falling);
                const PointTable data = statistics.StatData();
                for (size_t k = 0; k < expected.Pairs.size(); ++k)
                    ASSERT_EQ(data.Value(static_cast<std::int32_t>(k), 1), expected.Pairs[k].Duration);
            }
    }
}

TEST(Statistics, AgreesWithBruteForceOnATraceOfManyWindows) {
    AnalysisTrace fixture(0);
    TraceSpec shape;
    shape.States = 700000;
    shape.PerfIDs = 5;
    shape.RareShare = 0.001;
    shape.FaultRate = 0.01;
    TraceGenerator::FillTable(fixture.Table, shape.PerfIDs);
    TraceGenerator::AddTo(fixture.Trace, TraceGenerator::Generate(shape));
    const cTimingData& trace = fixture.Refresh();
    const double total = trace.TotalTime();
    cStatistics statistics(trace);
    for (const auto& [p1, e1, p2, e2] : {std::tuple{0, Rising, 0, Falling}, std::tuple{1, Rising, 1, Rising},
                                         std::tuple{4, Rising, 4, Falling}, std::tuple{2, Falling, 3, Rising}}) {
        // One range that covers every state and one that lies inside the trace.
        for (const auto& [from, to] : {std::pair{-1.0, total + 1}, std::pair{total / 3, total * 0.9}}) {
            SCOPED_TRACE(testing::Message() << p1 << " " << e1 << " " << p2 << " " << e2 << " from " << from);
            statistics.CalculateStatisticsM2M(from, to, p1, e1, p2, e2);
            const reference::Statistics expected = reference::BetweenTimes(trace, from, to, p1, e1, p2, e2);
            ASSERT_EQ(statistics.TotalCount(), static_cast<std::int32_t>(expected.Pairs.size()));
            EXPECT_EQ(statistics.RisingEdgeCount(), expected.Rising);
            EXPECT_EQ(statistics.FallingEdgeCount(), expected.Falling);
            const PointTable data = statistics.StatData();
            for (size_t k = 0; k < expected.Pairs.size(); ++k) {
                ASSERT_EQ(data.Value(static_cast<std::int32_t>(k), 0), expected.Pairs[k].StartTime) << k;
                ASSERT_EQ(data.Value(static_cast<std::int32_t>(k), 1), expected.Pairs[k].Duration) << k;
            }
        }
    }
    // The whole-trace form, run after the range calls on the same instance.
    statistics.CalculateStatistics(3, Rising, 3, Falling);
    EXPECT_EQ(statistics.TotalCount(),
              static_cast<std::int32_t>(reference::WholeTrace(trace, 3, Rising, 3, Falling).Pairs.size()));
}

TEST(Statistics, EndFarBeyondTheLastStartIsFound) {
    // A runs once at the start; B's first falling edge comes 400000 states later.
    AnalysisTrace fixture;
    // Room for all 400004 states before they are added.
    fixture.Trace.Reserve(400004);
    fixture.Rise(A, 0).Rise(A, 1);
    for (int i = 0; i < 400000; ++i) fixture.Unknown(2 + i);
    fixture.Rise(B, 500000).Fall(B, 500001).Refresh();
    cStatistics statistics(fixture.Trace);
    statistics.CalculateStatistics(A, Rising, B, Falling);
    ASSERT_EQ(statistics.TotalCount(), 2);
    // A+ 0 and A+ 1 both reach B- 500001, giving durations 500001 and 500000.
    EXPECT_EQ(statistics.StatData().Value(0, 1), 500001);
    EXPECT_EQ(statistics.StatData().Value(1, 1), 500000);
    // EndTime 500001 excludes B- 500001 itself, so neither start finds an end.
    statistics.CalculateStatisticsM2M(0, 500001, A, Rising, B, Falling);
    EXPECT_EQ(statistics.TotalCount(), 0);
}

// Without its pairs kept a calculation gives every other result bit for bit
// as with them, its standard deviation from a second walk; StatData has no
// rows. Whole trace and between times, one PerfID and two, times that run
// back, a PerfID of one pair and one of none.
TEST(Statistics, WithoutItsPairsKeptACalculationGivesTheSameResults) {
    for (const double backwards : {0.0, 0.02}) {
        AnalysisTrace fixture(0);
        const TraceSpec shape = Faulty(6000, 6, backwards);
        const cTimingData& trace = Generated(fixture, shape);
        const double total = trace.TotalTime();
        cStatistics kept(trace);
        cStatistics counted(trace);
        // Only this instance drops its rows; every other result must match kept.
        counted.KeepPairs(false);
        for (std::int32_t p1 = 0; p1 < shape.PerfIDs; ++p1)
            for (const auto& [e1, p2, e2] : {std::tuple{Rising, p1, Falling}, std::tuple{Rising, p1, Rising},
                                             std::tuple{Falling, (p1 + 1) % 6, Rising}, std::tuple{Rising, 64, Rising}})
                for (const auto& [from, to] : {std::pair{-1.0, total + 1}, std::pair{total / 3, total / 3 + 40},
                                               std::pair{total / 2, total / 2}}) {
                    SCOPED_TRACE(testing::Message() << p1 << " " << e1 << " " << p2 << " " << e2 << " from " << from);
                    kept.CalculateStatisticsM2M(from, to, p1, e1, p2, e2);
                    counted.CalculateStatisticsM2M(from, to, p1, e1, p2, e2);
                    EXPECT_EQ(counted.TotalCount(), kept.TotalCount());
                    EXPECT_EQ(counted.MinTime(), kept.MinTime());
                    EXPECT_EQ(counted.MaxTime(), kept.MaxTime());
                    EXPECT_EQ(counted.AveTime(), kept.AveTime());
                    EXPECT_EQ(counted.TotalTime(), kept.TotalTime());
                    EXPECT_EQ(counted.StandardDeviation(), kept.StandardDeviation());
                    EXPECT_EQ(counted.RisingEdgeCount(), kept.RisingEdgeCount());
                    EXPECT_EQ(counted.FallingEdgeCount(), kept.FallingEdgeCount());
                    EXPECT_EQ(counted.StatData().Rows(), 0);
                }
    }
}
