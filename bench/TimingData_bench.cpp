// The trace store on generated traces of 64 PerfIDs: Add of every state plus
// Refresh, the time searches, and the resident memory per state.
//   build/bench/zvr_bench --benchmark_filter=TimingData
#include "BenchTrace.h"

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>


namespace {

constexpr std::int32_t kPerfIDs = 64;
constexpr std::int32_t kRare = kPerfIDs - 1;  // in about 0.01 % of the states

struct Store {
    RecordingDesktop desktop;
    cPerfIDData table{desktop};
    cTimingData timing{table, desktop};
    Store() { TraceGenerator::FillTable(table, kPerfIDs); }
};

void AddAll(cTimingData& timing, const std::vector<TraceState>& trace) {
    timing.Clear();
    for (const TraceState& state : trace) timing.Add(state.data, state.Time, 0);
}

// One untimed fill, so that the figures are not those of the system's very
// first touch of this much memory (slow in a fresh virtual machine).
void WarmUp(const std::vector<TraceState>& trace) {
    Store store;
    AddAll(store.timing, trace);
    store.timing.Refresh();
}

const std::vector<TraceState>& Trace(std::int32_t states) {
    static std::map<std::int32_t, std::vector<TraceState>> traces;
    auto& trace = traces[states];
    if (trace.empty()) {
        TraceSpec spec;
        spec.States = states;
        spec.PerfIDs = kPerfIDs;
        spec.Seed = 42;
        spec.FaultRate = 0.0001;
        spec.RareShare = 0.0001;
        trace = TraceGenerator::Generate(spec);
        WarmUp(trace);
    }
    return trace;
}

// Add of all states (no reservation: the store grows by itself) + Refresh.
void BM_TimingData_AddRefresh(benchmark::State& state) {
    const auto& trace = Trace(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<Store>();
        state.ResumeTiming();
        AddAll(store->timing, trace);
        store->timing.Refresh();
        benchmark::DoNotOptimize(store->timing.ValidStateCount());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimingData_AddRefresh)->Arg(10'000'000)->MinTime(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the count reserved first, as loaders that know it do.
void BM_TimingData_ReserveAddRefresh(benchmark::State& state) {
    const auto& trace = Trace(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<Store>();
        state.ResumeTiming();
        TraceGenerator::AddTo(store->timing, trace);
        store->timing.Refresh();
        benchmark::DoNotOptimize(store->timing.ValidStateCount());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimingData_ReserveAddRefresh)->Arg(10'000'000)->MinTime(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Refresh alone, again on a filled store.
void BM_TimingData_Refresh(benchmark::State& state) {
    const auto& trace = Trace(static_cast<std::int32_t>(state.range(0)));
    Store store;
    AddAll(store.timing, trace);
    store.timing.Refresh();
    for (auto _ : state) store.timing.Refresh();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimingData_Refresh)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory that the store adds, per state, after Add and Refresh.
void BM_TimingData_ResidentBytesPerState(benchmark::State& state) {
    const auto& trace = Trace(static_cast<std::int32_t>(state.range(0)));
    double perState = 0;
    for (auto _ : state) {
        auto store = std::make_unique<Store>();
        const std::size_t before = BenchTrace::ResidentBytes();
        AddAll(store->timing, trace);
        store->timing.Refresh();
        const std::size_t after = BenchTrace::ResidentBytes();
        perState = static_cast<double>(after - before) / static_cast<double>(trace.size());
        state.counters["rare_states"] = store->timing.PerfIDStateCount(kRare);
    }
    state.counters["bytes_per_state"] = perState;
}
BENCHMARK(BM_TimingData_ResidentBytesPerState)->Arg(10'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Searches on a validated trace, at random times.
template <class Search>
void RunSearch(benchmark::State& state, Search search) {
    const auto& trace = Trace(static_cast<std::int32_t>(state.range(0)));
    static Store store;
    if (store.timing.NumberOfStates() != static_cast<std::int32_t>(trace.size())) {
        AddAll(store.timing, trace);
        store.timing.Refresh();
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> time(store.timing.StartTime(), store.timing.EndTime());
    for (auto _ : state) benchmark::DoNotOptimize(search(store.timing, time(random)));
}

void BM_TimingData_FindTimeByPerfIDRare(benchmark::State& state) {
    RunSearch(state, [](const cTimingData& t, double time) { return t.FindTimeByPerfID(time, kRare); });
}
BENCHMARK(BM_TimingData_FindTimeByPerfIDRare)->Arg(10'000'000);

void BM_TimingData_FindTimeByPerfIDCommon(benchmark::State& state) {
    RunSearch(state, [](const cTimingData& t, double time) { return t.FindTimeByPerfID(time, 5); });
}
BENCHMARK(BM_TimingData_FindTimeByPerfIDCommon)->Arg(10'000'000);

void BM_TimingData_FindTime(benchmark::State& state) {
    RunSearch(state, [](const cTimingData& t, double time) { return t.FindTime(time); });
}
BENCHMARK(BM_TimingData_FindTime)->Arg(10'000'000);

void BM_TimingData_FindTimeByExecThread(benchmark::State& state) {
    RunSearch(state, [](const cTimingData& t, double time) { return t.FindTimeByExecThread(time); });
}
BENCHMARK(BM_TimingData_FindTimeByExecThread)->Arg(10'000'000);

}  // namespace
