#include "acquisition/ListingExport.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cTimingData.h"
#include "platform/AtomicFile.h"
#include "platform/BackgroundWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

void AppendListingLine(std::string& Out, std::int32_t Index, std::int32_t Value, std::string_view Delimiter,
                       std::string_view Time) {
    const std::size_t size = Out.size();
    // At most 10 index digits, 2 x 2 blanks, 8 hexadecimal digits.
    Out.resize(size + 22 + 2 * Delimiter.size() + Time.size());
    char* const begin = Out.data() + size;
    char* p = begin;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, Index).ptr;
    for (auto pad = end - digits; pad < 8; ++pad) *p++ = '0';
    p = std::copy(digits, end, p);
    p = std::copy(Delimiter.begin(), Delimiter.end(), p);
    *p++ = ' ';
    *p++ = ' ';
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto bits = static_cast<std::uint32_t>(Value);
    for (int shift = 28; shift >= 0; shift -= 4) *p++ = hex[(bits >> shift) & 15];
    p = std::copy(Delimiter.begin(), Delimiter.end(), p);
    *p++ = ' ';
    *p++ = ' ';
    p = std::copy(Time.begin(), Time.end(), p);
    Out.resize(size + static_cast<std::size_t>(p - begin));
}

void WriteListing(const cTimingData& TimingData, std::string_view Delimiter, char DecimalSeparator,
                  AtomicFile& File) {
    const char localeSeparator = NumberFormat::DecimalSeparator();
    const auto data = TimingData.AllData();
    const auto times = TimingData.AllTimes();
    WriteFormatted(File, data.size(), [&](std::string& text, std::size_t i) {
        if (i == 0) {
            AppendListingLine(text, 0, data[0], Delimiter, "0 us");
        } else {
            // The time goes straight to the end of the line.
            AppendListingLine(text, static_cast<std::int32_t>(i), data[i], Delimiter, {});
            const std::size_t time = text.size();
            AppendFormatTime(text, times[i] - times[i - 1]);
            if (DecimalSeparator != localeSeparator)
                std::replace(text.begin() + static_cast<std::ptrdiff_t>(time), text.end(), localeSeparator,
                             DecimalSeparator);
        }
        text += "\r\n";
    });
}
