// Every whole-trace command on the shared 10,000,000-state trace, each figure
// with its ratio to the floor (reading the listing and counting its lines):
//   build/bench/zvr_bench --benchmark_filter=Command
#include "BenchTrace.h"
#include "SilentTimeline.h"

#include "acquisition/cTextIF.h"
#include "model/cCPUUtilization.h"
#include "model/cDataFile.h"
#include "model/cFind.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cStatistics.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/RasterSurface.h"
#include "support/RecordingDesktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <memory>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using BenchTrace::FloorReport;

// A program's worth of objects around one trace: table, notes, the trace and a
// 1600 x 1536 timeline of 64 rows with the execution-thread line on.
struct Session {
    Session() {
        BenchTrace::FillTable(Table);
        ProgramFolder::SetPath(BenchTrace::Folder());
    }
    void ShowTimeline() {
        View.Initialize(Surface, Labels, Ruler);
        View.Reset();
        View.EnableDrawExecThread(true);
    }

    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cNotes Notes{Desktop};
    cTimingData Trace{Table, Desktop};
    RasterSurface Surface{1600, 1536};
    SilentRuler Ruler;
    SilentLabels Labels;
    cViewPort View{Trace, Table, Desktop};
};

// The trace imported once from the binary log, validated; shared by the
// commands that only read it.
Session& Loaded() {
    static const auto session = [] {
        auto s = std::make_unique<Session>();
        cTextIF(s->Trace, s->Notes, s->Desktop).ImportZUL(BenchTrace::BinaryLog().string());
        s->ShowTimeline();
        return s;
    }();
    return *session;
}

void CheckWhole(benchmark::State& state, const cTimingData& trace) {
    if (trace.NumberOfStates() != BenchTrace::StateCount) state.SkipWithError("the trace did not load whole");
}

template <class Import>
void RunImport(benchmark::State& state, const fs::path& file, Import import) {
    std::unique_ptr<Session> session;
    FloorReport report(state);
    for (auto _ : state) {
        session.reset();
        malloc_trim(0);
        session = std::make_unique<Session>();
        cTextIF importer(session->Trace, session->Notes, session->Desktop);
        report.Time([&] { import(importer, file.string()); });
    }
    CheckWhole(state, session->Trace);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

void ImportListing(cTextIF& importer, const std::string& path) { importer.ImportSingleLinePerStateSpace(path); }

// The listing as the export writes it (CR LF) and with LF line ends alone.
void BM_CommandImportListing(benchmark::State& state) { RunImport(state, BenchTrace::Listing(), ImportListing); }
BENCHMARK(BM_CommandImportListing)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_CommandImportListingLf(benchmark::State& state) { RunImport(state, BenchTrace::ListingLf(), ImportListing); }
BENCHMARK(BM_CommandImportListingLf)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommandImportBinary(benchmark::State& state) {
    RunImport(state, BenchTrace::BinaryLog(),
              [](cTextIF& importer, const std::string& path) { importer.ImportZUL(path); });
}
BENCHMARK(BM_CommandImportBinary)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident bytes per state: after the import, then with the timeline index
// (a first Draw) and the statistics of every PerfID built.
void BM_CommandResidentMemory(benchmark::State& state) {
    const std::string log = BenchTrace::BinaryLog().string();  // made before the count starts
    for (auto _ : state) {
        malloc_trim(0);
        const double before = static_cast<double>(BenchTrace::ResidentBytes());
        Session session;
        cTextIF(session.Trace, session.Notes, session.Desktop).ImportZUL(log);
        const double imported = static_cast<double>(BenchTrace::ResidentBytes());
        session.ShowTimeline();
        cStatistics statistics(session.Trace);
        for (std::int32_t p = 0; p < BenchTrace::PerfIDCount; ++p) {
            statistics.CalculateStatistics(p, 1, p, 0);
            statistics.CalculateStatistics(p, 1, p, 1);
        }
        const double built = static_cast<double>(BenchTrace::ResidentBytes());
        CheckWhole(state, session.Trace);
        state.counters["after_import_B_per_state"] = (imported - before) / BenchTrace::StateCount;
        state.counters["all_built_B_per_state"] = (built - before) / BenchTrace::StateCount;
    }
}
BENCHMARK(BM_CommandResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first Draw of a newly validated trace, which builds the timeline
// index. Arg: milliseconds from the validation to the Draw, as while the user
// answers its summary box; the index is made meanwhile.
void BM_CommandFirstDraw(benchmark::State& state) {
    Session& s = Loaded();
    FloorReport report(state);
    for (auto _ : state) {
        s.Trace.Refresh();  // a new generation: the index is built again
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        report.Time([&] { s.View.Draw(); });
    }
}
BENCHMARK(BM_CommandFirstDraw)->Arg(0)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first Draw after an import in a process of its own, whose memory is
// all fresh, as when the program has just started; and the same after a
// pause of a few seconds, as when the user answers a box first.
bool RunFirstDrawProgram(double& ImportMs, double& DrawMs, int PauseMs = 0) {
    const std::string command = std::string(ZVR_FIRST_DRAW_PROGRAM) + " " + BenchTrace::BinaryLog().string() + " " +
                                std::to_string(PauseMs);
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child) return false;
    int states = 0;
    const bool read = std::fscanf(child, "%d %lf %lf", &states, &ImportMs, &DrawMs) == 3;
    const int status = ::pclose(child);
    return read && status == 0 && states == BenchTrace::StateCount;
}

// Arg: the pause in milliseconds.
void BM_CommandFirstDrawFreshProcess(benchmark::State& state) {
    FloorReport report(state);
    double importMs = 0;
    for (auto _ : state) {
        double imported = 0, drawn = 0;
        if (!RunFirstDrawProgram(imported, drawn, static_cast<int>(state.range(0)))) {
            state.SkipWithError("the first-draw program failed");
            break;
        }
        report.Add(drawn / 1e3);
        importMs += imported;
    }
    state.counters["import_ms"] = importMs / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_CommandFirstDrawFreshProcess)->Arg(0)->Arg(3000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// An import as a whole process (zvr_import), on memory it never had, with the
// blocks of its heap moved by Shift bytes first: the validation's per-chunk
// blocks then start at each place a 64-byte cache line has in steps of 16
// bytes, as file names of other lengths put them. Its wall and processor
// seconds.
bool RunImportProgram(const char* Kind, const fs::path& File, std::int64_t Shift, double& Seconds,
                      double& CpuSeconds) {
    const std::string command =
        std::string(ZVR_IMPORT_PROGRAM) + " " + Kind + " " + File.string() + " " + std::to_string(Shift);
    const auto cpu = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    const double cpuBefore = cpu();
    const auto start = std::chrono::steady_clock::now();
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child) return false;
    int states = 0;
    const bool read = std::fscanf(child, "%d states", &states) == 1;
    for (char line[256]; std::fgets(line, sizeof line, child);) {
    }
    const int status = ::pclose(child);
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CpuSeconds = cpu() - cpuBefore;
    return read && status == 0 && states == BenchTrace::StateCount;
}

// Arg: the shift of the heap. A median of fresh processes for each; with
// --benchmark_enable_random_interleaving=true the shifts take turns.
void RunImportPrograms(benchmark::State& state, const char* Kind, const fs::path& File) {
    FloorReport report(state);
    double cpuSeconds = 0;
    for (auto _ : state) {
        double seconds = 0, cpu = 0;
        if (!RunImportProgram(Kind, File, state.range(0), seconds, cpu)) {
            state.SkipWithError("the import program failed");
            break;
        }
        report.Add(seconds);
        cpuSeconds += cpu;
    }
    state.counters["cpu_ms"] = 1e3 * cpuSeconds / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
void BM_CommandImportBinaryFreshProcess(benchmark::State& state) {
    RunImportPrograms(state, "zul", BenchTrace::BinaryLog());
}
BENCHMARK(BM_CommandImportBinaryFreshProcess)->DenseRange(0, 48, 16)->Iterations(1)->Repetitions(7)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_CommandDataFileLoadFreshProcess(benchmark::State& state) {
    RunImportPrograms(state, "datafile", BenchTrace::DataFile());
}
BENCHMARK(BM_CommandDataFileLoadFreshProcess)->DenseRange(0, 48, 16)->Iterations(1)->Repetitions(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void DrawWholeTrace(benchmark::State& state, bool thread) {
    Session& s = Loaded();
    s.View.EnableDrawExecThread(thread);
    s.View.SetZoomLevel(100);
    s.View.Draw();
    FloorReport report(state);
    for (auto _ : state) report.Time([&] { s.View.Draw(); });
    s.View.EnableDrawExecThread(true);
}
void BM_CommandDrawWholeTraceThreadOn(benchmark::State& state) { DrawWholeTrace(state, true); }
BENCHMARK(BM_CommandDrawWholeTraceThreadOn)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_CommandDrawWholeTraceThreadOff(benchmark::State& state) { DrawWholeTrace(state, false); }
BENCHMARK(BM_CommandDrawWholeTraceThreadOff)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same on a screen of twice the pixels each way (3200 x 2000 at a device
// pixel ratio of 2): the surface is 3200 pixels wide and 64 rows of 48 pixels
// high.
void BM_CommandDrawWholeTraceHiDpi(benchmark::State& state) {
    Session& s = Loaded();
    RasterSurface surface(3200, 64 * 48, 7.5);
    SilentRuler ruler;
    SilentLabels labels;
    cViewPort view(s.Trace, s.Table, s.Desktop);
    view.Initialize(surface, labels, ruler);
    view.Reset();
    view.EnableDrawExecThread(true);
    FloorReport report(state);
    for (auto _ : state) report.Time([&] { view.Draw(); });
}
BENCHMARK(BM_CommandDrawWholeTraceHiDpi)->UseManualTime()->Unit(benchmark::kMillisecond);

// A view of a thousandth of the trace, execution-thread line on.
void BM_DrawZoomed(benchmark::State& state) {
    Session& s = Loaded();
    s.View.SetZoomLevel(0.1);
    for (auto _ : state) s.View.Draw();
    s.View.SetZoomLevel(100);
}
BENCHMARK(BM_DrawZoomed)->Unit(benchmark::kMillisecond);

// Width and interval of all 64 PerfIDs, as the statistics window computes
// them, each time with a fresh statistics object.
void BM_CommandStatisticsAllPerfIDs(benchmark::State& state) {
    Session& s = Loaded();
    FloorReport report(state);
    for (auto _ : state) {
        report.Time([&] {
            cStatistics statistics(s.Trace);
            for (std::int32_t p = 0; p < BenchTrace::PerfIDCount; ++p) {
                statistics.CalculateStatistics(p, 1, p, 0);
                statistics.CalculateStatistics(p, 1, p, 1);
            }
            benchmark::DoNotOptimize(statistics.TotalCount());
        });
    }
}
BENCHMARK(BM_CommandStatisticsAllPerfIDs)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Width and interval of all 64 PerfIDs between two times that cover the
// middle half of the trace.
void BM_StatisticsAllPerfIDsBetweenTimes(benchmark::State& state) {
    Session& s = Loaded();
    const double total = s.Trace.TotalTime();
    cStatistics statistics(s.Trace);
    for (auto _ : state) {
        for (std::int32_t p = 0; p < BenchTrace::PerfIDCount; ++p) {
            statistics.CalculateStatisticsM2M(total / 4, total * 3 / 4, p, 1, p, 0);
            statistics.CalculateStatisticsM2M(total / 4, total * 3 / 4, p, 1, p, 1);
        }
        benchmark::DoNotOptimize(statistics.TotalCount());
    }
}
BENCHMARK(BM_StatisticsAllPerfIDsBetweenTimes)->Unit(benchmark::kMillisecond);

// Rising edges of one PerfID to the falling edges of another.
void BM_StatisticsTwoPerfIDs(benchmark::State& state) {
    Session& s = Loaded();
    cStatistics statistics(s.Trace);
    for (auto _ : state) {
        statistics.CalculateStatistics(0, 1, 1, 0);
        benchmark::DoNotOptimize(statistics.TotalCount());
    }
}
BENCHMARK(BM_StatisticsTwoPerfIDs)->Unit(benchmark::kMillisecond);

void BM_CommandCPUUtilization(benchmark::State& state) {
    Session& s = Loaded();
    FloorReport report(state);
    for (auto _ : state) {
        report.Time([&] {
            cCPUUtilization cpu(s.Trace, s.Desktop);
            cpu.CalculateCPU();
            benchmark::DoNotOptimize(cpu.AveCPU());
        });
    }
}
BENCHMARK(BM_CommandCPUUtilization)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Milliseconds to write as many bytes as File holds through a save's
// temporary file, flushed to disk and renamed, as the save does: the part of
// a save's time that the disk, not the program, sets.
double WriteFloorMs(const fs::path& File) {
    const fs::path target = BenchTrace::Folder() / "write_floor.bin";
    const std::string block(4 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    {
        AtomicFile out(target);
        for (std::uintmax_t left = fs::file_size(File); left > 0; left -= std::min<std::uintmax_t>(left, block.size()))
            out.Write(std::string_view(block).substr(0, static_cast<std::size_t>(std::min<std::uintmax_t>(left, block.size()))));
        out.Commit();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    fs::remove(target);
    return ms;
}

void BM_CommandExportSpaceDelimited(benchmark::State& state) {
    Session& s = Loaded();
    const fs::path file = BenchTrace::Folder() / "export.txt";
    FloorReport report(state);
    for (auto _ : state)
        report.Time([&] {
            if (!cTextIF(s.Trace, s.Notes, s.Desktop).Export(file.string(), " "))
                state.SkipWithError("the export failed");
        });
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    state.counters["write_floor_ms"] = WriteFloorMs(file);
}
BENCHMARK(BM_CommandExportSpaceDelimited)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommandDataFileSave(benchmark::State& state) {
    Session& s = Loaded();
    const fs::path file = BenchTrace::Folder() / "save.zvr";
    FloorReport report(state);
    for (auto _ : state)
        report.Time([&] {
            if (!cDataFile::Save(file.string(), s.Notes, s.Table, s.Trace)) state.SkipWithError("save failed");
        });
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    state.counters["write_floor_ms"] = WriteFloorMs(file);
    fs::remove(file);
}
BENCHMARK(BM_CommandDataFileSave)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading, parsing and validating the whole file into fresh objects.
void BM_CommandDataFileLoad(benchmark::State& state) {
    const std::string file = BenchTrace::DataFile().string();
    std::unique_ptr<Session> loaded;
    FloorReport report(state);
    for (auto _ : state) {
        loaded.reset();
        malloc_trim(0);
        loaded = std::make_unique<Session>();
        report.Time([&] {
            if (!cDataFile::Load(file, loaded->Notes, loaded->Table, loaded->Trace))
                state.SkipWithError("load failed");
        });
    }
    CheckWhole(state, loaded->Trace);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}
BENCHMARK(BM_CommandDataFileLoad)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Patterns that hold nowhere, searched over the whole trace from its start
// (forward) or from State 2's last state (backward: a State 1 without a later
// State 2 would end the search at once); every candidate State 1 is looked at.
struct Pattern {
    std::int32_t Mode;
    std::int32_t PerfID1, Edge1, PerfID2, Edge2, PerfID3, Edge3;
    std::int32_t Direction;
};

void SearchNoMatch(benchmark::State& state, const Pattern& pattern) {
    Session& s = Loaded();
    cFind find(s.Trace, s.Desktop);
    find.Initialize(s.View);
    find.SetSearchMode(pattern.Mode);
    find.SetPerfID1(pattern.PerfID1);
    find.SetEdge1(pattern.Edge1);
    find.SetPerfID2(pattern.PerfID2);
    find.SetEdge2(pattern.Edge2);
    find.SetPerfID3(pattern.PerfID3);
    find.SetEdge3(pattern.Edge3);
    // State 2 less than 0 us after State 1: never.
    find.SetConditionalOperator(ConditionalOperatorType::LessThan);
    find.SetTime(0);
    find.SetUnits(UnitsType::Microseconds);
    FloorReport report(state);
    for (auto _ : state) {
        find.SetStartState(pattern.Direction == 0 ? 0 : s.Trace.LastStateByPerfID(pattern.PerfID2) - 1);
        s.View.Marker1.SetTime(-1);
        report.Time([&] { find.Find(pattern.Direction, true); });
        if (s.View.Marker1.Time() != -1) state.SkipWithError("the pattern was found");
    }
}

constexpr std::int32_t Rising = EdgeType::Rising;
constexpr std::int32_t Any = EdgeType::AnyEdge;

// State 1 of one PerfID followed by a state of another.
void BM_CommandPatternSearchNoMatch(benchmark::State& state) {
    SearchNoMatch(state, {SearchModeType::FollowedBy, 0, Rising, 1, Rising, 0, 0, 0});
}
BENCHMARK(BM_CommandPatternSearchNoMatch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Any edge of one PerfID followed by any edge of another: twice the candidates.
void BM_CommandPatternSearchAnyEdges(benchmark::State& state) {
    SearchNoMatch(state, {SearchModeType::FollowedBy, 0, Any, 1, Any, 0, 0, 0});
}
BENCHMARK(BM_CommandPatternSearchAnyEdges)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommandPatternSearchAnyEdgesBackward(benchmark::State& state) {
    SearchNoMatch(state, {SearchModeType::FollowedBy, 0, Any, 1, Any, 0, 0, 1});
}
BENCHMARK(BM_CommandPatternSearchAnyEdgesBackward)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// State 2 and State 3 alike: State 2 is never before State 3.
void BM_CommandPatternSearchBefore(benchmark::State& state) {
    SearchNoMatch(state, {SearchModeType::FollowedByBefore, 0, Any, 1, Rising, 1, Rising, 0});
}
BENCHMARK(BM_CommandPatternSearchBefore)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommandPatternSearchBeforeBackward(benchmark::State& state) {
    SearchNoMatch(state, {SearchModeType::FollowedByBefore, 0, Any, 1, Rising, 1, Rising, 1});
}
BENCHMARK(BM_CommandPatternSearchBeforeBackward)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One state of a PerfID in the table that never occurs.
void BM_CommandPatternSearchAbsentPerfID(benchmark::State& state) {
    SearchNoMatch(state, {SearchModeType::OneTime, 64, Any, 0, 0, 0, 0, 0});
}
BENCHMARK(BM_CommandPatternSearchAbsentPerfID)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Releasing a loaded trace with its timeline index (built by a first Draw,
// as the window draws it) and statistics, as the program does when it ends.
void BM_CommandReleaseLoadedTrace(benchmark::State& state) {
    FloorReport report(state);
    for (auto _ : state) {
        auto session = std::make_unique<Session>();
        cTextIF(session->Trace, session->Notes, session->Desktop).ImportZUL(BenchTrace::BinaryLog().string());
        session->ShowTimeline();
        session->View.Draw();
        auto statistics = std::make_unique<cStatistics>(session->Trace);
        statistics->CalculateStatistics(0, 1, 0, 0);
        report.Time([&] {
            statistics.reset();
            session.reset();
        });
    }
}
BENCHMARK(BM_CommandReleaseLoadedTrace)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
