/*
 * Turns the fields of a KrvWriter into a KRV trace. HexText lays out the header words and the ring
 * entries as big-endian bytes and spells them in hexadecimal. Text wraps those digits in the
 * preamble and the comma-separated data lines, and Write stores that text. Sample fills a writer
 * with a wrapped ring of timed entries, ready for any of them.
 */
#include "KrvWriter.h"

#include "BigEndianBytes.h"

#include <fstream>

std::string KrvWriter::HexText() const {
    const auto count = static_cast<std::int32_t>(Entries.size());
    std::string bytes;
    // These are 18 words, so the stream is 72 + 12 × entry count bytes long. An unset DataEnd
    // becomes 0 for a wrapped ring and the entry count otherwise.
    const std::int32_t header[] = {Version,        TimerNsPerTick, static_cast<std::int32_t>(TimerLow32Rollover),
                                   TimerDownCounter, Mode,         FilterMask[0],
                                   FilterMask[1],  FilterMask[2],  FilterMask[3],
                                   TriggerMask[0], TriggerMask[1], TriggerMask[2],
                                   TriggerMask[3], TriggerCount,   DataStart,
                                   DataEnd.value_or(DataWrapFlag != 0 ? 0 : count), DataWrapFlag,
                                   DataBufferEntries.value_or(count)};
    for (const std::int32_t word : header) AppendBigEndian(bytes, word);
    for (const Entry& e : Entries) {
        AppendBigEndian(bytes, e.Marker);
        AppendBigEndian(bytes, static_cast<std::int32_t>(e.U32));
        AppendBigEndian(bytes, static_cast<std::int32_t>(e.L32));
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Each byte gives two digits, high nibble first, so 0x2A becomes "2A".
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::string KrvWriter::Text(int BytesPerLine, const std::string& LineEnd) const {
    const std::string hex = HexText();
    std::string text = "KRV trace" + LineEnd + "Board,Slot,Time,Address,Count,Data" + LineEnd + LineEnd;
    // One byte is two digits, so at 16 bytes a line takes 32 digits. A one-entry stream of 84
    // bytes gives five full lines and a sixth of 4 bytes.
    const std::size_t perLine = static_cast<std::size_t>(BytesPerLine) * 2;
    for (std::size_t at = 0, line = 0; at < hex.size(); at += perLine, ++line)
        text += "1,3," + std::to_string(line) + ",0x" + std::to_string(1000 + line * BytesPerLine) + "," +
                std::to_string(BytesPerLine) + ", " + hex.substr(at, perLine) + LineEnd;
    return text;
}

bool KrvWriter::Write(const std::filesystem::path& Path) const {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    const std::string text = Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // This is false when the file could not be opened or written, since the stream's failure
    // carries through to the flush.
    return static_cast<bool>(out.flush());
}

KrvWriter KrvWriter::Sample(std::int32_t Count, std::uint32_t StepUs) {
    KrvWriter krv;
    // With Count 6, DataStart is 2, so entry k = 0 lands in slot 2 and k = 4 wraps round to slot
    // 0.
    krv.DataStart = Count > 1 ? Count / 3 : 0;
    krv.Entries.resize(Count);
    for (std::int32_t k = 0; k < Count; ++k) {
        const std::uint64_t ticks = 5000 + static_cast<std::uint64_t>(k) * StepUs;
        Entry& e = krv.Entries[(krv.DataStart + k) % Count];
        // Even k gives an entry marker and odd k the same marker with the top bit set. The low
        // part cycles through four values every pair, so k = 2 gives 0x2002 and k = 3 gives
        // 0x80002002.
        e.Marker = (k % 2 == 0) ? 0x00002001 + (k / 2) % 4 : static_cast<std::int32_t>(0x80002001u) + (k / 2) % 4;
        e.U32 = static_cast<std::uint32_t>(ticks >> 32);
        e.L32 = static_cast<std::uint32_t>(ticks);
    }
    return krv;
}
