#include "acquisition/ListingExport.h"

#include "model/Module1.h"
#include "model/cTimingData.h"
#include "platform/AtomicFile.h"

#include <charconv>
#include <cstdint>

void AppendListingLine(std::string& Out, std::int32_t Index, std::int32_t Value, std::string_view Delimiter,
                       const std::string& Time) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, Index).ptr;
    const auto length = end - digits;
    if (length < 8) Out.append(static_cast<std::size_t>(8 - length), '0');
    Out.append(digits, end);
    Out += Delimiter;
    Out += "  ";
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(Value);
    for (int shift = 28; shift >= 0; shift -= 4) Out += hex[(bits >> shift) & 15];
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
