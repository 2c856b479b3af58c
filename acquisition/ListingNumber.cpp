#include "acquisition/ListingNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ListingNumber::Parse(std::string_view Text) {
    std::size_t b = 0, e = Text.size();
    while (b < e && Text[b] == ' ') ++b;
    while (e > b && Text[e - 1] == ' ') --e;
    const std::string_view t = Text.substr(b, e - b);

    // Validate the grammar and note where the separator stands.
    std::size_t i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t start = i;
    std::size_t digits = 0, sepAt = std::string_view::npos;
    std::int64_t mantissa = 0;  // exact while digits <= 18
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            ++digits;
            if (digits <= 18) mantissa = mantissa * 10 + (t[i] - '0');
        } else if ((t[i] == '.' || t[i] == ',') && sepAt == std::string_view::npos) {
            sepAt = i;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    const bool hasExponent = i < t.size() && (t[i] == 'e' || t[i] == 'E');
    if (hasExponent) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t expStart = i;
        while (i < t.size() && IsDigit(t[i])) ++i;
        if (i == expStart) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;

    // Up to 15 digits without exponent: the digits and the power of ten are
    // exact doubles, so one division gives the correctly rounded value, the
    // same as from_chars.
    if (!hasExponent && digits <= 15) {
        static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const std::size_t decimals = sepAt == std::string_view::npos ? 0 : t.size() - sepAt - 1;
        const double value = static_cast<double>(mantissa) / powers[decimals];
        return negative ? -value : value;
    }

    // from_chars wants "." and no "+": convert the unsigned part.
    std::string_view body = t.substr(start);
    std::string copy;
    if (sepAt != std::string_view::npos && t[sepAt] == ',') {
        copy.assign(body);
        copy[sepAt - start] = '.';
        body = copy;
    }
    double value = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), value);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}
