// ZUL 4.2.1+ performance logs and PLD binary logs: a metadata record, the
// filter and trigger masks and the ring, the ZUL log behind a file header.
#include "acquisition/cTextIF.h"

#include "model/Module1.h"
#include "model/cErrorLog.h"
#include "platform/RegularFile.h"

namespace {

// A ZUL log has this many bytes before its metadata record; a PLD binary log starts with the
// metadata at offset 0.
constexpr std::uint64_t FileHeaderSize = 64;
// Version and Endian bytes at 0 and 1, bytes 2 and 3 unread, then eleven 4-byte words at offsets 4
// to 40: 40 + 4 = 44.
constexpr std::size_t MetaDataSize = 44;
// Limit on FilterTriggerMaskSize, which counts 32-bit words per mask.
constexpr std::int32_t MaxMaskSize = 32;

struct PerfLogMetaData {
    std::uint8_t Version = 0;
    std::uint8_t Endian = 0;
    std::uint32_t TimerTicksPerSecond = 0;
    std::uint32_t TimerLow32Rollover = 0;
    std::int32_t State = 0;
    std::int32_t Mode = 0;
    std::int32_t TriggerCount = 0;
    std::int32_t DataStart = 0;
    std::int32_t DataEnd = 0;
    std::int32_t DataCount = 0;
    std::int32_t InvaldMarkerReported = 0;
    std::int32_t FilterTriggerMaskSize = 0;

    // Only an Endian byte of 1 selects big-endian words; any other value reads them the other way.
    bool BigEndian() const { return Endian == 1; }
};

// Needs at least MetaDataSize bytes, since every offset is read without a bounds check.
PerfLogMetaData ParseMetaData(const std::vector<unsigned char>& bytes) {
    PerfLogMetaData m;
    m.Version = bytes[0];
    m.Endian = bytes[1];
    const bool big = m.BigEndian();
    const auto word = [&](std::size_t offset) { return PerfLog::ReadWord(&bytes[offset], big); };
    // Counts and indices are read as signed, so a header word with its top bit set becomes
    // negative rather than a huge count.
    const auto signedWord = [&](std::size_t offset) { return static_cast<std::int32_t>(word(offset)); };
    m.TimerTicksPerSecond = word(4);
    m.TimerLow32Rollover = word(8);
    m.State = signedWord(12);
    m.Mode = signedWord(16);
    m.TriggerCount = signedWord(20);
    m.DataStart = signedWord(24);
    m.DataEnd = signedWord(28);
    m.DataCount = signedWord(32);
    m.InvaldMarkerReported = signedWord(36);
    m.FilterTriggerMaskSize = signedWord(40);
    return m;
}

void LogMetaData(const PerfLogMetaData& m, cErrorLog& log) {
    const auto info = [&](const char* label, std::int64_t value) {
        log.Add(0, ErrorType::Information, label + std::to_string(value));
    };
    info("Version: ", m.Version);
    info("Endian: ", m.Endian);
    info("TimerTicksPerSecond: ", m.TimerTicksPerSecond);
    info("TimerLow32Rollover: ", m.TimerLow32Rollover);
    info("State: ", m.State);
    info("Mode: ", m.Mode);
    info("Trigger Count: ", m.TriggerCount);
    info("Data Start: ", m.DataStart);
    info("Data End: ", m.DataEnd);
    info("Data Count: ", m.DataCount);
    info("InvaldMarkerReported: ", m.InvaldMarkerReported);
    info("FilterTriggerMaskSize: ", m.FilterTriggerMaskSize);
}

}  // namespace

void cTextIF::ImportZUL(const std::string& Filename) {
    Import(Filename, LogFileRule::Always,
           [&](cErrorLog& log) { DecodePerfLog(Filename, PerfLogKind::Zul, log); });
}

void cTextIF::ImportBinary(const std::string& Filename) {
    Import(Filename, LogFileRule::Always,
           [&](cErrorLog& log) { DecodePerfLog(Filename, PerfLogKind::PldBinary, log); });
}

// Reads the metadata at its kind's offset, checks it against the file's size, logs the masks, then
// walks the ring of timed entries into the trace.
void cTextIF::DecodePerfLog(const std::string& Filename, PerfLogKind Kind, cErrorLog& ImportLog) {
    const bool zul = Kind == PerfLogKind::Zul;
    const BinaryFile file = OpenBinary(Filename);

    const std::uint64_t metaOffset = zul ? FileHeaderSize : 0;
    const PerfLogMetaData meta = ParseMetaData(ReadBlock(*file, metaOffset, MetaDataSize));
    LogMetaData(meta, ImportLog);

    // Sizes in 64 bits: no header value can overflow them.
    const std::int64_t maskSize = meta.FilterTriggerMaskSize;
    const std::int64_t count = meta.DataCount;
    const std::int64_t masksOffset = static_cast<std::int64_t>(metaOffset + MetaDataSize);
    // The two masks take 4 * maskSize bytes each and each ring entry 12 bytes; for a ZUL log with
    // a mask size of 2, the masks start at 64 + 44 = 108 and the ring at 108 + 16 = 124, so 1000
    // entries need a file of at least 124 + 12000 = 12124 bytes.
    const std::int64_t ringOffset = masksOffset + 8 * maskSize;
    if (static_cast<std::int64_t>(file->Size()) < ringOffset + 12 * count)
        throw ImportFailure("Data Count > The Number Of Entries In The File");
    if (meta.DataStart > meta.DataCount) throw ImportFailure("Data Start Index > Data Count");
    if (meta.DataEnd > meta.DataCount) throw ImportFailure("Data End Index > Data Count");
    if (meta.FilterTriggerMaskSize > MaxMaskSize)
        throw ImportFailure("Filter/Trigger Mask Is Too Large (> 32)");
    // Invalid IDs are logged as an error but the import goes on; a mask size of 2 gives a maximum
    // ID of 64.
    if (meta.InvaldMarkerReported > 0) {
        ImportLog.Add(0, ErrorType::Error,
                      "Invalid Performance IDs Were Detected (Max ID:" +
                          std::to_string(32 * maskSize) + ")");
    }

    // A negative size would wrap the unsigned byte count below, so it is rejected before the masks
    // are read.
    if (maskSize < 0) throw ImportFailure("Filter/Trigger Mask Size Is Negative");
    const auto maskBytes = static_cast<std::size_t>(4 * maskSize);
    const std::vector<unsigned char> masks =
        ReadBlock(*file, static_cast<std::uint64_t>(masksOffset), 2 * maskBytes);
    // The filter mask's words come first and the trigger mask's words follow, maskSize words each.
    for (std::size_t i = 0; i < 2 * maskBytes; i += 4) {
        const auto word = static_cast<std::int32_t>(PerfLog::ReadWord(&masks[i], meta.BigEndian()));
        ImportLog.Add(0, ErrorType::Information,
                      (i < maskBytes ? "Filter Mask: " : "Trigger Mask: ") + Hex8(word));
    }

    CheckDataCount(count);
    if (meta.TimerTicksPerSecond == 0)
        throw ImportFailure("TimerTicksPerSecond Is 0 (Division By Zero)");
    // For a 4,000,000 ticks-per-second timer, k is 0.25 microseconds per tick.
    const double k = (1.0 / meta.TimerTicksPerSecond) * 1000000.0;  // microseconds per tick

    RingTiming timing;
    // A rollover of 0 leaves RingTiming's own default in place.
    if (meta.TimerLow32Rollover != 0) timing.Rollover = meta.TimerLow32Rollover;
    timing.ToMicroseconds = [k](double ticks) { return ticks * k; };
    // The two kinds differ in how entries are taken and in the order of the marker and the timer's
    // halves in each entry.
    timing.Entries = zul ? RingEntries::LoggedSkippingBackwards : RingEntries::Logged;
    const RingReader ring =
        FileRing(file, static_cast<std::uint64_t>(ringOffset),
                 zul ? PerfLogLayout::MarkerL32U32 : PerfLogLayout::MarkerU32L32,
                 meta.BigEndian());
    // The walk begins at DataStart and covers count entries.
    WalkRing(count, meta.DataStart, ring, timing, ImportLog);
}
