// The whole program in processes of its own, as the user runs it:
//   build/bench/zvr_program_bench --benchmark_filter=Program
#include "BenchTrace.h"
#include "ProgramSession.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using BenchTrace::FloorReport;

// Resident memory after each command of import, Statistics... with Plot,
// export, save and open, in bytes per state of the trace (MiB beside them),
// and how long the import, export, save and open took in the program.
void BM_ProgramResidentMemory(benchmark::State& state) {
    const double floor = BenchTrace::Floor();
    for (auto _ : state) {
        const ProgramSession::Result session = ProgramSession::Run({true, true});
        if (!session.Ok) {
            state.SkipWithError(session.Error.c_str());
            break;
        }
        double most = 0;
        for (const auto& [step, bytes] : session.Resident) {
            state.counters[step + "_MiB"] = bytes / (1 << 20);
            if (step != "start") most = std::max(most, bytes / BenchTrace::StateCount);
        }
        for (const auto& [step, seconds] : session.Seconds) state.counters[step + "_ms"] = 1e3 * seconds;
        state.counters["most_B_per_state"] = most;
    }
    state.counters["floor_ms"] = 1e3 * floor;
}
BENCHMARK(BM_ProgramResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

// From the window closing after File > Exit to the end of the process, the
// busy trace imported and a plot of its statistics made; beside it the time
// from Exit to the window closed, and the statistics window and its plot
// from command to shown.
void BM_ProgramEndAfterExit(benchmark::State& state) {
    FloorReport report(state);
    for (auto _ : state) {
        const ProgramSession::Result session = ProgramSession::Run({true, false});
        if (!session.Ok) {
            state.SkipWithError(session.Error.c_str());
            break;
        }
        report.Add(session.EndSeconds);
        state.counters["close_ms"] = 1e3 * session.CloseSeconds;
        state.counters["statistics_ms"] = 1e3 * session.StatisticsSeconds;
        state.counters["plot_ms"] = 1e3 * session.PlotSeconds;
    }
}
BENCHMARK(BM_ProgramEndAfterExit)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Tools > Statistics... with the 10,000,000-state, 64-PerfID trace imported:
// from the menu item to the end of the list's first paint. Each session
// opens the window five times, the first a few seconds after the load, as a
// user would; the row's time is that of the four after the first, which is
// beside it (it makes the window and may take memory anew), with the slowest
// of each session.
void BM_ProgramStatisticsToPaint(benchmark::State& state) {
    constexpr int Opens = 5;
    FloorReport report(state);
    double first = 0;
    double slowest = 0;
    for (auto _ : state) {
        const ProgramSession::Result session = ProgramSession::Run({.StatisticsPaints = Opens});
        if (!session.Ok || session.StatisticsPaintSeconds.size() != Opens) {
            state.SkipWithError(session.Ok ? "the list was not painted" : session.Error.c_str());
            break;
        }
        const std::vector<double>& seconds = session.StatisticsPaintSeconds;
        first += seconds.front();
        slowest += *std::max_element(seconds.begin(), seconds.end());
        report.Add(std::accumulate(seconds.begin() + 1, seconds.end(), 0.0) / (Opens - 1));
    }
    const double sessions = static_cast<double>(state.iterations());
    state.counters["first_after_load_ms"] = 1e3 * first / sessions;
    state.counters["slowest_ms"] = 1e3 * slowest / sessions;
}
BENCHMARK(BM_ProgramStatisticsToPaint)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first picture of the 10,000,000-state, 64-PerfID trace after its
// import, or after File > Open of its data file (Arg 1): from OK on the
// "Timing Data Error" box, answered three seconds after it shows as a user
// reads it, to the timeline redrawn; beside the mean, the median and the
// fastest of the sessions.
void BM_ProgramFirstDrawAfterBox(benchmark::State& state) {
    FloorReport report(state);
    std::vector<double> seconds;
    for (auto _ : state) {
        const ProgramSession::Result session = ProgramSession::Run({.BoxAnswerMs = 3000, .Open = state.range(0) != 0});
        if (!session.Ok || !(session.AnsweredToRedrawSeconds > 0)) {
            state.SkipWithError(session.Ok ? "no box was answered" : session.Error.c_str());
            break;
        }
        report.Add(session.AnsweredToRedrawSeconds);
        seconds.push_back(session.AnsweredToRedrawSeconds);
    }
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = 1e3 * seconds[seconds.size() / 2];
    state.counters["fastest_ms"] = 1e3 * seconds.front();
}
BENCHMARK(BM_ProgramFirstDrawAfterBox)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
