/*
 * Measures saving and loading a data file of 100,000 generated states over 16 PerfIDs. Each
 * benchmark builds a Work holding the trace, its table, notes and a fixed temporary path, and Work
 * deletes the file when destroyed. Throughput is reported from the size of the saved file, and the
 * load benchmark saves once before its loop so that only loading is timed.
 */
#include "model/cDataFile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// One piece of work with a generated trace, and the data file it is saved in.
struct Work {
    explicit Work(std::int32_t states) {
        TraceSpec spec;
        spec.States = states;
        spec.PerfIDs = 16;
        TraceGenerator::FillTable(table, spec.PerfIDs);
        TraceGenerator::AddTo(trace, TraceGenerator::Generate(spec));
        // Refreshed before the first save, so the file is written from the trace's updated state.
        trace.Refresh();
        notes.SetData("Benchmark trace\r\nof generated states");
    }
    // Both benchmarks use the same path, and each removes its file when it ends.
    ~Work() { std::filesystem::remove(path); }

    RecordingDesktop desktop;
    cNotes notes{desktop};
    cPerfIDData table{desktop};
    cTimingData trace{table, desktop};
    std::string path = (std::filesystem::temp_directory_path() / "zvr_datafile_bench.zvr").string();
};

void SetBytes(benchmark::State& state, const std::string& path) {
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    // The bytes processed are the file's size times the iterations, so the report gives
    // throughput.
    state.SetBytesProcessed(bytes * static_cast<std::int64_t>(state.iterations()));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_DataFileSave(benchmark::State& state) {
    Work work(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        if (!cDataFile::Save(work.path, work.notes, work.table, work.trace)) state.SkipWithError("save failed");
    SetBytes(state, work.path);
}

// Reading, parsing and validating the whole file into fresh objects.
void BM_DataFileLoad(benchmark::State& state) {
    Work work(static_cast<std::int32_t>(state.range(0)));
    // Saved once before the loop, so the loop times only loading.
    if (!cDataFile::Save(work.path, work.notes, work.table, work.trace)) state.SkipWithError("save failed");
    for (auto _ : state) {
        // Fresh objects each iteration, so no load builds on the data of a previous one.
        RecordingDesktop desktop;
        cNotes notes(desktop);
        cPerfIDData table(desktop);
        cTimingData trace(table, desktop);
        if (!cDataFile::Load(work.path, notes, table, trace)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(trace.NumberOfStates());
    }
    SetBytes(state, work.path);
}

}  // namespace

// A fixed three iterations at 100,000 states keep each run short.
BENCHMARK(BM_DataFileSave)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataFileLoad)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
