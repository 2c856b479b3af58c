/*
 * WriteListing builds the listing in a memory buffer with one AppendListingLine call per state and
 * hands it to the AtomicFile in pieces of about one megabyte.
 */
#include "acquisition/ListingExport.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cTimingData.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

void AppendListingLine(std::string& Out, std::int32_t Index, std::int32_t Value, std::string_view Delimiter,
                       const std::string& Time) {
    const std::size_t size = Out.size();
    // At most 10 index digits, 2 x 2 blanks, 8 hexadecimal digits.
    Out.resize(size + 22 + 2 * Delimiter.size() + Time.size());
    char* const begin = Out.data() + size;
    char* p = begin;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, Index).ptr;
    // Zeros pad the index to 8 digits, so 2 gives 00000002, and longer indexes are written whole.
    for (auto pad = end - digits; pad < 8; ++pad) *p++ = '0';
    p = std::copy(digits, end, p);
    p = std::copy(Delimiter.begin(), Delimiter.end(), p);
    *p++ = ' ';
    *p++ = ' ';
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(Value);
    // The value is written as eight nibbles from the top, so -1 gives FFFFFFFF.
    for (int shift = 28; shift >= 0; shift -= 4) *p++ = hex[(bits >> shift) & 15];
    p = std::copy(Delimiter.begin(), Delimiter.end(), p);
    *p++ = ' ';
    *p++ = ' ';
    p = std::copy(Time.begin(), Time.end(), p);
    // This trims the room reserved above down to what was written.
    Out.resize(size + static_cast<std::size_t>(p - begin));
}

void WriteListing(const cTimingData& TimingData, std::string_view Delimiter, char DecimalSeparator,
                  AtomicFile& File) {
    const char localeSeparator = NumberFormat::DecimalSeparator();
    constexpr std::size_t Chunk = 1 << 20;
    std::string buffer;
    // The extra room beyond Chunk takes the line that carries the buffer past it, when that line
    // is short.
    buffer.reserve(Chunk + 256);
    const auto data = TimingData.AllData();
    const auto times = TimingData.AllTimes();
    const auto count = static_cast<std::int32_t>(data.size());
    for (std::int32_t i = 0; i < count; ++i) {
        // Each state after the first shows its time minus the previous state's time.
        std::string time = i == 0 ? std::string("0 us") : FormatTime(times[i] - times[i - 1]);
        // The locale's separator is swapped for the requested one, for example "," for ".".
        if (DecimalSeparator != localeSeparator) std::replace(time.begin(), time.end(), localeSeparator, DecimalSeparator);
        AppendListingLine(buffer, i, data[i], Delimiter, time);
        buffer += "\r\n";
        if (buffer.size() >= Chunk) {
            File.Write(buffer);
            buffer.clear();
        }
    }
    // The last partial piece is written here; it is empty when the trace has no states.
    File.Write(buffer);
}
