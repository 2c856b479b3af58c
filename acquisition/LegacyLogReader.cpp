/*
 * Read decodes an older performance log from its raw bytes and keeps the ring's start, end and
 * count in members. CheckHeader validates those members, and WalkRing replays the ring through
 * EntryTime into the cTimingData. Read must run first, because the other methods work only on what
 * it sets.
 */
#include "acquisition/LegacyLogReader.h"

#include "acquisition/BigEndian.h"
#include "model/Errors.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cErrorLog.h"
#include "model/cTimingData.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::int64_t FileHeaderSize = 64;
constexpr double MvkTicksPerSecond = 16666666;

void Info(cErrorLog& Log, std::string Message) { Log.Add(0, ErrorType::Information, std::move(Message)); }

}  // namespace

LegacyLogReader::LegacyLogReader(Kind LogKind, cTimingData& TimingData, cErrorLog& ImportLog)
    : m_Kind(LogKind), m_TimingData(TimingData), m_ImportLog(ImportLog) {}

void LegacyLogReader::Read(std::string_view FileBytes) {
    // The ring starts after both headers: at byte 196, or at byte 120 for PLD 3.3.
    const std::int64_t headerSize = m_Kind == Kind::PLD33 ? 56 : 132;
    // Header word i lies at byte 64 + 4 x i.
    const BigEndianWords header(FileBytes, FileHeaderSize);

    auto decimal = [&](const char* label, int word) {
        Info(m_ImportLog, label + std::to_string(header.Word(word)));
    };
    decimal("State: ", 0);
    decimal("Mode: ", 1);
    for (int i = 0; i < 4; ++i)
        Info(m_ImportLog, "Filter Mask" + std::to_string(i + 1) + ": " + Hex8(header.Word(2 + i)));
    for (int i = 0; i < 4; ++i)
        Info(m_ImportLog, "Trigger Mask" + std::to_string(i + 1) + ": " + Hex8(header.Word(6 + i)));
    decimal("Trigger Count: ", 10);
    decimal("Data Start: ", 11);
    decimal("Data End: ", 12);
    decimal("Data Count: ", 13);
    m_DataStart = header.Word(11);
    m_DataEnd = header.Word(12);
    m_DataCount = header.Word(13);
    // The 56 bytes of a PLD 3.3 header hold only words 0 to 13.
    if (m_Kind != Kind::PLD33) {
        decimal("Data To Write: ", 14);
        decimal("ChildId: ", 15);
        decimal("InvaldMarkerReported: ", 16);
        m_InvaldMarkerReported = header.Word(16);
    }

    const std::int64_t ringOffset = FileHeaderSize + headerSize;
    // A failed check has already been logged as an Error, and Read returns without adding any
    // entries.
    if (!CheckHeader(static_cast<std::int64_t>(FileBytes.size()), ringOffset)) return;
    // A negative count passes the size check and is caught here whenever the index checks pass as
    // well.
    if (m_DataCount < 0) throw SubscriptError("Data Count Below 0: " + std::to_string(m_DataCount));
    WalkRing(FileBytes.substr(static_cast<std::size_t>(ringOffset), static_cast<std::size_t>(m_DataCount) * 12));
}

bool LegacyLogReader::CheckHeader(std::int64_t FileSize, std::int64_t RingOffset) {
    auto fail = [&](std::string message) {
        m_ImportLog.Add(0, ErrorType::Error, std::move(message));
        return false;
    };
    if (FileSize < RingOffset + 12 * static_cast<std::int64_t>(m_DataCount))
        return fail("Invalid Data Count: " + std::to_string(m_DataCount));
    if (m_DataStart > m_DataCount) return fail("Invalid Data Start Index: " + std::to_string(m_DataStart));
    if (m_DataEnd > m_DataCount) return fail("Invalid Data End Index: " + std::to_string(m_DataEnd));
    if (m_Kind != Kind::PLD33 && m_InvaldMarkerReported > 0) return fail("Invalid Markers Were Detected");
    return true;
}

double LegacyLogReader::EntryTime(std::int32_t U32, std::int32_t L32, std::int32_t Base) const {
    // The upper word's distance from the base is computed in 64 bits and must fit in 32.
    const std::int64_t wraps = static_cast<std::int64_t>(U32) - Base;
    if (wraps < INT32_MIN || wraps > INT32_MAX)
        throw OverflowError("Overflow: timer word " + std::to_string(U32) + " - " + std::to_string(Base));
    if (m_Kind == Kind::MVK)
        return (L32 + static_cast<double>(wraps) * 4294967296.0) * (1 / MvkTicksPerSecond) * 1000000;
    // The other kinds count each upper-word step as 1000000 lower-word units; for example, L32 250
    // one step past the base gives 1000250.
    return L32 + static_cast<double>(wraps) * 1000000;
}

void LegacyLogReader::WalkRing(std::string_view Ring) {
    const std::int32_t n = m_DataCount;
    if (n == 0) return;  // an empty ring is an empty trace
    if (m_DataStart < 0 || m_DataStart >= n)
        throw SubscriptError("Subscript out of range: Data Start " + std::to_string(m_DataStart));
    const BigEndianWords ring(Ring, 0);
    // Entries here are laid out as marker, lower, upper, so word 3j + 2 is the upper word of entry
    // j, and the DataStart entry's upper word is the base.
    const std::int32_t base = ring.Word(3 * m_DataStart + 2);
    // MVK entries go to the trace without a log line.
    const bool logEntries = m_Kind != Kind::MVK;
    m_TimingData.Reserve(n);
    double previous = 0;
    std::int32_t j = m_DataStart;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t marker = ring.Word(3 * j);
        const std::int32_t l32 = ring.Word(3 * j + 1);
        const std::int32_t u32 = ring.Word(3 * j + 2);
        const double t = EntryTime(u32, l32, base);
        if (logEntries) {
            std::string line;
            // When the log is full, only an empty entry is passed, and the words are printed as
            // signed values.
            if (!m_ImportLog.IsFull())
                line = Hex8(marker) + ", U32:" + std::to_string(u32) + ", L32:" + std::to_string(l32) +
                       ", REL:" + NumberFormat::General(t - previous) + ", ABS:" + NumberFormat::General(t);
            Info(m_ImportLog, std::move(line));
        }
        m_TimingData.Add(marker, k == 0 ? 0.0 : t - previous, 1);
        previous = t;
        j = (j + 1) % n;
    }
}
