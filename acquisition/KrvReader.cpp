/*
 * Read turns the text of a KRV file into trace entries. HexStream reduces the text to one digit
 * string, and GetDword reads the header and ring words from it by byte offset. The checked ring is
 * then replayed from DataStart into the caller's cTimingData and cErrorLog.
 */
#include "acquisition/KrvReader.h"

#include "acquisition/SplitFields.h"
#include "acquisition/TextLines.h"
#include "model/Errors.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cErrorLog.h"
#include "model/cTimingData.h"
#include "platform/Cp1252.h"

#include <array>

namespace {

constexpr std::int32_t HeaderWords = 18;
constexpr std::int64_t RingOffset = 4 * HeaderWords;

enum HeaderWord {
    Version,
    TimerNsPerTick,
    TimerLow32Rollover,
    TimerDownCounter,
    Mode,
    FilterMask1,
    // Each mask group has four words, so the masks are words 5 to 12, TriggerCount is word 13 and
    // DataBufferEntries is word 17, the last of the 18.
    TriggerMask1 = FilterMask1 + 4,
    TriggerCount = TriggerMask1 + 4,
    DataStart,
    DataEnd,
    DataWrapFlag,
    DataBufferEntries,
};

std::string Label(int Word) {
    switch (Word) {
        case Version: return "Version: ";
        case TimerNsPerTick: return "TimerNsPerTick: ";
        case TimerLow32Rollover: return "TimerLow32Rollover: ";
        case TimerDownCounter: return "TimerDownCounter: ";
        case Mode: return "Mode: ";
        case TriggerCount: return "TriggerCount: ";
        case DataStart: return "DataStart: ";
        case DataEnd: return "DataEnd: ";
        case DataWrapFlag: return "DataWrapFlag: ";
        case DataBufferEntries: return "DataBufferEntries: ";
        default:
            // For example, word 7 gives "Filter Mask3: " and word 10 gives "Trigger Mask2: ".
            if (Word < TriggerMask1) return "Filter Mask" + std::to_string(Word - FilterMask1 + 1) + ": ";
            return "Trigger Mask" + std::to_string(Word - TriggerMask1 + 1) + ": ";
    }
}

std::string Unsigned(std::int32_t Value) { return std::to_string(static_cast<std::uint32_t>(Value)); }

}  // namespace

KrvReader::KrvReader(cTimingData& TimingData, cErrorLog& ImportLog)
    : m_TimingData(TimingData), m_ImportLog(ImportLog) {}

std::int32_t KrvReader::GetDword(std::string_view Hex, std::int32_t ByteOffset) {
    if (ByteOffset < 0) throw SubscriptError("Invalid procedure call: byte offset " + std::to_string(ByteOffset));
    const auto at = 2 * static_cast<std::uint64_t>(ByteOffset);
    // Each byte is two digits, and an offset at or past the end of the digits reads as 0.
    if (at >= Hex.size()) return 0;
    return HexToLong(Hex.substr(static_cast<std::size_t>(at), 8));
}

std::string KrvReader::HexStream(std::string_view Text) {
    std::string hex;
    TextLines lines(Text);
    std::string_view line;
    std::array<std::string_view, 6> fields;
    while (lines.Next(line)) {
        // The first three lines and any blank lines add nothing to the stream.
        if (lines.LineNumber() <= 3 || line.empty()) continue;
        if (SplitFields(line, ",", fields) < 6)
            throw ConversionError("Line " + std::to_string(lines.LineNumber()) +
                                  ", Missing/Invalid Data: " + Cp1252::ToUtf8(line));
        hex += fields[5];
    }
    return hex;
}

void KrvReader::Read(std::string_view Text) {
    const std::string hex = HexStream(Text);

    std::array<std::int32_t, HeaderWords> h{};
    for (int w = 0; w < HeaderWords; ++w) {
        h[w] = GetDword(hex, 4 * w);
        std::string value;
        if (w == TimerLow32Rollover)
            value = Unsigned(h[w]);
        else if (w >= FilterMask1 && w < TriggerCount)
            value = Hex8(h[w]);
        else
            value = std::to_string(h[w]);
        m_ImportLog.Add(0, ErrorType::Information, Label(w) + value);
    }

    const std::int32_t n = h[DataWrapFlag] != 0 ? h[DataBufferEntries] : h[DataEnd];
    const std::int64_t ringEnd = RingOffset + 12 * static_cast<std::int64_t>(n);
    // GetDword takes int32 byte offsets, so the ring's end must fit in 32 bits. The checks run in
    // this order, and the first one that fails names the error.
    if (ringEnd < INT32_MIN || ringEnd > INT32_MAX) throw OverflowError("Overflow: ring of " + std::to_string(n) + " entries");
    // Digits halve to bytes: 3 entries need 72 + 36 = 108 bytes, which is 216 digits.
    if (static_cast<double>(hex.size()) / 2 < static_cast<double>(ringEnd))
        throw SubscriptError("Data Count > The Number Of Entries In The File");
    if (h[DataStart] > n) throw SubscriptError("Data Start Index > Data Count");
    if (h[DataEnd] > n) throw SubscriptError("Data End Index > Data Count");
    if (n < 0) throw SubscriptError("Data Count Below 0: " + std::to_string(n));
    if (n == 0) return;  // an empty ring is an empty trace
    // A DataStart equal to n passed the check above but names no entry.
    if (h[DataStart] < 0 || h[DataStart] >= n)
        throw SubscriptError("Subscript out of range: Data Start " + std::to_string(h[DataStart]));

    struct Entry {
        std::int32_t Marker, U32, L32;
    };
    // The whole ring is decoded before the walk starts at DataStart.
    std::vector<Entry> ring(static_cast<std::size_t>(n));
    std::int32_t offset = static_cast<std::int32_t>(RingOffset);
    for (Entry& e : ring) {
        e.Marker = GetDword(hex, offset);
        e.U32 = GetDword(hex, offset + 4);
        e.L32 = GetDword(hex, offset + 8);
        offset += 12;
    }

    // A rollover of 0 is taken as 4294967296.
    const double rollover = h[TimerLow32Rollover] == 0 ? 4294967296.0 : LongToUnsigned(h[TimerLow32Rollover]);
    const double nsPerTick = h[TimerNsPerTick];
    // The base is the DataStart entry's upper word, so the first entry's upper word adds nothing
    // to its time.
    const double base = LongToUnsigned(ring[static_cast<std::size_t>(h[DataStart])].U32);
    m_TimingData.Reserve(n);
    double previous = 0;
    std::int32_t j = h[DataStart];
    for (std::int32_t k = 0; k < n; ++k) {
        const Entry& e = ring[static_cast<std::size_t>(j)];
        const double u = LongToUnsigned(e.U32), l = LongToUnsigned(e.L32);
        // For example, base 5, U32 6, L32 100, rollover 1000 and 10 ns per tick give (100 + 1000)
        // x 10 / 1000 = 11.
        const double t = (l + (u - base) * rollover) * nsPerTick / 1000;
        std::string line;
        // When the log is full, no text is built and Add gets an empty one.
        if (!m_ImportLog.IsFull())
            line = Hex8(e.Marker) + ", U32:" + Unsigned(e.U32) + ", L32:" + Unsigned(e.L32) +
                   ", REL:" + NumberFormat::General(t - previous) + ", ABS:" + NumberFormat::General(t);
        m_ImportLog.Add(0, ErrorType::Information, std::move(line));
        // Each entry after the first adds its time since the entry before it.
        m_TimingData.Add(e.Marker, k == 0 ? 0.0 : t - previous, 1);
        previous = t;
        // The walk wraps around the ring; for example, n = 4 and DataStart 2 visit entries 2, 3,
        // 0, 1.
        j = (j + 1) % n;
    }
}
