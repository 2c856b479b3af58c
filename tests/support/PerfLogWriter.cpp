/*
 * Assembles a binary performance log in memory and saves it, either with a 64-byte text file
 * header or without one. Trace, Ring and Masks fill the entries and masks and set the metadata
 * counts they imply. Corrupt then alters fields or sets a truncation length from the current
 * sizes, so it has to come after them. Bytes writes the header, the 44-byte metadata, the masks
 * and the ring through ByteSink in the chosen byte order. Save writes those bytes next to the
 * target and renames them into place. GenerateTrace makes deterministic nested entry and exit
 * samples from a xorshift seed.
 */
#include "PerfLogWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

constexpr std::size_t FileHeaderSize = 64;
constexpr std::size_t MetaDataSize = 44;

// Appends bytes to the caller's vector. Word writes 0x01020304 as 01 02 03 04 when big-endian and
// as 04 03 02 01 otherwise.
class ByteSink {
public:
    ByteSink(std::vector<unsigned char>& out, bool bigEndian) : m_Out(out), m_Big(bigEndian) {}

    void Byte(uint8_t value) { m_Out.push_back(value); }

    void Word(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = m_Big ? 24 - 8 * i : 8 * i;
            m_Out.push_back(static_cast<unsigned char>(value >> shift));
        }
    }

    void Signed(int32_t value) { Word(static_cast<uint32_t>(value)); }

private:
    std::vector<unsigned char>& m_Out;
    bool m_Big;
};

// xorshift32: small, fast and the same on every platform.
uint32_t NextRandom(uint32_t& state) {
    // A zero state stays zero forever, which is why GenerateTrace replaces a zero seed with 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

PerfLogWriter::PerfLogWriter(Kind kind, bool bigEndian) : LogKind(kind), BigEndian(bigEndian) {
    Meta.Endian = bigEndian ? 1 : 0;
}

PerfLogWriter& PerfLogWriter::Trace(const std::vector<Sample>& samples, int32_t dataStart) {
    // The roll-over must be set before Trace is called. A roll-over of 1000000 splits 2500000
    // ticks into U32 2 and L32 500000; a roll-over of 0 splits at 2^32.
    const uint64_t rollover = Meta.TimerLow32Rollover ? Meta.TimerLow32Rollover : (1ull << 32);
    std::vector<PerfLogEntry> ring(samples.size());
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Sample& s = samples[i];
        // Sample i lands at ring index (dataStart + i) mod n. With n = 5 and dataStart 2, samples
        // 0 to 2 fill indexes 2 to 4, and samples 3 and 4 fill indexes 0 and 1.
        PerfLogEntry& e = ring[(static_cast<std::size_t>(dataStart) + i) % n];
        e.Marker = s.Marker;
        e.U32 = static_cast<uint32_t>(s.Ticks / rollover);
        e.L32 = static_cast<uint32_t>(s.Ticks % rollover);
    }
    // An empty ring gets a start of 0, which in turn makes DataEnd 0.
    return Ring(std::move(ring), n ? dataStart : 0);
}

PerfLogWriter& PerfLogWriter::Ring(std::vector<PerfLogEntry> ring, int32_t dataStart) {
    Entries = std::move(ring);
    Meta.DataCount = static_cast<int32_t>(Entries.size());
    Meta.DataStart = dataStart;
    // The write position: the end of a ring that has not wrapped, else the oldest entry.
    Meta.DataEnd = dataStart == 0 ? Meta.DataCount : dataStart;
    return *this;
}

PerfLogWriter& PerfLogWriter::Masks(std::vector<uint32_t> filter, std::vector<uint32_t> trigger) {
    FilterMask = std::move(filter);
    TriggerMask = std::move(trigger);
    // Only the filter's length is recorded, but Bytes writes both vectors in full.
    Meta.FilterTriggerMaskSize = static_cast<int32_t>(FilterMask.size());
    return *this;
}

PerfLogWriter& PerfLogWriter::Corrupt(Corruption corruption) {
    switch (corruption) {
    // Ends the file one byte short of the 44-byte metadata, counted from where this kind of log
    // places it.
    case Corruption::TruncatedMetaData: TruncateTo = MetaDataOffset() + MetaDataSize - 1; break;
    case Corruption::TruncatedRing:
        // Cuts the file at half the ring's bytes past the ring's start, using the entry count at
        // the time of the call.
        TruncateTo = RingOffset() + Entries.size() * PerfLog::EntrySize / 2;
        break;
    case Corruption::HugeCount: Meta.DataCount = 0x7FFFFFFF; break;
    case Corruption::NegativeCount:
        Meta.DataCount = -3;
        Meta.DataStart = -4;
        Meta.DataEnd = -4;
        break;
    case Corruption::StartBeyondCount: Meta.DataStart = Meta.DataCount + 1; break;
    case Corruption::StartAtCount: Meta.DataStart = Meta.DataCount; break;
    case Corruption::NegativeStart: Meta.DataStart = -1; break;
    case Corruption::EndBeyondCount: Meta.DataEnd = Meta.DataCount + 1; break;
    case Corruption::MaskTooLarge:
        // Resizing pads with zero words, so the file really holds 33 words of each mask.
        FilterMask.resize(33);
        TriggerMask.resize(33);
        Meta.FilterTriggerMaskSize = 33;
        break;
    case Corruption::NegativeMaskSize: Meta.FilterTriggerMaskSize = -1; break;
    case Corruption::ZeroTimerRate: Meta.TimerTicksPerSecond = 0; break;
    }
    return *this;
}

std::size_t PerfLogWriter::MetaDataOffset() const {
    return LogKind == Kind::Zul ? FileHeaderSize : 0;
}

std::size_t PerfLogWriter::RingOffset() const {
    // Each mask word takes four bytes after the metadata.
    return MetaDataOffset() + MetaDataSize + 4 * (FilterMask.size() + TriggerMask.size());
}

std::vector<unsigned char> PerfLogWriter::Bytes() const {
    std::vector<unsigned char> out;
    out.reserve(RingOffset() + Entries.size() * PerfLog::EntrySize);
    ByteSink sink(out, BigEndian);

    if (LogKind == Kind::Zul) {
        // The title is copied with its terminating zero, and the rest of the 64 bytes are zero.
        static const char title[] = "ZUL Performance Log";
        for (std::size_t i = 0; i < FileHeaderSize; ++i)
            sink.Byte(i < sizeof title ? static_cast<uint8_t>(title[i]) : 0);
    }

    sink.Byte(Meta.Version);
    sink.Byte(Meta.Endian);
    // Two zero bytes pad out the first word, which makes the metadata 4 + 8 + 8 * 4 = 44 bytes.
    sink.Byte(0);
    sink.Byte(0);
    sink.Word(Meta.TimerTicksPerSecond);
    sink.Word(Meta.TimerLow32Rollover);
    for (int32_t field : {Meta.State, Meta.Mode, Meta.TriggerCount, Meta.DataStart, Meta.DataEnd,
                          Meta.DataCount, Meta.InvaldMarkerReported, Meta.FilterTriggerMaskSize})
        sink.Signed(field);

    for (uint32_t word : FilterMask) sink.Word(word);
    for (uint32_t word : TriggerMask) sink.Word(word);

    // The two kinds store the halves of the timer in opposite order after the marker.
    const bool upperFirst = LogKind == Kind::PldBinary;
    for (const PerfLogEntry& e : Entries) {
        sink.Word(e.Marker);
        sink.Word(upperFirst ? e.U32 : e.L32);
        sink.Word(upperFirst ? e.L32 : e.U32);
    }

    // Truncation only ever shortens the file: a length at or beyond the full size leaves the bytes
    // unchanged.
    if (TruncateTo && *TruncateTo < out.size()) out.resize(*TruncateTo);
    return out;
}

void PerfLogWriter::Save(const std::filesystem::path& path) const {
    const std::vector<unsigned char> bytes = Bytes();
    // Written aside and renamed, so that a reader of the same name in another
    // process sees the old file or the new one, never half of one.
    std::filesystem::path aside = path;
    // The process id keeps two processes that save the same path from sharing one temporary file.
    aside += ".part" + std::to_string(::getpid());
    std::ofstream file(aside, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    std::error_code renamed;
    // A failed write or close shows up in the stream state, which is checked before renaming. On
    // any failure the temporary file is removed and an exception is thrown.
    if (file) std::filesystem::rename(aside, path, renamed);
    if (!file || renamed) {
        std::filesystem::remove(aside, renamed);
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<PerfLogWriter::Sample> PerfLogWriter::GenerateTrace(std::size_t count, uint32_t seed,
                                                                int perfIDs) {
    constexpr uint32_t ExitBit = 0x80000000u;
    // At most four tasks are open at once, or fewer when there are fewer PerfIDs.
    const std::size_t maxDepth = std::min<std::size_t>(4, static_cast<std::size_t>(perfIDs));
    std::vector<Sample> samples;
    samples.reserve(count);
    std::vector<uint32_t> open;  // entry IDs not yet exited, innermost last
    uint32_t state = seed ? seed : 1;
    uint64_t ticks = 0;
    while (samples.size() < count) {
        ticks += 1 + NextRandom(state) % 1000;
        const uint32_t r = NextRandom(state);
        // Close a task when the nesting is deep, when the trace has room for
        // no more than the open exits, or at random.
        const std::size_t left = count - samples.size();
        // left counts the sample about to be written. With 2 left and 1 open, opening another task
        // would need two exits but leave only one slot, so it closes instead.
        const bool close = !open.empty() &&
                           (open.size() >= maxDepth || left <= open.size() + 1 || r % 2 == 0);
        if (close) {
            samples.push_back({open.back() | ExitBit, ticks});
            open.pop_back();
        } else {
            uint32_t index = (r >> 8) % static_cast<uint32_t>(perfIDs);
            // Steps on to the next PerfID until it finds one that is not open. One always exists,
            // because open holds fewer than maxDepth IDs and maxDepth is at most perfIDs.
            while (std::find(open.begin(), open.end(), 0x1000u + index) != open.end())
                index = (index + 1) % static_cast<uint32_t>(perfIDs);
            const uint32_t id = 0x1000u + index;
            samples.push_back({id, ticks});
            open.push_back(id);
        }
    }
    return samples;
}
