#pragma once

#include "support/TraceGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

class cPerfIDData;

// The generator's trace of 10,000,000 states over 64 PerfIDs that the
// benchmarks of whole-trace commands share, the files made of it, and the
// floor every figure is compared with: reading the listing's bytes and
// counting its lines with memchr, measured in the same run.
namespace BenchTrace {

constexpr std::int32_t StateCount = 10'000'000;
constexpr std::int32_t PerfIDCount = 64;

// The temporary folder of the benchmarks' files.
std::filesystem::path Folder();

// The generated states, made once per run.
const std::vector<TraceState>& States();
// Replaces the table by the trace's 64 PerfIDs.
void FillTable(cPerfIDData& table);

// The trace as a single-line, space-delimited listing with CR LF line ends
// (as the export writes it) and with LF alone (about 258 MB), the same events
// as a ZUL 4.2.1 log (timer at 4 MHz, so every time is a whole number of
// ticks), and the data file of the log's import; each written once per run.
const std::filesystem::path& Listing();
const std::filesystem::path& ListingLf();
const std::filesystem::path& BinaryLog();
const std::filesystem::path& DataFile();

// A trace of as many states over 9 PerfIDs, whose widths and intervals have
// about 555,000 pairs each: the series that the plot's benchmarks draw. Its
// table, and the trace as a ZUL 4.2.1 log like BinaryLog, written once per run.
constexpr std::int32_t BusyPerfIDCount = 9;
const std::vector<TraceState>& BusyStates();
const std::filesystem::path& BusyBinaryLog();

// Seconds to read a file and count its lines with memchr, the best of three
// passes over the cached file.
double ReadFloor(const std::filesystem::path& file);
// ReadFloor of the listing.
double Floor();

// Times the work of each iteration and reports it against the floor, which it
// measures when it is made: register the benchmark with UseManualTime().
//   FloorReport report(state);
//   for (auto _ : state) { untimed set-up; report.Time([&] { work; }); }
class FloorReport {
public:
    explicit FloorReport(benchmark::State& state) : FloorReport(state, Floor()) {}
    // Against a floor of other work, in seconds.
    FloorReport(benchmark::State& state, double floor) : m_State(state), m_Floor(floor) {}
    ~FloorReport();
    FloorReport(const FloorReport&) = delete;
    FloorReport& operator=(const FloorReport&) = delete;

    template <class Work>
    void Time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // A time the caller measured itself: work that ends inside an event loop.
    void Add(double seconds) {
        m_State.SetIterationTime(seconds);
        m_Seconds += seconds;
        ++m_Count;
    }

private:
    benchmark::State& m_State;
    double m_Floor;
    double m_Seconds = 0;
    std::int64_t m_Count = 0;
};

// Resident memory of the process in bytes.
std::size_t ResidentBytes();

}  // namespace BenchTrace
