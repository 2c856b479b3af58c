#pragma once

#include "acquisition/PerfLogEntry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// Writes binary performance logs for tests, benchmarks and sample files:
// valid logs of each kind in either byte order, and broken ones on request.
//
// Fill the metadata (timer rate and roll-over first), then the ring with
// Trace() or Ring(), then the masks; each of these sets the metadata fields it
// implies. Anything set afterwards (Meta fields, Corrupt, TruncateTo) is
// written as it stands, so a test can make any header it likes.
class PerfLogWriter {
public:
    enum class Kind {
        Zul,        // ZUL 4.2.1+: 64-byte file header, metadata, masks, ring
        PldBinary,  // PLD binary log: metadata, masks, ring (no file header)
    };

    // The 44-byte metadata record.
    struct MetaData {
        uint8_t Version = 4;
        uint8_t Endian = 0;  // 1: every word big-endian
        uint32_t TimerTicksPerSecond = 1000000;
        uint32_t TimerLow32Rollover = 0;  // 0 stands for 2^32
        int32_t State = 1;
        int32_t Mode = 0;
        int32_t TriggerCount = 0;
        int32_t DataStart = 0;
        int32_t DataEnd = 0;
        int32_t DataCount = 0;
        int32_t InvaldMarkerReported = 0;
        int32_t FilterTriggerMaskSize = 0;
    };

    // One traced state: the marker and the timer reading in ticks.
    struct Sample {
        uint32_t Marker = 0;
        uint64_t Ticks = 0;
    };

    // Ways to break a valid log.
    enum class Corruption {
        TruncatedMetaData,  // the file ends inside the metadata
        TruncatedRing,      // the file ends in the middle of the ring
        HugeCount,          // DataCount far beyond the file
        NegativeCount,      // DataCount, DataStart and DataEnd below 0
        StartBeyondCount,   // DataStart above DataCount
        StartAtCount,       // DataStart equal to DataCount
        NegativeStart,      // DataStart below 0
        EndBeyondCount,     // DataEnd above DataCount
        MaskTooLarge,       // FilterTriggerMaskSize 33
        NegativeMaskSize,   // FilterTriggerMaskSize below 0
        ZeroTimerRate,      // TimerTicksPerSecond 0
    };

    explicit PerfLogWriter(Kind kind, bool bigEndian = false);

    // Puts the samples into the ring in time order from ring index
    // `dataStart` on, wrapping at the end, with the ticks split into U32 and
    // L32 by the roll-over in Meta. Sets DataStart, DataEnd and DataCount.
    PerfLogWriter& Trace(const std::vector<Sample>& samples, int32_t dataStart = 0);

    // The ring as given, index 0 first. Sets DataStart, DataEnd and DataCount.
    PerfLogWriter& Ring(std::vector<PerfLogEntry> ring, int32_t dataStart = 0);

    // The mask words. Sets FilterTriggerMaskSize to their number.
    PerfLogWriter& Masks(std::vector<uint32_t> filter, std::vector<uint32_t> trigger);

    PerfLogWriter& Corrupt(Corruption corruption);

    std::vector<unsigned char> Bytes() const;
    void Save(const std::filesystem::path& path) const;  // throws on failure

    // Byte offset of the metadata and of the ring in this kind of log.
    std::size_t MetaDataOffset() const;
    std::size_t RingOffset() const;

    // A plausible trace: `count` states of nested entries and exits of
    // `perfIDs` tasks (entry ID 0x1000 + i, exit ID with bit 31 set), each
    // 1 to 1000 ticks after the one before. Deterministic for a seed.
    static std::vector<Sample> GenerateTrace(std::size_t count, uint32_t seed = 1,
                                             int perfIDs = 8);

    Kind LogKind;
    bool BigEndian;
    MetaData Meta;
    std::vector<uint32_t> FilterMask;
    std::vector<uint32_t> TriggerMask;
    std::vector<PerfLogEntry> Entries;        // the ring, index 0 first
    std::optional<std::size_t> TruncateTo;    // cut the file to this many bytes
};
