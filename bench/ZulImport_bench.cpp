// Import and validation of a large ZUL 4.2.1+ performance log.
#include "acquisition/cTextIF.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/ProgramFolder.h"
#include "support/PerfLogWriter.h"
#include "support/RecordingDesktop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The log of `count` generated states, written once per size and kept in the
// temporary folder for later runs.
fs::path LogFile(std::size_t count) {
    const fs::path folder = fs::temp_directory_path() / "zvr_bench";
    fs::create_directories(folder);
    const fs::path path = folder / ("zul_" + std::to_string(count) + ".dat");
    if (!fs::exists(path)) {
        PerfLogWriter log(PerfLogWriter::Kind::Zul);
        log.Meta.TimerTicksPerSecond = 16000000;
        log.Trace(PerfLogWriter::GenerateTrace(count), static_cast<int32_t>(count / 3));
        log.Save(path);
    }
    return path;
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
double ProcStatus(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024;
    return 0;
}

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ImportZUL(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string path = LogFile(count).string();
    ProgramFolder::SetPath(path.substr(0, path.rfind('/')));

    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    for (int i = 0; i < 8; ++i) {  // the tasks of the generated trace, all valid
        table.Add(i);
        table.SetEntryID(i, 0x1000 + i);
        table.SetExitID(i, static_cast<int32_t>(0x80001000u + i));
        table.SetCalcCpu(i, true);
    }
    std::unique_ptr<cTimingData> trace;
    cNotes notes(desktop);

    double baseline = 0, peak = 0, retained = 0, refreshSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        trace.reset();  // a fresh trace, so that the figures hold only this import
        trace = std::make_unique<cTimingData>(table, desktop);
        malloc_trim(0);  // hand freed memory back, so that the resident size shows this import
        baseline = ProcStatus("VmRSS");
        ResetPeakMemory();
        state.ResumeTiming();

        cTextIF importer(*trace, notes, desktop);
        importer.ImportZUL(path);

        state.PauseTiming();
        peak = ProcStatus("VmHWM");
        retained = ProcStatus("VmRSS");
        // The validation alone, for the share of the import it takes.
        const auto start = std::chrono::steady_clock::now();
        trace->Refresh();
        refreshSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    if (trace->NumberOfStates() != static_cast<int32_t>(count) || !desktop.Boxes.empty())
        state.SkipWithError("the import did not read the whole log cleanly");

    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
    state.counters["refresh_ms"] = 1e3 * refreshSeconds / static_cast<double>(state.iterations());
    state.counters["trace_MB"] = (retained - baseline) / 1e6;
    state.counters["peak_MB"] = (peak - baseline) / 1e6;
    state.counters["peak_per_trace"] = retained > baseline ? (peak - baseline) / (retained - baseline) : 0;
}

}  // namespace

BENCHMARK(BM_ImportZUL)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
