/*
 * Makes the shared benchmark trace and its files once per process: the generated states, a
 * space-delimited listing exported through cTextIF, an LF-only copy of that listing, ZUL logs
 * written by PerfLogWriter, and a data file made by importing the log. Each file accessor keeps a
 * function-local static, so its file is written on the first call and later calls return the same
 * path; DataFile depends on BinaryLog, and ListingLf on Listing. ReadFloor times a raw memchr line
 * count, and FloorReport sets each result against that floor. ResidentBytes reads the process's
 * resident set.
 */
#include "BenchTrace.h"

#include "acquisition/cTextIF.h"
#include "model/cDataFile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/PerfLogWriter.h"
#include "support/RecordingDesktop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace BenchTrace {

namespace fs = std::filesystem;

fs::path Folder() {
    const fs::path folder = fs::temp_directory_path() / "zvr_bench";
    // Creating folders that already exist does nothing, so every call may do it.
    fs::create_directories(folder);
    return folder;
}

namespace {

std::vector<TraceState> Generate(std::int32_t PerfIDs) {
    TraceSpec spec;
    spec.States = StateCount;
    spec.PerfIDs = PerfIDs;
    return TraceGenerator::Generate(spec);
}

// The states as a ZUL 4.2.1 log with a timer of 4 MHz.
fs::path WriteBinaryLog(const std::vector<TraceState>& States, const std::string& Name) {
    // State times become ticks at 4 per microsecond, so a state at 12.5 becomes tick 50.
    constexpr std::uint32_t TicksPerSecond = 4'000'000;  // quarter microseconds
    std::vector<PerfLogWriter::Sample> samples;
    samples.reserve(States.size());
    for (const TraceState& state : States)
        samples.push_back({static_cast<std::uint32_t>(state.data),
                           static_cast<std::uint64_t>(std::llround(state.Time * 4))});
    PerfLogWriter log(PerfLogWriter::Kind::Zul);
    log.Meta.TimerTicksPerSecond = TicksPerSecond;
    log.Trace(samples);
    const fs::path file = Folder() / Name;
    log.Save(file);
    return file;
}

}  // namespace

const std::vector<TraceState>& States() {
    // Built on the first call and shared by every later caller.
    static const std::vector<TraceState> states = Generate(PerfIDCount);
    return states;
}

const std::vector<TraceState>& BusyStates() {
    static const std::vector<TraceState> states = Generate(BusyPerfIDCount);
    return states;
}

void FillTable(cPerfIDData& table) { TraceGenerator::FillTable(table, PerfIDCount); }

namespace {

// The trace's table, notes and an empty trace, to write the files from.
struct Work {
    // The body runs after all members are built, so the table is filled after the trace has been
    // made on it.
    Work() { FillTable(Table); }
    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cTimingData Trace{Table, Desktop};
    cNotes Notes{Desktop};
};

}  // namespace

const fs::path& Listing() {
    static const fs::path path = [] {
        const fs::path listing = Folder() / "trace_10M.txt";
        Work work;
        TraceGenerator::AddTo(work.Trace, States());
        // Exported with a space delimiter, as the single-line listing the text import reads.
        if (!cTextIF(work.Trace, work.Notes, work.Desktop).Export(listing.string(), " "))
            throw std::runtime_error("the benchmark listing could not be written");
        return listing;
    }();
    return path;
}

const fs::path& ListingLf() {
    static const fs::path path = [] {
        const fs::path listing = Folder() / "trace_10M_lf.txt";
        std::ifstream in(Listing(), std::ios::binary);
        std::ofstream out(listing, std::ios::binary | std::ios::trunc);
        // The listing is copied in 4 MiB blocks with every carriage return dropped, so each CR LF
        // line ends in LF alone; a CR at a block's edge is removed like any other.
        std::vector<char> block(1 << 22);
        while (in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            // gcount also covers the short last read, whose failure ends the loop only after its
            // bytes are written.
            const auto end = std::remove(block.begin(), block.begin() + in.gcount(), '\r');
            out.write(block.data(), end - block.begin());
        }
        if (!out.flush()) throw std::runtime_error("the benchmark listing could not be written");
        return listing;
    }();
    return path;
}

const fs::path& BinaryLog() {
    // The log is made once from the same states as the listing.
    static const fs::path path = WriteBinaryLog(States(), "trace_10M.dat");
    return path;
}

const fs::path& BusyBinaryLog() {
    static const fs::path path = WriteBinaryLog(BusyStates(), "trace_10M_busy.dat");
    return path;
}

const fs::path& DataFile() {
    static const fs::path path = [] {
        const fs::path file = Folder() / "trace_10M.zvr";
        Work work;
        // The data file holds what importing the ZUL log produced, so it depends on BinaryLog.
        cTextIF(work.Trace, work.Notes, work.Desktop).ImportZUL(BinaryLog().string());
        if (!cDataFile::Save(file.string(), work.Notes, work.Table, work.Trace))
            throw std::runtime_error("the benchmark data file could not be written");
        return file;
    }();
    return path;
}

namespace {

// One pass: the listing's bytes read in large blocks, its lines counted.
double CountLinesOnce(const fs::path& file, std::size_t& lines) {
    // The timing includes opening and closing the file, not only the reads.
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("the benchmark file cannot be read: " + file.string());
    // One 1 MiB buffer is reused by every pass, so only the first pass pays for its allocation.
    static std::vector<char> buffer(1 << 20);
    lines = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        const char* p = buffer.data();
        const char* end = p + got;
        // Counts LF bytes, so a last line without a line end is not counted.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
    }
    ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

double ReadFloor(const fs::path& file) {
    double best = std::numeric_limits<double>::infinity();
    std::size_t lines = 0;
    // The best of three passes, the earlier ones leaving the file in the cache.
    for (int pass = 0; pass < 3; ++pass) best = std::min(best, CountLinesOnce(file, lines));
    // Keeps the count live so the scan is not optimized away.
    benchmark::DoNotOptimize(lines);
    return best;
}

double Floor() { return ReadFloor(Listing()); }

FloorReport::~FloorReport() {
    // A benchmark that ran no timed work reports no counters and avoids dividing by zero.
    if (m_Count == 0) return;
    const double mean = m_Seconds / static_cast<double>(m_Count);
    m_State.counters["floor_ms"] = 1e3 * m_Floor;
    // A mean of 0.9 s against a floor of 0.3 s reports x_floor = 3.
    m_State.counters["x_floor"] = mean / m_Floor;
}

std::size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        // The second field of statm is the resident size in pages; a read that fails leaves it at
        // 0, so the result is 0.
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(file);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace BenchTrace
