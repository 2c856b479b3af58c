/*
 * Writes older performance logs as raw big-endian bytes. Bytes builds a 64-byte file header, then
 * a header of 14 words (PLD 3.3) or of 17 words plus 64 zero bytes, then the entries. Write stores
 * these bytes, and Sample fills a wrapped ring whose timer words follow the chosen kind.
 */
#include "LegacyLogWriter.h"

#include "BigEndianBytes.h"

#include <cmath>
#include <fstream>

std::string LegacyLogWriter::Bytes() const {
    const auto count = DataCount.value_or(static_cast<std::int32_t>(Entries.size()));
    std::string bytes(64, '\0');
    // The 64 bytes hold "PERFLOG" nine times, followed by one more 'P'.
    for (int i = 0; i < 64; ++i) bytes[i] = static_cast<char>("PERFLOG"[i % 7]);
    const std::int32_t header[] = {State,          Mode,           FilterMask[0],  FilterMask[1],
                                   FilterMask[2],  FilterMask[3],  TriggerMask[0], TriggerMask[1],
                                   TriggerMask[2], TriggerMask[3], TriggerCount,   DataStart,
                                   DataEnd.value_or(count), count, DataToWrite,    ChildId,
                                   InvaldMarkerReported};
    // PLD 3.3 stops after the count word, giving 14 × 4 = 56 bytes. The other kinds give 68 + 64 =
    // 132 bytes, matching HeaderSize.
    const int words = LogKind == Kind::PLD33 ? 14 : 17;
    for (int i = 0; i < words; ++i) AppendBigEndian(bytes, header[i]);
    if (LogKind != Kind::PLD33) bytes.append(64, '\0');
    for (const Entry& e : Entries) {
        AppendBigEndian(bytes, e.Marker);
        // Here the lower timer word comes before the upper one.
        AppendBigEndian(bytes, e.L32);
        AppendBigEndian(bytes, e.U32);
    }
    return bytes;
}

bool LegacyLogWriter::Write(const std::filesystem::path& Path) const {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    const std::string bytes = Bytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

LegacyLogWriter LegacyLogWriter::Sample(Kind LogKind, std::int32_t Count, double StepUs) {
    LegacyLogWriter log;
    log.LogKind = LogKind;
    log.DataStart = Count > 1 ? Count / 3 : 0;
    log.Entries.resize(Count);
    for (std::int32_t k = 0; k < Count; ++k) {
        const std::int32_t slot = (log.DataStart + k) % Count;
        const double us = 1000.0 + k * StepUs;
        Entry& e = log.Entries[slot];
        e.Marker = (k % 2 == 0) ? 0x00001001 + (k / 2) % 4 : static_cast<std::int32_t>(0x80001001u) + (k / 2) % 4;
        if (LogKind == Kind::MVK) {
            // At 16.666666 ticks per microsecond, us = 1000 becomes 16666.666, which rounds to
            // 16667.
            const auto ticks = static_cast<std::int64_t>(std::llround(us * 16.666666));
            e.U32 = static_cast<std::int32_t>(ticks >> 32);
            e.L32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks));
        } else {
            const auto whole = static_cast<std::int64_t>(std::llround(us));
            // The rounded microseconds split into seconds and the remainder, so 2500000 µs gives
            // U32 = 2 and L32 = 500000.
            e.U32 = static_cast<std::int32_t>(whole / 1000000);
            e.L32 = static_cast<std::int32_t>(whole % 1000000);
        }
    }
    return log;
}
