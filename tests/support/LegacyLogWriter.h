#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Builds the older big-endian performance logs (MVK, PLD 3.3, PLD 4.1) for
// tests, benchmarks and sample files: a 64-byte file header, the log header
// (132 bytes, 56 for PLD 3.3) and the ring of 12-byte entries (marker, lower
// timer word, upper timer word). MVK timers run at 16666666 ticks per second;
// the PLD timers count seconds (upper) and microseconds (lower).
struct LegacyLogWriter {
    enum class Kind { MVK, PLD33, PLD41 };
    struct Entry {
        std::int32_t Marker = 0;
        std::int32_t U32 = 0;
        std::int32_t L32 = 0;
    };

    Kind LogKind = Kind::PLD41;
    std::int32_t State = 1;
    std::int32_t Mode = 2;
    std::array<std::int32_t, 4> FilterMask{-1, -1, 0, 0};
    std::array<std::int32_t, 4> TriggerMask{0, 0, 0, 0};
    std::int32_t TriggerCount = 0;
    std::int32_t DataStart = 0;
    std::optional<std::int32_t> DataEnd;    // default: DataCount
    std::optional<std::int32_t> DataCount;  // default: Entries.size()
    std::int32_t DataToWrite = 0;
    std::int32_t ChildId = 0;
    std::int32_t InvaldMarkerReported = 0;
    std::vector<Entry> Entries;  // in ring order, index 0 first

    std::size_t HeaderSize() const { return LogKind == Kind::PLD33 ? 56 : 132; }
    std::string Bytes() const;
    // False when the file cannot be written.
    bool Write(const std::filesystem::path& Path) const;

    // A ring of Count entries alternating between an entry and an exit
    // marker, Step microseconds apart, started at DataStart (wrapped).
    static LegacyLogWriter Sample(Kind LogKind, std::int32_t Count, double StepUs);
};
