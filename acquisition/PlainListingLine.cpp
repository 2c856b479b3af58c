/*
 * Recognises the plain one-line shape in a single left-to-right pass, checking each column as it
 * is cut and converting value and time stamp at once. Any mismatch gives no value, so the caller
 * falls back to the column checks.
 */
#include "acquisition/PlainListingLine.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"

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
        // The column must also be non-empty and at most maxLength bytes: a 16-digit count or a
        // 9-digit value rejects the line.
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
    while (p != end && *p != ' ') ++p;
    const std::string_view timeStamp(start, static_cast<std::size_t>(p - start));
    const auto stamp = NumberFormat::ParseShortDecimal(timeStamp);
    // A line that ends right after its time stamp has no unit column, so it goes the general way.
    if (!stamp || p == end) return std::nullopt;

    skipBlanks();
    start = p;
    while (p != end && *p != ' ') ++p;
    const std::string_view unit(start, static_cast<std::size_t>(p - start));
    if (!IsTimeUnit(unit)) return std::nullopt;
    return PlainListingLine{value, ScaleToUs(*stamp, unit), timeStamp};
}
