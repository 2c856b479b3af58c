// Older big-endian ZUL performance logs: MVK, PLD 3.3 and PLD 4.1. A 64-byte
// file header, the log header (132 bytes; PLD 3.3 has only its first 56) and
// the ring of entries (marker, lower timer word, upper timer word), every word
// big-endian and signed. Header problems are logged and skip the ring.
#include "acquisition/cTextIF.h"

#include "model/Module1.h"
#include "model/cErrorLog.h"
#include "platform/RegularFile.h"

namespace {

constexpr std::uint64_t FileHeaderSize = 64;
constexpr double MvkTicksPerSecond = 16666666;

// Word indexes of the log header.
enum HeaderWord {
    State,
    Mode,
    FilterMask1,
    TriggerMask1 = FilterMask1 + 4,
    TriggerCount = TriggerMask1 + 4,
    DataStart,
    DataEnd,
    DataCount,
    DataToWrite,
    ChildId,
    InvaldMarkerReported,
};

}  // namespace

void cTextIF::ImportZULMVK(const std::string& Filename) { ImportLegacyLog(Filename, LegacyLogKind::Mvk); }

void cTextIF::ImportZULPLD33(const std::string& Filename) { ImportLegacyLog(Filename, LegacyLogKind::Pld33); }

void cTextIF::ImportZULPLD41(const std::string& Filename) { ImportLegacyLog(Filename, LegacyLogKind::Pld41); }

void cTextIF::ImportLegacyLog(const std::string& Filename, LegacyLogKind Kind) {
    // A missing file has no reason to tell; a folder, a FIFO or a device has.
    bool missing = false;
    if (const std::string refusal = RegularFile::RefusalOf(Filename, missing); !refusal.empty()) {
        ShowOpenFileError(Filename, missing ? "" : refusal);
        return;
    }
    Import(Filename, LogFileRule::Always, [&](cErrorLog& ImportLog) { DecodeLegacyLog(Filename, Kind, ImportLog); });
}

void cTextIF::DecodeLegacyLog(const std::string& Filename, LegacyLogKind Kind, cErrorLog& ImportLog) {
    const bool pld33 = Kind == LegacyLogKind::Pld33;
    const BinaryFile file = OpenBinary(Filename);

    const std::size_t headerSize = pld33 ? 56 : 132;
    const std::vector<unsigned char> bytes = ReadBlock(*file, FileHeaderSize, headerSize);
    const auto word = [&](int index) { return static_cast<std::int32_t>(PerfLog::ReadWord(&bytes[4 * index], true)); };

    const auto info = [&](std::string message) { ImportLog.Add(0, ErrorType::Information, std::move(message)); };
    info("State: " + std::to_string(word(State)));
    info("Mode: " + std::to_string(word(Mode)));
    for (int i = 0; i < 4; ++i) info("Filter Mask" + std::to_string(i + 1) + ": " + Hex8(word(FilterMask1 + i)));
    for (int i = 0; i < 4; ++i) info("Trigger Mask" + std::to_string(i + 1) + ": " + Hex8(word(TriggerMask1 + i)));
    info("Trigger Count: " + std::to_string(word(TriggerCount)));
    info("Data Start: " + std::to_string(word(DataStart)));
    info("Data End: " + std::to_string(word(DataEnd)));
    info("Data Count: " + std::to_string(word(DataCount)));
    if (!pld33) {
        info("Data To Write: " + std::to_string(word(DataToWrite)));
        info("ChildId: " + std::to_string(word(ChildId)));
        info("InvaldMarkerReported: " + std::to_string(word(InvaldMarkerReported)));
    }

    // The first failing check is logged and the ring is not read.
    const auto error = [&](std::string message) { ImportLog.Add(0, ErrorType::Error, std::move(message)); };
    const std::int64_t count = word(DataCount);
    const auto ringOffset = static_cast<std::int64_t>(FileHeaderSize + headerSize);
    if (static_cast<std::int64_t>(file->Size()) < ringOffset + 12 * count)
        return error("Invalid Data Count: " + std::to_string(count));
    if (word(DataStart) > count) return error("Invalid Data Start Index: " + std::to_string(word(DataStart)));
    if (word(DataEnd) > count) return error("Invalid Data End Index: " + std::to_string(word(DataEnd)));
    if (!pld33 && word(InvaldMarkerReported) > 0) return error("Invalid Markers Were Detected");

    RingTiming timing;
    timing.SignedWords = true;
    if (Kind == LegacyLogKind::Mvk) {
        timing.Rollover = 4294967296.0;
        timing.ToMicroseconds = [](double ticks) { return ticks * (1 / MvkTicksPerSecond) * 1000000; };
        timing.Entries = RingEntries::NotLogged;
    } else {
        // The upper word counts seconds and the lower one microseconds.
        timing.Rollover = 1000000;
        timing.ToMicroseconds = [](double us) { return us; };
    }
    CheckDataCount(count);
    WalkRing(count, word(DataStart),
             FileRing(file, static_cast<std::uint64_t>(ringOffset), PerfLogLayout::MarkerL32U32, true), timing,
             ImportLog);
}
