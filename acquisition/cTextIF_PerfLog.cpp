// The pieces every binary performance log shares: reading its blocks and
// walking its ring of entries.
#include "acquisition/cTextIF.h"

#include "model/Errors.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cErrorLog.h"
#include "model/cTimingData.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

namespace {

void AppendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// "<marker>, U32:<u>, L32:<l>, REL:<rel>, ABS:<abs>"
std::string EntryLine(std::uint32_t Marker, std::int64_t U, std::int64_t L, double Rel,
                      double Abs) {
    std::string line = Hex8(static_cast<std::int32_t>(Marker));
    line.reserve(80);
    line += ", U32:";
    AppendNumber(line, U);
    line += ", L32:";
    AppendNumber(line, L);
    line += ", REL:";
    line += NumberFormat::General(Rel);
    line += ", ABS:";
    line += NumberFormat::General(Abs);
    return line;
}

}  // namespace

std::uint64_t cTextIF::OpenBinary(const std::string& Filename, std::ifstream& File) {
    const std::filesystem::path path(Filename);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ImportFailure("File not found");
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) throw ImportFailure(ec.message());
    errno = 0;
    File.open(path, std::ios::binary);
    if (!File.is_open())
        throw ImportFailure(errno ? std::strerror(errno) : "Cannot Open File");
    return size;
}

std::vector<unsigned char> cTextIF::ReadBlock(std::ifstream& File, std::uint64_t Offset,
                                              std::size_t Count) {
    std::vector<unsigned char> block(Count, 0);
    File.clear();
    File.seekg(static_cast<std::streamoff>(Offset));
    if (File) File.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(Count));
    if (File.bad()) throw ImportFailure("Error Reading File");
    File.clear();
    return block;
}

cTextIF::RingReader cTextIF::FileRing(std::ifstream& File, std::uint64_t Offset,
                                      PerfLogLayout Layout, bool BigEndian) {
    return [&File, Offset, Layout, BigEndian](std::int64_t First, std::size_t Count,
                                              PerfLogEntry* Out) {
        const auto bytes = static_cast<std::streamsize>(Count * PerfLog::EntrySize);
        File.clear();
        File.seekg(static_cast<std::streamoff>(Offset + static_cast<std::uint64_t>(First) *
                                                            PerfLog::EntrySize));
        File.read(reinterpret_cast<char*>(Out), bytes);  // decoded in place below
        if (!File || File.gcount() != bytes) throw ImportFailure("Error Reading File");
        PerfLog::DecodeInPlace(Out, Count, Layout, BigEndian);
    };
}

void cTextIF::CheckDataCount(std::int64_t Count) {
    if (Count < 0) throw ImportFailure("Data Count Is Negative");
}

void cTextIF::WalkRing(std::int64_t Count, std::int32_t DataStart, const RingReader& Read,
                       const RingTiming& Timing, cErrorLog& ImportLog) {
    // A start below 0 lies outside any ring; an empty ring from 0 is an empty trace.
    if (DataStart < 0 || (Count > 0 && DataStart >= Count))
        throw ImportFailure("Data Start Index Is Outside The Ring");
    if (Count == 0) return;

    // The value of a timer word as the log reads it.
    const auto word = [&](std::uint32_t w) -> std::int64_t {
        return Timing.SignedWords ? static_cast<std::int64_t>(static_cast<std::int32_t>(w))
                                  : static_cast<std::int64_t>(w);
    };

    m_TimingData.Reserve(static_cast<std::int32_t>(Count));
    constexpr std::int64_t BlockEntries = 65536;
    std::vector<PerfLogEntry> block(static_cast<std::size_t>(std::min(Count, BlockEntries)));
    std::int64_t base = 0;
    double previous = 0;  // time of the last entry added
    bool first = true;

    // From the oldest entry to the end of the ring, then from its start up to the oldest.
    for (const auto& [from, to] : {std::pair<std::int64_t, std::int64_t>{DataStart, Count},
                                  std::pair<std::int64_t, std::int64_t>{0, DataStart}}) {
        for (std::int64_t at = from; at < to; at += BlockEntries) {
            const auto n = static_cast<std::size_t>(std::min(BlockEntries, to - at));
            Read(at, n, block.data());
            if (at == DataStart) base = word(block[0].U32);
            for (std::size_t i = 0; i < n; ++i) {
                const PerfLogEntry& entry = block[i];
                const std::int64_t u = word(entry.U32);
                const std::int64_t l = word(entry.L32);
                const std::int64_t wraps = u - base;
                if (Timing.SignedWords && (wraps < std::numeric_limits<std::int32_t>::min() ||
                                           wraps > std::numeric_limits<std::int32_t>::max()))
                    throw OverflowError("Overflow");
                const double t = Timing.ToMicroseconds(static_cast<double>(l) +
                                                       static_cast<double>(wraps) * Timing.Rollover);
                if (!std::isfinite(t)) throw ImportFailure("Entry Time Is Not A Finite Number");

                if (Timing.SkipBackwards && previous > t) {
                    ImportLog.Add(0, ErrorType::Error,
                                  ImportLog.IsFull()
                                      ? std::string()
                                      : EntryLine(entry.Marker, u, l, t - previous, t) +
                                            " Invalid Time Skipped");
                    continue;
                }
                if (Timing.LogEntries) {
                    ImportLog.Add(0, ErrorType::Information,
                                  ImportLog.IsFull()
                                      ? std::string()
                                      : EntryLine(entry.Marker, u, l, t - previous, t));
                }
                // The first state added starts the time base, whatever its time.
                m_TimingData.Add(static_cast<std::int32_t>(entry.Marker),
                                 first ? 0.0 : t - previous, 1);
                previous = t;
                first = false;
            }
        }
    }
}
