#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Builds KRV files for tests, benchmarks and sample files: three free lines,
// then comma-separated lines whose sixth column carries the hexadecimal
// digits of a big-endian byte stream (an 18-word header and a ring of
// 12-byte entries: marker, upper timer word, lower timer word).
struct KrvWriter {
    struct Entry {
        std::int32_t Marker = 0;
        std::uint32_t U32 = 0;
        std::uint32_t L32 = 0;
    };

    std::int32_t Version = 1;
    std::int32_t TimerNsPerTick = 1000;
    std::uint32_t TimerLow32Rollover = 0;
    std::int32_t TimerDownCounter = 0;
    std::int32_t Mode = 0;
    std::array<std::int32_t, 4> FilterMask{-1, -1, 0, 0};
    std::array<std::int32_t, 4> TriggerMask{0, 0, 0, 0};
    std::int32_t TriggerCount = 0;
    std::int32_t DataStart = 0;
    std::optional<std::int32_t> DataEnd;  // default: 0 when wrapped, else the entry count
    std::int32_t DataWrapFlag = 1;
    std::optional<std::int32_t> DataBufferEntries;  // default: the entry count
    std::vector<Entry> Entries;  // in ring order

    // The byte stream as upper-case hexadecimal digits.
    std::string HexText() const;
    // The whole file: the preamble, then BytesPerLine bytes per data line.
    std::string Text(int BytesPerLine = 16, const std::string& LineEnd = "\r\n") const;
    bool Write(const std::filesystem::path& Path) const;

    // A wrapped ring of Count alternating entry and exit markers, Step
    // microseconds apart (1 tick = 1 us), oldest entry at DataStart.
    static KrvWriter Sample(std::int32_t Count, std::uint32_t StepUs);
};
