#include "acquisition/PlainListingLine.h"

#include "model/Module1.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<PlainListingLine> PlainListingLine::Read(std::string_view Line) {
    const char* p = Line.data();
    const char* const end = p + Line.size();
    const auto skipBlanks = [&] {
        while (p != end && *p == ' ') ++p;
    };
    // Each column but the last must be followed by a blank.
    const auto blankFollows = [&](const char* start, std::ptrdiff_t maxLength) {
        return p != start && p - start <= maxLength && p != end && *p == ' ';
    };

    skipBlanks();
    const char* start = p;
    while (p != end && IsDigit(*p)) ++p;
    if (!blankFollows(start, 15)) return std::nullopt;

    skipBlanks();
    start = p;
    while (p != end && *p != ' ') ++p;
    const std::string_view hex(start, static_cast<std::size_t>(p - start));
    if (!blankFollows(start, 8) || !IsHexText(hex)) return std::nullopt;
    const std::int32_t value = HexToLong(hex);  // 8 digits at most: no overflow

    // The time stamp as the listing's number grammar reads up to 15 digits.
    skipBlanks();
    start = p;
    std::int64_t mantissa = 0;
    int digits = 0;
    const char* separator = nullptr;
    for (; p != end && *p != ' '; ++p) {
        if (IsDigit(*p)) {
            mantissa = mantissa * 10 + (*p - '0');
            if (++digits > 15) return std::nullopt;
        } else if ((*p == '.' || *p == ',') && !separator) {
            separator = p;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || !blankFollows(start, 16)) return std::nullopt;
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double stamp = static_cast<double>(mantissa) / powers[separator ? p - separator - 1 : 0];
    const std::string_view timeStamp(start, static_cast<std::size_t>(p - start));

    skipBlanks();
    start = p;
    while (p != end && *p != ' ') ++p;
    const std::string_view unit(start, static_cast<std::size_t>(p - start));
    if (!IsTimeUnit(unit)) return std::nullopt;
    return PlainListingLine{value, ScaleToUs(stamp, unit), timeStamp};
}
