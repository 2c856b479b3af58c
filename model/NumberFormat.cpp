#include "model/NumberFormat.h"

#include "model/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

char g_DecimalSeparator = '.';

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

void UseSeparator(std::string& text) {
    for (char& c : text)
        if (c == '.') c = g_DecimalSeparator;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    Int value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

namespace NumberFormat {

void SetDecimalSeparator(char Separator) { g_DecimalSeparator = Separator; }

char DecimalSeparator() { return g_DecimalSeparator; }

std::string General(double Value) {
    if (Value == 0) return "0";  // also -0
    if (std::isnan(Value)) return "NaN";
    if (std::isinf(Value)) return Value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    UseSeparator(text);
    return text;
}

std::string Fixed(double Value, int Decimals) {
    if (!std::isfinite(Value)) return General(Value);
    const auto decimals = static_cast<std::size_t>(std::max(Decimals, 0));
    const DecimalDigits digits = DecimalDigits::Of(std::fabs(Value));
    std::uint64_t units = 0;
    if (decimals < 20 && digits.Rounded(static_cast<int>(decimals), units)) {
        // Written from the last digit back, at least one integer digit.
        char buffer[48];
        char* p = buffer + sizeof buffer;
        for (std::size_t i = 0; i < decimals; ++i, units /= 10) *--p = static_cast<char>('0' + units % 10);
        if (decimals > 0) *--p = g_DecimalSeparator;
        do {
            *--p = static_cast<char>('0' + units % 10);
            units /= 10;
        } while (units != 0);
        if (Value < 0) *--p = '-';  // a negative zero has no sign
        return std::string(p, buffer + sizeof buffer);
    }
    // Beyond 64 bits: the fifteen digits, then zeros.
    char buffer[24];
    std::string text = Value < 0 ? "-" : "";
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, digits.Digits).ptr);
    text.append(static_cast<std::size_t>(digits.Exponent - 14) + decimals, '0');
    if (decimals > 0) text.insert(text.end() - static_cast<std::ptrdiff_t>(decimals), g_DecimalSeparator);
    return text;
}

std::string Field(std::int64_t Value) {
    std::string digits = std::to_string(Value);
    return (Value < 0 ? digits : " " + digits) + " ";
}

std::string Field(double Value) {
    std::string text = General(Value);
    return (text.front() == '-' ? text : " " + text) + " ";
}

std::optional<double> ParseDouble(std::string_view Text) {
    Text = Trim(Text);
    std::string text;
    text.reserve(Text.size());
    std::size_t i = 0;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) {
        if (Text[i] == '-') text += '-';
        ++i;
    }
    bool digits = false;
    bool separator = false;
    for (; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            text += c;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            text += '.';
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
        text += 'e';
        ++i;
        if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) text += Text[i++];
        bool exponentDigits = false;
        for (; i < Text.size() && Text[i] >= '0' && Text[i] <= '9'; ++i) {
            exponentDigits = true;
            text += Text[i];
        }
        if (!exponentDigits) return std::nullopt;
    }
    if (i != Text.size()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseInt32(std::string_view Text) {
    return ParseInteger<std::int32_t>(Text);
}

std::optional<std::int64_t> ParseInt64(std::string_view Text) {
    return ParseInteger<std::int64_t>(Text);
}

}  // namespace NumberFormat
