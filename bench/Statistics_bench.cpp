#include "model/cCPUUtilization.h"
#include "model/cPerfIDData.h"
#include "model/cStatistics.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <benchmark/benchmark.h>

namespace {

// The generator's 10,000,000-state trace over 64 PerfIDs, validated once.
struct LargeTrace {
    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cTimingData Trace{Table, Desktop};

    LargeTrace() {
        TraceSpec shape;
        shape.States = 10000000;
        shape.PerfIDs = 64;
        TraceGenerator::FillTable(Table, shape.PerfIDs);
        TraceGenerator::AddTo(Trace, TraceGenerator::Generate(shape));
        Trace.Refresh();
    }
};

LargeTrace& Large() {
    static LargeTrace trace;
    return trace;
}

// Width and interval of every PerfID, as the statistics window computes them.
void AllPerfIDs(cStatistics& statistics, const LargeTrace& large, std::int64_t& pairs) {
    for (std::int32_t p = 0; p < large.Table.NumberOfPerfIDs(); ++p) {
        statistics.CalculateStatistics(p, 1, p, 0);
        pairs += statistics.TotalCount();
        statistics.CalculateStatistics(p, 1, p, 1);
        pairs += statistics.TotalCount();
    }
}

// The first time on a trace: the states are copied by PerfID first.
void BM_StatisticsAllPerfIDs(benchmark::State& state) {
    LargeTrace& large = Large();
    std::int64_t pairs = 0;
    for (auto _ : state) {
        cStatistics statistics(large.Trace);
        AllPerfIDs(statistics, large, pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StatisticsAllPerfIDs)->Unit(benchmark::kMillisecond);

// Again on the same trace: the copy is reused.
void BM_StatisticsAllPerfIDsAgain(benchmark::State& state) {
    LargeTrace& large = Large();
    cStatistics statistics(large.Trace);
    std::int64_t pairs = 0;
    AllPerfIDs(statistics, large, pairs);
    for (auto _ : state) AllPerfIDs(statistics, large, pairs);
}
BENCHMARK(BM_StatisticsAllPerfIDsAgain)->Unit(benchmark::kMillisecond);

// The same between two times that cover the middle half of the trace, the
// first time on the trace.
void BM_StatisticsAllPerfIDsBetweenTimes(benchmark::State& state) {
    LargeTrace& large = Large();
    const double total = large.Trace.TotalTime();
    for (auto _ : state) {
        cStatistics statistics(large.Trace);
        for (std::int32_t p = 0; p < large.Table.NumberOfPerfIDs(); ++p) {
            statistics.CalculateStatisticsM2M(total / 4, total * 3 / 4, p, 1, p, 0);
            statistics.CalculateStatisticsM2M(total / 4, total * 3 / 4, p, 1, p, 1);
        }
    }
}
BENCHMARK(BM_StatisticsAllPerfIDsBetweenTimes)->Unit(benchmark::kMillisecond);

// Rising edges of one PerfID to the falling edges of another, on a trace
// already copied.
void BM_StatisticsTwoPerfIDs(benchmark::State& state) {
    LargeTrace& large = Large();
    cStatistics statistics(large.Trace);
    statistics.CalculateStatistics(0, 1, 1, 0);
    for (auto _ : state) {
        statistics.CalculateStatistics(0, 1, 1, 0);
        benchmark::DoNotOptimize(statistics.TotalCount());
    }
}
BENCHMARK(BM_StatisticsTwoPerfIDs)->Unit(benchmark::kMillisecond);

void BM_CPUUtilization(benchmark::State& state) {
    LargeTrace& large = Large();
    cCPUUtilization cpu(large.Trace, large.Desktop);
    for (auto _ : state) {
        cpu.CalculateCPU();
        benchmark::DoNotOptimize(cpu.AveCPU());
    }
    state.counters["intervals"] = cpu.IntervalCount();
}
BENCHMARK(BM_CPUUtilization)->Unit(benchmark::kMillisecond);

}  // namespace
