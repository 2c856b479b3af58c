#include "acquisition/ListingNumber.h"

#include <charconv>
#include <cmath>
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
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            ++digits;
        } else if ((t[i] == '.' || t[i] == ',') && sepAt == std::string_view::npos) {
            sepAt = i;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t expStart = i;
        while (i < t.size() && IsDigit(t[i])) ++i;
        if (i == expStart) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;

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
