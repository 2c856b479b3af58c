// Export of a large trace as a text listing, and the import and validation
// of that listing.
#include "acquisition/ListingReader.h"
#include "acquisition/ListingText.h"
#include "acquisition/cTextIF.h"
#include "model/cErrorLog.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/ParallelChunks.h"
#include "platform/ProgramFolder.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generated traces and the table that the import fills are both made with this count, so the
// listing's PerfIDs are ones the table knows.
constexpr std::int32_t PerfIDs = 8;

// Created on each call; create_directories does nothing when the folder already exists. Listings,
// the export target and the import's program folder all live here.
fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() / "zvr_bench";
    fs::create_directories(folder);
    return folder;
}

// One generated trace per size, with its table, kept for all benchmarks.
struct Setup {
    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cTimingData Trace{Table, Desktop};
    cNotes Notes{Desktop};
};

// Each count is generated on its first request and kept in a static map for the rest of the
// process. The Setup lives on the heap, so the reference returned stays valid when the map gains
// other sizes.
Setup& TraceOf(std::int32_t count) {
    static std::map<std::int32_t, std::unique_ptr<Setup>> setups;
    auto& setup = setups[count];
    if (!setup) {
        setup = std::make_unique<Setup>();
        TraceGenerator::FillTable(setup->Table, PerfIDs);
        TraceSpec spec;
        spec.States = count;
        spec.PerfIDs = PerfIDs;
        TraceGenerator::AddTo(setup->Trace, TraceGenerator::Generate(spec));
    }
    return *setup;
}

// The listing of the trace of `count` states, exported once per run.
std::string ListingOf(std::int32_t count) {
    const fs::path path = Folder() / ("listing_" + std::to_string(count) + ".txt");
    static std::map<std::int32_t, bool> written;
    // The flag lives only for this process, so each run exports the listing again, over any file
    // left by an earlier run.
    if (!written[count]) {
        Setup& setup = TraceOf(count);
        // Blank delimited, the same " " that BM_ReadListing hands to ListingReader.
        cTextIF(setup.Trace, setup.Notes, setup.Desktop).Export(path.string(), " ");
        written[count] = true;
    }
    return path.string();
}

void BM_ExportListing(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    Setup& setup = TraceOf(count);
    const std::string path = (Folder() / "export.txt").string();
    for (auto _ : state) {
        cTextIF importer(setup.Trace, setup.Notes, setup.Desktop);
        if (!importer.Export(path, " ")) state.SkipWithError("the export failed");
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Every iteration overwrites the same file, so its size after the loop is the size of each
    // export.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

// The whole import: reading, checking, adding and Refresh.
void BM_ImportListing(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const std::string path = ListingOf(count);
    ProgramFolder::SetPath(Folder());
    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    TraceGenerator::FillTable(table, PerfIDs);
    cNotes notes(desktop);
    std::unique_ptr<cTimingData> trace;
    for (auto _ : state) {
        // The store is replaced while timing is paused, so the old trace's destruction and the new
        // one's construction stay out of the figure and each import starts on an empty trace.
        state.PauseTiming();
        trace = std::make_unique<cTimingData>(table, desktop);
        state.ResumeTiming();
        cTextIF(*trace, notes, desktop).ImportSingleLinePerStateSpace(path);
    }
    // Only the last iteration's trace is checked.
    if (trace->NumberOfStates() != count) state.SkipWithError("the listing did not read back whole");
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

// The listing's part alone: the file read and every line checked and added.
void BM_ReadListing(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const std::string path = ListingOf(count);
    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    std::unique_ptr<cTimingData> trace;
    for (auto _ : state) {
        state.PauseTiming();
        trace = std::make_unique<cTimingData>(table, desktop);
        state.ResumeTiming();
        // The workers and the text buffer are built inside the timed part on every iteration, so
        // their setup counts too.
        ParallelChunks workers;
        ListingText text;
        std::string description;
        text.Read(path, description, workers);
        cErrorLog log(desktop);
        // The rows go straight into the trace, with errors collected in a log of their own; no
        // cTextIF is involved and no Refresh follows.
        ListingReader(ListingReader::Layout::OneLinePerState, " ", *trace, log).Read(text, workers);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_ExportListing)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportListing)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadListing)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(3);
