#include "acquisition/ListingExport.h"

#include "model/Module1.h"
#include "model/cTimingData.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

void AppendListingLine(std::string& Out, std::int32_t Index, std::int32_t Value, std::string_view Delimiter,
                       const std::string& Time) {
    // Index and value are built in a small buffer and appended at once.
    char line[32];
    char* p = line;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, Index).ptr;
    for (auto pad = end - digits; pad < 8; ++pad) *p++ = '0';
    p = std::copy(digits, end, p);
    Out.append(line, p);
    Out += Delimiter;
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(Value);
    p = line;
    *p++ = ' ';
    *p++ = ' ';
    for (int shift = 28; shift >= 0; shift -= 4) *p++ = hex[(bits >> shift) & 15];
    Out.append(line, p);
    Out += Delimiter;
    Out += "  ";
    Out += Time;
}

void WriteListing(const cTimingData& TimingData, std::string_view Delimiter, AtomicFile& File) {
    constexpr std::size_t Chunk = 1 << 20;
    std::string buffer;
    buffer.reserve(Chunk + 256);
    const std::int32_t count = TimingData.NumberOfStates();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string time = i == 0 ? std::string("0 us") : FormatTime(TimingData.Time(i) - TimingData.Time(i - 1));
        AppendListingLine(buffer, i, TimingData.data(i), Delimiter, time);
        buffer += "\r\n";
        if (buffer.size() >= Chunk) {
            File.Write(buffer);
            buffer.clear();
        }
    }
    File.Write(buffer);
}
