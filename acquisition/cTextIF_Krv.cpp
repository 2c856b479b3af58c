// KRV files: a comma-separated listing whose sixth column, from the fourth
// line on, carries hexadecimal digits. Joined in line order they spell a
// big-endian byte stream: an 18-word header, then the ring of entries
// (marker, upper timer word, lower timer word). Every problem is fatal.
#include "acquisition/cTextIF.h"

#include "acquisition/SplitFields.h"
#include "acquisition/TextLines.h"
#include "acquisition/WholeFile.h"
#include "model/Errors.h"
#include "model/Module1.h"
#include "model/cErrorLog.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::int32_t HeaderWords = 18;
// The ring starts right after the header, at byte 4 x 18 = 72 of the stream, which is hexadecimal
// digit 144 of the joined text.
constexpr std::int32_t RingOffset = 4 * HeaderWords;

// Word indexes of the header.
enum HeaderWord {
    Version,
    TimerNsPerTick,
    TimerLow32Rollover,
    TimerDownCounter,
    Mode,
    FilterMask1,
    // These indexes run 0 to 17, one per label: the filter masks are words 5 to 8, the trigger
    // masks 9 to 12, and TriggerCount through DataBufferEntries are 13 to 17.
    TriggerMask1 = FilterMask1 + 4,
    TriggerCount = TriggerMask1 + 4,
    DataStart,
    DataEnd,
    DataWrapFlag,
    DataBufferEntries,
};

// The header word's log line.
std::string HeaderLine(int Word, std::int32_t Value) {
    static const char* const labels[HeaderWords] = {
        "Version: ",       "TimerNsPerTick: ", "TimerLow32Rollover: ", "TimerDownCounter: ",
        "Mode: ",          "Filter Mask1: ",   "Filter Mask2: ",       "Filter Mask3: ",
        "Filter Mask4: ",  "Trigger Mask1: ",  "Trigger Mask2: ",      "Trigger Mask3: ",
        "Trigger Mask4: ", "TriggerCount: ",   "DataStart: ",          "DataEnd: ",
        "DataWrapFlag: ",  "DataBufferEntries: "};
    // The rollover is shown unsigned, so a word such as 0x80000000 reads 2147483648 rather than a
    // negative number.
    if (Word == TimerLow32Rollover) return labels[Word] + std::to_string(static_cast<std::uint32_t>(Value));
    // Words 5 to 12, the eight masks, are shown as eight hexadecimal digits.
    if (Word >= FilterMask1 && Word < TriggerCount) return labels[Word] + Hex8(Value);
    return labels[Word] + std::to_string(Value);
}

// The sixth fields of the lines after the third, joined.
std::string HexStream(std::string_view Text) {
    std::string hex;
    TextLines lines(Text);
    std::string_view line;
    std::array<std::string_view, 6> fields;
    while (lines.Next(line)) {
        // The first three lines and any empty line carry no digits, so they are neither joined nor
        // counted as missing data.
        if (lines.LineNumber() <= 3 || line.empty()) continue;
        if (SplitFields(line, ",", fields) < 6)
            throw ConversionError("Line " + std::to_string(lines.LineNumber()) +
                                  ", Missing/Invalid Data: " + Cp1252::ToUtf8(line));
        // The digits are not checked here; GetDword checks them when it reads a word.
        hex += fields[5];
    }
    return hex;
}

}  // namespace

std::int32_t cTextIF::GetDword(const std::string& data, std::int32_t ByteOffset) {
    if (ByteOffset < 0) throw SubscriptError("Invalid Byte Offset: " + std::to_string(ByteOffset));
    // Each byte is two digits, so ByteOffset 4 starts at digit 8. The product is taken in 64 bits
    // so that no offset overflows.
    const auto at = 2 * static_cast<std::uint64_t>(ByteOffset);
    // A stream shorter than the header reads its missing words as 0 instead of failing.
    if (at >= data.size()) return 0;
    return HexToLong(std::string_view(data).substr(static_cast<std::size_t>(at), 8));
}

void cTextIF::ImportKRVWBT(const std::string& Filename) {
    // The log file is written even when the import is clean.
    Import(Filename, LogFileRule::Always, [&](cErrorLog& ImportLog) { DecodeKrv(Filename, ImportLog); });
}

void cTextIF::DecodeKrv(const std::string& Filename, cErrorLog& ImportLog) {
    std::string hex;
    {
        // The scope frees the raw text once the digit stream has been built.
        std::string text, description;
        if (!ReadWholeFile(Filename, text, description)) throw ImportFailure(description);
        hex = HexStream(text);
    }

    std::array<std::int32_t, HeaderWords> h{};
    // Every header word is logged before any check, so a failed import still shows the header it
    // read.
    for (int w = 0; w < HeaderWords; ++w) {
        h[w] = GetDword(hex, 4 * w);
        ImportLog.Add(0, ErrorType::Information, HeaderLine(w, h[w]));
    }

    // A wrapped ring is full, so its size is DataBufferEntries; otherwise it ends at DataEnd. For
    // example, a flag of 0 with DataEnd 100 gives n = 100.
    const std::int32_t n = h[DataWrapFlag] != 0 ? h[DataBufferEntries] : h[DataEnd];
    // This is taken in 64 bits: n = 200,000,000 gives 2,400,000,072, which is above INT32_MAX and
    // fails. The check also lets offset stay a 32-bit value below.
    const std::int64_t ringEnd = RingOffset + 12 * static_cast<std::int64_t>(n);
    if (ringEnd < INT32_MIN || ringEnd > INT32_MAX) throw OverflowError("Overflow");
    // The stream must hold the whole ring in bytes. For n = 100 that is 1272 bytes, or 2544
    // digits.
    if (static_cast<double>(hex.size()) / 2 < static_cast<double>(ringEnd))
        throw ImportFailure("Data Count > The Number Of Entries In The File");
    if (h[DataStart] > n) throw ImportFailure("Data Start Index > Data Count");
    if (h[DataEnd] > n) throw ImportFailure("Data End Index > Data Count");
    // A negative n fails here, before the vector is sized.
    CheckDataCount(n);

    std::vector<PerfLogEntry> ring(static_cast<std::size_t>(n));
    std::int32_t offset = RingOffset;
    for (PerfLogEntry& entry : ring) {
        entry.Marker = static_cast<std::uint32_t>(GetDword(hex, offset));
        entry.U32 = static_cast<std::uint32_t>(GetDword(hex, offset + 4));
        entry.L32 = static_cast<std::uint32_t>(GetDword(hex, offset + 8));
        offset += 12;
    }

    RingTiming timing;
    // A rollover of 0 keeps the default of 2^32 ticks per wrap.
    if (h[TimerLow32Rollover] != 0) timing.Rollover = LongToUnsigned(h[TimerLow32Rollover]);
    const double nsPerTick = h[TimerNsPerTick];
    // For example, at 40 ns per tick, 1000 ticks are 40 microseconds.
    timing.ToMicroseconds = [nsPerTick](double ticks) { return ticks * nsPerTick / 1000; };
    // WalkRing may call this reader on several threads at once; it only reads the decoded ring.
    const RingReader read = [&ring](std::int64_t First, std::size_t Count, PerfLogEntry* Out) {
        std::copy_n(ring.begin() + First, Count, Out);
    };
    WalkRing(n, h[DataStart], read, timing, ImportLog);
}
