/*
 * Turns entries holding raw file bytes into decoded words in place. Each 12-byte entry is copied
 * out and its three words are read in the file's byte order. The second and third words then go to
 * U32 and L32 as the layout orders them.
 */
#include "acquisition/PerfLogEntry.h"

#include <cstring>
#include <span>

namespace PerfLog {

void DecodeInPlace(PerfLogEntry* entries, std::size_t count, PerfLogLayout layout,
                   bool bigEndian) {
    static_assert(sizeof(PerfLogEntry) == EntrySize);
    const bool upperFirst = layout == PerfLogLayout::MarkerU32L32;
    for (PerfLogEntry& entry : std::span(entries, count)) {
        unsigned char bytes[EntrySize];
        std::memcpy(bytes, &entry, EntrySize);
        const uint32_t second = ReadWord(bytes + 4, bigEndian);
        const uint32_t third = ReadWord(bytes + 8, bigEndian);
        entry.Marker = ReadWord(bytes, bigEndian);
        entry.U32 = upperFirst ? second : third;
        entry.L32 = upperFirst ? third : second;
    }
}

}  // namespace PerfLog
