#pragma once

#include <cstddef>
#include <cstdint>

// One entry of a performance-log ring: the marker value and the timer reading
// at which it was written, in two words (L32 counts ticks, U32 counts the
// wraps of L32). The words are kept as read, in the machine's order.
struct PerfLogEntry {
    uint32_t Marker = 0;
    uint32_t U32 = 0;
    uint32_t L32 = 0;

    bool operator==(const PerfLogEntry&) const = default;
};

// The order of the three words of an entry on file.
enum class PerfLogLayout {
    MarkerL32U32,  // ZUL 4.2.1+ and the older ZUL logs
    MarkerU32L32,  // PLD binary
};

namespace PerfLog {

constexpr std::size_t EntrySize = 12;

// The 32-bit word at bytes[0..3], little-endian or big-endian.
inline uint32_t ReadWord(const unsigned char* bytes, bool bigEndian) {
    const uint32_t b0 = bytes[0], b1 = bytes[1], b2 = bytes[2], b3 = bytes[3];
    return bigEndian ? (b0 << 24) | (b1 << 16) | (b2 << 8) | b3
                     : b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

// Decodes entries that hold the file's 12 bytes each as read (the raw
// bytes of a ring read straight into the entries' storage).
void DecodeInPlace(PerfLogEntry* entries, std::size_t count, PerfLogLayout layout,
                   bool bigEndian);

}  // namespace PerfLog
