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
void BM_StatisticsAllPerfIDs(benchmark::State& state) {
    LargeTrace& large = Large();
    cStatistics statistics(large.Trace);
    std::int64_t pairs = 0;
    for (auto _ : state) {
        for (std::int32_t p = 0; p < large.Table.NumberOfPerfIDs(); ++p) {
            statistics.CalculateStatistics(p, 1, p, 0);
            pairs += statistics.TotalCount();
            statistics.CalculateStatistics(p, 1, p, 1);
            pairs += statistics.TotalCount();
        }
    }
    state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StatisticsAllPerfIDs)->Unit(benchmark::kMillisecond);

// The same between two times that cover the middle half of the trace.
void BM_StatisticsAllPerfIDsBetweenTimes(benchmark::State& state) {
    LargeTrace& large = Large();
    const double total = large.Trace.TotalTime();
    cStatistics statistics(large.Trace);
    for (auto _ : state) {
        for (std::int32_t p = 0; p < large.Table.NumberOfPerfIDs(); ++p) {
            statistics.CalculateStatisticsM2M(total / 4, total * 3 / 4, p, 1, p, 0);
            statistics.CalculateStatisticsM2M(total / 4, total * 3 / 4, p, 1, p, 1);
        }
    }
}
BENCHMARK(BM_StatisticsAllPerfIDsBetweenTimes)->Unit(benchmark::kMillisecond);

// Rising edges of one PerfID to the falling edges of another.
void BM_StatisticsTwoPerfIDs(benchmark::State& state) {
    LargeTrace& large = Large();
    cStatistics statistics(large.Trace);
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
