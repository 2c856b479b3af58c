/*
 * Checks cCPUUtilization against hand-worked traces and against the brute-force reference::CpuUse.
 * Each test adds Rise and Fall states to an AnalysisTrace, validates them with Refresh, then
 * builds the calculator on that trace and desktop and calls CalculateCPU before reading any
 * result. Results are read back in three forms: each slot's share of total time, the lowest,
 * highest and average busy fraction, and a PointTable whose column 0 holds each closed interval's
 * end and column 1 its busy percent. A refusal shows as a false return, every result zero, and one
 * Critical box on the recording desktop.
 */
#include "model/cCPUUtilization.h"

#include "AnalysisReference.h"
#include "AnalysisTrace.h"
#include "model/Errors.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Indexes of the fixture's first three PerfIDs, used both as Rise and Fall targets and as
// PerfIDCPU slots.
constexpr int A = 0, B = 1, C = 2;

// One expected interval: its end time and its busy percent from 0 to 100, not a fraction.
struct Row {
    double End;
    double Percent;
};

// IntervalCount must match exactly, but the table may hold more rows than that; every row past the
// count must read zero in both columns, as the spare row of the worked example does.
void ExpectRows(const cCPUUtilization& cpu, const std::vector<Row>& rows) {
    ASSERT_EQ(cpu.IntervalCount(), static_cast<std::int32_t>(rows.size()));
    const PointTable data = cpu.IntervalData();
    ASSERT_GE(data.Rows(), cpu.IntervalCount());
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto row = static_cast<std::int32_t>(k);
        EXPECT_DOUBLE_EQ(data.Value(row, 0), rows[k].End) << k;
        EXPECT_DOUBLE_EQ(data.Value(row, 1), rows[k].Percent) << k;
    }
    for (std::int32_t row = cpu.IntervalCount(); row < data.Rows(); ++row) {
        EXPECT_EQ(data.Value(row, 0), 0) << row;
        EXPECT_EQ(data.Value(row, 1), 0) << row;
    }
}

// The state after a refusal or a trace with nothing to measure: all 65 slots from 0 to 64 read
// zero, as do the three fractions, and the table has no rows at all, not even a spare one.
void ExpectAllZero(const cCPUUtilization& cpu) {
    for (std::int32_t i = 0; i <= 64; ++i) EXPECT_EQ(cpu.PerfIDCPU(i), 0) << i;
    EXPECT_EQ(cpu.MinCPU(), 0);
    EXPECT_EQ(cpu.MaxCPU(), 0);
    EXPECT_EQ(cpu.AveCPU(), 0);
    EXPECT_EQ(cpu.IntervalCount(), 0);
    EXPECT_EQ(cpu.IntervalData().Rows(), 0);
}

}  // namespace

TEST(CPUUtilization, StartsEmptyWithHalfSecondIntervals) {
    AnalysisTrace fixture;
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    EXPECT_EQ(cpu.Interval(), 500000);
    ExpectAllZero(cpu);
}

// A runs 0 to 300000, B runs 400000 to 1200000, the last state of the trace.
TEST(CPUUtilization, WorkedExample) {
    AnalysisTrace fixture;
    fixture.Rise(A, 0).Fall(A, 300000).Rise(B, 400000).Fall(B, 1200000).Refresh();
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    // First interval, 0 to 500000: A is busy for 300000 and B for 100000, so 400000 of 500000 is
    // 80 percent; the second interval is all B, so 100. The stretch from 1000000 to 1200000 never
    // reaches 1500000, so it gives no row, yet it still counts in the shares and the average.
    EXPECT_TRUE(cpu.CalculateCPU());

    ExpectRows(cpu, {{500000, 80}, {1000000, 100}});
    EXPECT_EQ(cpu.IntervalData().Rows(), 3);  // a spare row that holds no interval
    // Shares divide busy time by the total of 1200000: A's 300000 gives 0.25 and B's 800000 gives
    // two thirds, and the average is their sum, 1100000, over the same total.
    EXPECT_DOUBLE_EQ(cpu.PerfIDCPU(A), 0.25);
    EXPECT_DOUBLE_EQ(cpu.PerfIDCPU(B), 800000.0 / 1200000.0);
    EXPECT_EQ(cpu.PerfIDCPU(C), 0);
    EXPECT_DOUBLE_EQ(cpu.MinCPU(), 0.8);
    EXPECT_DOUBLE_EQ(cpu.MaxCPU(), 1);
    EXPECT_DOUBLE_EQ(cpu.AveCPU(), 1100000.0 / 1200000.0);
    EXPECT_TRUE(fixture.Desktop.Boxes.empty());
}

TEST(CPUUtilization, TraceWithoutTimeOrExecutionThreadGivesZero) {
    // Three ways to have nothing to measure: no states, a total time of zero, and a busy stretch
    // whose PerfID has CalcCpu off. Each still returns true.
    AnalysisTrace empty;
    cCPUUtilization cpu(empty.Trace, empty.Desktop);
    EXPECT_TRUE(cpu.CalculateCPU());
    ExpectAllZero(cpu);

    AnalysisTrace instant;
    instant.Rise(A, 0).Fall(A, 0).Refresh();
    cCPUUtilization atZero(instant.Trace, instant.Desktop);
    EXPECT_TRUE(atZero.CalculateCPU());
    ExpectAllZero(atZero);

    AnalysisTrace excluded;
    excluded.Table.SetCalcCpu(A, false);
    excluded.Rise(A, 0).Fall(A, 700000).Refresh();
    cCPUUtilization noThread(excluded.Trace, excluded.Desktop);
    EXPECT_TRUE(noThread.CalculateCPU());
    ExpectAllZero(noThread);
}

TEST(CPUUtilization, ShortTraceIsOneIntervalRecordedOnlyWhenAStateLiesAtItsEnd) {
    // The trace lasts only 100000, less than the 500000 interval. A single interval of that length
    // is used, and A's fall at 100000 lies on its end, so it closes at 100 percent.
    AnalysisTrace ending;
    ending.Rise(A, 0).Fall(A, 100000).Refresh();
    cCPUUtilization cpu(ending.Trace, ending.Desktop);
    cpu.CalculateCPU();
    ExpectRows(cpu, {{100000, 100}});
    EXPECT_EQ(cpu.MinCPU(), 1);
    EXPECT_EQ(cpu.MaxCPU(), 1);
    EXPECT_EQ(cpu.AveCPU(), 1);

    // The last state is outside the execution thread: no interval is closed.
    AnalysisTrace outside;
    // C's rise at 200000 ends the trace, but C is outside the calculation, so no row is closed and
    // min and max stay zero. The average and A's share are both 100000 over 200000.
    outside.Table.SetCalcCpu(C, false);
    outside.Rise(A, 0).Fall(A, 100000).Rise(C, 200000).Refresh();
    cCPUUtilization open(outside.Trace, outside.Desktop);
    open.CalculateCPU();
    ExpectRows(open, {});
    EXPECT_EQ(open.MinCPU(), 0);
    EXPECT_EQ(open.MaxCPU(), 0);
    EXPECT_DOUBLE_EQ(open.AveCPU(), 0.5);
    EXPECT_DOUBLE_EQ(open.PerfIDCPU(A), 0.5);
}

TEST(CPUUtilization, IdleStartRecordsEmptyIntervals) {
    AnalysisTrace fixture;
    // The trace is idle until 2000000, so each 500000 interval up to there closes at 0 percent.
    // A's run from 2000000 to 2100000 lies in an interval ending at 2500000, which the trace never
    // reaches, so it appears only in the average.
    fixture.Rise(A, 2000000).Fall(A, 2100000).Refresh();
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    cpu.CalculateCPU();
    ExpectRows(cpu, {{500000, 0}, {1000000, 0}, {1500000, 0}, {2000000, 0}});
    EXPECT_EQ(cpu.MinCPU(), 0);
    EXPECT_EQ(cpu.MaxCPU(), 0);
    EXPECT_DOUBLE_EQ(cpu.AveCPU(), 100000.0 / 2100000.0);
}

TEST(CPUUtilization, LongBusyStretchFillsWholeIntervalsAndDropsTheRest) {
    AnalysisTrace fixture;
    // A rises at 100000, so the first interval is busy for 400000, which is 80 percent, and the
    // next two are full. The last 200000, up to 1700000, gives no row but counts in the average:
    // 1600000 over 1700000.
    fixture.Rise(A, 100000).Fall(A, 1700000).Refresh();
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    cpu.CalculateCPU();
    ExpectRows(cpu, {{500000, 80}, {1000000, 100}, {1500000, 100}});
    EXPECT_DOUBLE_EQ(cpu.MinCPU(), 0.8);
    EXPECT_DOUBLE_EQ(cpu.MaxCPU(), 1);
    EXPECT_DOUBLE_EQ(cpu.AveCPU(), 1600000.0 / 1700000.0);
}

TEST(CPUUtilization, NestedRunsAreChargedToTheRunningPerfID) {
    // A runs 0-100000 and 300000-400000 around B's run 100000-300000.
    AnalysisTrace fixture;
    // The total of 400000 is under the interval, so there is one row at 400000. While B runs
    // inside A the time goes to B alone: A gets 100000 twice and B gets 200000, each half of
    // 400000.
    fixture.Rise(A, 0).Rise(B, 100000).Fall(B, 300000).Fall(A, 400000).Refresh();
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    cpu.CalculateCPU();
    EXPECT_DOUBLE_EQ(cpu.PerfIDCPU(A), 0.5);
    EXPECT_DOUBLE_EQ(cpu.PerfIDCPU(B), 0.5);
    EXPECT_DOUBLE_EQ(cpu.AveCPU(), 1);
    ExpectRows(cpu, {{400000, 100}});
}

TEST(CPUUtilization, HiddenAndExcludedPerfIDsGetNoShareAndSharesAddUpToAverage) {
    // Auto-hide is turned off before B is hidden. Neither B's hidden time nor C's excluded time
    // counts in a share or in the average, which is why the sum over every slot equals AveCPU.
    AnalysisTrace fixture(4);
    fixture.Table.SetAutoHide(false);
    fixture.Table.Hide(B);
    fixture.Table.SetCalcCpu(C, false);
    fixture.Rise(A, 0).Fall(A, 200000).Rise(B, 250000).Fall(B, 600000).Rise(C, 600000);
    fixture.Fall(C, 900000).Rise(3, 1000000).Fall(3, 1300000).Refresh();
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    cpu.CalculateCPU();
    EXPECT_EQ(cpu.PerfIDCPU(B), 0);
    EXPECT_EQ(cpu.PerfIDCPU(C), 0);
    EXPECT_GT(cpu.PerfIDCPU(A), 0);
    EXPECT_GT(cpu.PerfIDCPU(3), 0);
    double sum = 0;
    for (std::int32_t i = 0; i <= 64; ++i) sum += cpu.PerfIDCPU(i);
    EXPECT_DOUBLE_EQ(sum, cpu.AveCPU());
}

TEST(CPUUtilization, IntervalSetting) {
    AnalysisTrace fixture;
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    // An interval of 0 reads back as 1 rather than being kept.
    cpu.SetInterval(0);
    EXPECT_EQ(cpu.Interval(), 1);
    cpu.SetInterval(250000);
    EXPECT_EQ(cpu.Interval(), 250000);

    // With 250000 intervals: 0 to 250000 is all A. 250000 to 500000 holds A's last 50000 and B's
    // first 100000, which is 150000 of 250000, or 60 percent. Two full intervals follow, and
    // 1000000 to 1200000 closes no row.
    fixture.Rise(A, 0).Fall(A, 300000).Rise(B, 400000).Fall(B, 1200000).Refresh();
    cpu.CalculateCPU();
    ExpectRows(cpu, {{250000, 100}, {500000, 60}, {750000, 100}, {1000000, 100}});
}

TEST(CPUUtilization, PerfIDIndexOutsideTheSlotsIsASubscriptError) {
    AnalysisTrace fixture;
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    // Slots 0 to 64 can be read even where no PerfID exists; one past either end throws
    // SubscriptError.
    EXPECT_NO_THROW(cpu.PerfIDCPU(64));
    EXPECT_THROW(cpu.PerfIDCPU(-1), SubscriptError);
    EXPECT_THROW(cpu.PerfIDCPU(65), SubscriptError);
}

TEST(CPUUtilization, RefusesAnIntervalOfZeroOrLess) {
    AnalysisTrace fixture;
    fixture.Rise(A, 0).Fall(A, 300000).Rise(B, 400000).Fall(B, 1200000).Refresh();
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    ASSERT_TRUE(cpu.CalculateCPU());
    // The good calculation above is followed by a refusal, so ExpectAllZero shows that a refused
    // run also clears earlier results. The boxes are cleared on each pass so exactly one is
    // counted per refusal, and NaN is refused like the negatives.
    for (double interval : {-1.0, -500000.0, std::nan("")}) {
        fixture.Desktop.Boxes.clear();
        cpu.SetInterval(interval);
        EXPECT_FALSE(cpu.CalculateCPU()) << interval;
        ExpectAllZero(cpu);
        ASSERT_EQ(fixture.Desktop.Boxes.size(), 1u);
        EXPECT_EQ(fixture.Desktop.Boxes[0].Text,
                  "ERROR: The CPU Utilization Interval must be greater than 0!     ");
        EXPECT_EQ(fixture.Desktop.Boxes[0].Title, "CPU Utilization Error");
        EXPECT_EQ(fixture.Desktop.Boxes[0].Icon, MsgIcon::Critical);
    }
}

TEST(CPUUtilization, RefusesATraceThatNeedsTooManyIntervals) {
    const char* const tooMany =
        "ERROR: The Trace needs more than 10000000 CPU Utilization Intervals!     ";

    AnalysisTrace overLimit;
    // With an interval of 1, a trace ending at 10000001 needs 10000001 intervals, one more than
    // the limit the box names.
    overLimit.Rise(A, 0).Fall(A, 10000001).Refresh();
    cCPUUtilization refused(overLimit.Trace, overLimit.Desktop);
    refused.SetInterval(1);
    EXPECT_FALSE(refused.CalculateCPU());
    ExpectAllZero(refused);
    ASSERT_EQ(overLimit.Desktop.Boxes.size(), 1u);
    EXPECT_EQ(overLimit.Desktop.Boxes[0].Text, tooMany);

    // A state far beyond the trace's end time (times out of order) is refused
    // in the walk instead of closing intervals without end.
    AnalysisTrace backwards;
    // C's rise ends the trace at 1000000, but A's fall at 1e13 lies far past it, and at the
    // default 500000 that run would close 20000000 intervals, twice the limit. Clearing the boxes
    // drops whatever Refresh raised, so only the calculation's own box is counted.
    backwards.Table.SetCalcCpu(C, false);
    backwards.Rise(A, 0).Fall(A, 1e13).Rise(C, 1000000).Refresh();
    backwards.Desktop.Boxes.clear();
    cCPUUtilization walked(backwards.Trace, backwards.Desktop);
    EXPECT_FALSE(walked.CalculateCPU());
    ExpectAllZero(walked);
    ASSERT_EQ(backwards.Desktop.Boxes.size(), 1u);
    EXPECT_EQ(backwards.Desktop.Boxes[0].Text, tooMany);
}

TEST(CPUUtilization, StatesAddedAfterTheLastRefreshDoNotHangTheWalk) {
    AnalysisTrace fixture;
    // These two states are added without a Refresh, so CalculateCPU walks a trace that holds
    // states never validated.
    fixture.Rise(A, 0).Fall(A, 300000).Refresh();
    fixture.Rise(A, 400000).Fall(A, 600000);
    cCPUUtilization cpu(fixture.Trace, fixture.Desktop);
    EXPECT_TRUE(cpu.CalculateCPU());
}

TEST(CPUUtilization, AgreesWithBruteForceOnRandomTraces) {
    // The fixed seed makes all 40 rounds repeatable. PerfID 3 is in the calculation on even rounds
    // only. Time steps of 0 to 150000 allow several states at one time, and about one state in ten
    // is unknown, half rise and the rest fall, so runs are often unbalanced.
    std::mt19937 random(1217);
    for (int round = 0; round < 40; ++round) {
        AnalysisTrace fixture(4);
        fixture.Table.SetCalcCpu(3, round % 2 == 0);
        const int states = 1 + static_cast<int>(random() % 200);
        double time = 0;
        for (int i = 0; i < states; ++i) {
            time += static_cast<double>(random() % 4) * 50000;  // times on a 50000 us grid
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
        cCPUUtilization cpu(trace, fixture.Desktop);
        cpu.SetInterval(round % 3 == 0 ? 200000 : 500000);
        ASSERT_TRUE(cpu.CalculateCPU());

        const double total = trace.TotalTime();
        SCOPED_TRACE(round);
        if (total <= 0 || trace.ExecThreadStateCount() == 0) {
            ExpectAllZero(cpu);
            continue;
        }
        // A trace shorter than the interval is measured in one interval of its own length, so the
        // reference is given that same width.
        const double interval = std::min(cpu.Interval(), total);
        const reference::Utilization expected = reference::CpuUse(trace, fixture.Table, interval);
        ASSERT_EQ(cpu.IntervalCount(), static_cast<std::int32_t>(expected.IntervalPercent.size()));
        const PointTable data = cpu.IntervalData();
        // Lowest starts at 100 so the first row replaces it. When there are no rows it is reset to
        // 0, which matches MinCPU when nothing was recorded.
        double lowest = 100, highest = 0;
        for (size_t k = 0; k < expected.IntervalPercent.size(); ++k) {
            const auto row = static_cast<std::int32_t>(k);
            EXPECT_DOUBLE_EQ(data.Value(row, 0), interval * static_cast<double>(k + 1)) << k;
            EXPECT_NEAR(data.Value(row, 1), expected.IntervalPercent[k], 1e-9) << k;
            lowest = std::min(lowest, expected.IntervalPercent[k]);
            highest = std::max(highest, expected.IntervalPercent[k]);
        }
        if (expected.IntervalPercent.empty()) lowest = 0;
        EXPECT_NEAR(cpu.MinCPU(), lowest / 100, 1e-12);
        EXPECT_NEAR(cpu.MaxCPU(), highest / 100, 1e-12);
        EXPECT_NEAR(cpu.AveCPU(), expected.Busy / total, 1e-12);
        for (std::int32_t i = 0; i < 4; ++i)
            EXPECT_NEAR(cpu.PerfIDCPU(i), expected.BusyByPerfID[static_cast<size_t>(i)] / total, 1e-12) << i;
    }
}

TEST(CPUUtilization, AgreesWithBruteForceOnAGeneratedTrace) {
    // The fixture starts with zero PerfIDs so that FillTable supplies all 12. The comparison needs
    // more than two reference intervals to be meaningful at the default width.
    AnalysisTrace fixture(0);
    TraceSpec shape;
    shape.States = 20000;
    shape.PerfIDs = 12;
    TraceGenerator::FillTable(fixture.Table, shape.PerfIDs);
    TraceGenerator::AddTo(fixture.Trace, TraceGenerator::Generate(shape));
    const cTimingData& trace = fixture.Refresh();
    cCPUUtilization cpu(trace, fixture.Desktop);
    ASSERT_TRUE(cpu.CalculateCPU());

    const reference::Utilization expected = reference::CpuUse(trace, fixture.Table, cpu.Interval());
    ASSERT_GT(expected.IntervalPercent.size(), 2u);
    ASSERT_EQ(cpu.IntervalCount(), static_cast<std::int32_t>(expected.IntervalPercent.size()));
    const PointTable data = cpu.IntervalData();
    for (size_t k = 0; k < expected.IntervalPercent.size(); ++k)
        EXPECT_NEAR(data.Value(static_cast<std::int32_t>(k), 1), expected.IntervalPercent[k], 1e-6) << k;
    // Shares over the 12 slots must add up to the average, as in the hand-made test, here over
    // 20000 generated states.
    double sum = 0;
    for (std::int32_t i = 0; i < shape.PerfIDs; ++i) {
        EXPECT_NEAR(cpu.PerfIDCPU(i), expected.BusyByPerfID[static_cast<size_t>(i)] / trace.TotalTime(), 1e-12);
        sum += cpu.PerfIDCPU(i);
    }
    EXPECT_NEAR(sum, cpu.AveCPU(), 1e-12);
    EXPECT_EQ(cpu.PerfIDCPU(3), 0);  // not in the CPU calculations
}
