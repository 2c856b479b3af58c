// Loading a hostile PerfID setup file: 1,000,000 or 5,000,000 sections of
// about the length of "PerfID n", none of which the table reads (21 bytes a
// section: the larger file has about 105 MB). The
// figure comes with its ratio to the floor (reading the same file and
// counting its lines) and with the load's peak memory as a multiple of the
// file's size:
//   build/bench/zvr_bench --benchmark_filter=SetupFile
#include "BenchTrace.h"

#include "model/cPerfIDData.h"
#include "support/RecordingDesktop.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The file of that many sections, written once per run.
const fs::path& HostileSetup(int sections) {
    static std::map<int, fs::path> files;
    fs::path& file = files[sections];
    if (file.empty()) {
        file = BenchTrace::Folder() / ("hostile_" + std::to_string(sections) + ".PerfIDSetup");
        std::string bytes = "[PerfID Table]\r\nNumber Of PerfIDs=64\r\n";
        char line[32];
        for (int i = 0; i < sections; ++i)
            bytes.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "[PerfID No %07d]\r\n", i)));
        std::ofstream(file, std::ios::binary) << bytes;
    }
    return file;
}

// The peak resident memory that Work adds, run in a child process of its own.
template <class Work>
double PeakBytes(Work work) {
    malloc_trim(0);
    int result[2];
    if (::pipe(result) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const double before = static_cast<double>(BenchTrace::ResidentBytes());
        work();
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        const double added = 1024.0 * static_cast<double>(usage.ru_maxrss) - before;
        const bool sent = ::write(result[1], &added, sizeof added) == sizeof added;
        ::_exit(sent ? 0 : 1);
    }
    double added = -1;
    if (child > 0 && ::read(result[0], &added, sizeof added) != sizeof added) added = -1;
    if (child > 0) ::waitpid(child, nullptr, 0);
    ::close(result[0]);
    ::close(result[1]);
    return added;
}

void BM_SetupFileHostileLoad(benchmark::State& state) {
    const std::string file = HostileSetup(static_cast<int>(state.range(0))).string();
    const auto load = [&] {
        RecordingDesktop desktop;
        cPerfIDData table(desktop);
        if (!table.LoadSetup(file, true) || table.NumberOfPerfIDs() != 64) state.SkipWithError("the setup did not load");
    };
    {
        BenchTrace::FloorReport report(state, BenchTrace::ReadFloor(file));
        for (auto _ : state) report.Time(load);
    }
    const auto bytes = static_cast<double>(fs::file_size(file));
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["peak_x_file"] = PeakBytes(load) / bytes;
}
BENCHMARK(BM_SetupFileHostileLoad)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
