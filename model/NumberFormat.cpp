/*
 * Writes and reads numbers using one process-wide decimal separator. GeneralTo writes the
 * 15-significant-digit form: fixed notation built from DecimalDigits in the middle range, and
 * to_chars' general form outside it. AppendFixed turns the value into a whole count of units of
 * the last decimal and writes the digits from the back. Field wraps either form in blanks. Of the
 * readers, ParseDouble tries ParseShortDecimal first and falls back to ParseFullDouble, which maps
 * "," to "." and then uses from_chars.
 */
#include "model/NumberFormat.h"

#include "model/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The separator is a plain global, read on every write. Readers ignore it.
char g_DecimalSeparator = '.';

}  // namespace

namespace NumberFormat {

void SetDecimalSeparator(char Separator) { g_DecimalSeparator = Separator; }

char DecimalSeparator() { return g_DecimalSeparator; }

char* GeneralTo(char* Out, double Value) {
    const auto copy = [Out](std::string_view text) { return std::copy(text.begin(), text.end(), Out); };
    // -0 compares equal to 0, so a negative zero is written "0".
    if (Value == 0) return copy("0");  // also -0
    if (std::isnan(Value)) return copy("NaN");
    if (std::isinf(Value)) return copy(Value > 0 ? "Infinity" : "-Infinity");
    char* p = Out;
    if (Value < 0) *p++ = '-';
    const double magnitude = std::fabs(Value);
    // From 1E+14 up to 1E+15, to_chars' general form with precision 15 still writes fixed
    // notation, so exponent form starts at 1E+15.
    if (magnitude >= 1e-4 && magnitude < 1e14) {
        // The fixed form of to_chars' general form, from the same 15 digits.
        const DecimalDigits decimal = DecimalDigits::Of(magnitude);
        char digits[16];
        std::to_chars(digits, digits + 15, decimal.Digits);
        int length = 15;
        while (digits[length - 1] == '0') --length;
        const int exponent = decimal.Exponent;
        if (exponent < 0) {
            *p++ = '0';
            *p++ = g_DecimalSeparator;
            // 0.00125 has exponent -3: "0", the separator, two zeros, then "125".
            p = std::fill_n(p, -exponent - 1, '0');
            return std::copy(digits, digits + length, p);
        }
        const int integerDigits = exponent + 1;
        p = std::copy(digits, digits + std::min(length, integerDigits), p);
        if (length <= integerDigits) return std::fill_n(p, integerDigits - length, '0');
        *p++ = g_DecimalSeparator;
        return std::copy(digits + integerDigits, digits + length, p);
    }
    char* const end = std::to_chars(p, p + 32, magnitude, std::chars_format::general, 15).ptr;
    for (char* q = p; q != end; ++q) {
        // to_chars writes a lower-case exponent and a "." separator, for example "1.5e-05"; both
        // are rewritten to "1.5E-05" with the set separator.
        if (*q == 'e') *q = 'E';
        else if (*q == '.') *q = g_DecimalSeparator;
    }
    return end;
}

std::string General(double Value) {
    char buffer[GeneralSize];
    return std::string(buffer, GeneralTo(buffer, Value));
}

void AppendFixed(std::string& Out, double Value, int Decimals) {
    if (!std::isfinite(Value)) {
        Out += General(Value);
        return;
    }
    // A negative Decimals count is treated as 0.
    const auto decimals = static_cast<std::size_t>(std::max(Decimals, 0));
    const DecimalDigits digits = DecimalDigits::Of(std::fabs(Value));
    std::uint64_t units = 0;
    if (decimals < 20 && digits.Rounded(static_cast<int>(decimals), units)) {
        // Written from the last digit back, at least one integer digit.
        char buffer[48];
        char* p = buffer + sizeof buffer;
        // units is the value times 10^decimals. Fixed(1.5, 3) has 1500 units: the digits "0", "0",
        // "5" are written, then the separator, then "1", giving "1.500".
        for (std::size_t i = 0; i < decimals; ++i, units /= 10) *--p = static_cast<char>('0' + units % 10);
        if (decimals > 0) *--p = g_DecimalSeparator;
        do {
            *--p = static_cast<char>('0' + units % 10);
            units /= 10;
        } while (units != 0);
        if (Value < 0) *--p = '-';  // a negative zero has no sign
        Out.append(p, buffer + sizeof buffer);
        return;
    }
    // Beyond 64 bits: the fifteen digits, then zeros.
    char buffer[24];
    if (Value < 0) Out += '-';
    Out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, digits.Digits).ptr);
    // The fifteenth digit stands for 10^(Exponent - 14), so that many zeros follow, plus one zero
    // for each decimal. The separator then goes in that many places from the end.
    Out.append(static_cast<std::size_t>(digits.Exponent - 14) + decimals, '0');
    if (decimals > 0) Out.insert(Out.end() - static_cast<std::ptrdiff_t>(decimals), g_DecimalSeparator);
}

std::string Fixed(double Value, int Decimals) {
    std::string text;
    AppendFixed(text, Value, Decimals);
    return text;
}

std::string Field(std::int64_t Value) {
    std::string digits = std::to_string(Value);
    // A value that is not negative gets a blank where the minus sign would stand, so -3 gives "-3
    // " and 3 gives " 3 ".
    return (Value < 0 ? digits : " " + digits) + " ";
}

std::string Field(double Value) {
    std::string text = General(Value);
    return (text.front() == '-' ? text : " " + text) + " ";
}

namespace Detail {

std::optional<double> ParseFullDouble(std::string_view Text) {
    // from_chars reads "." alone.
    char buffer[64];
    std::string longer;
    // Commas are copied as "." into the stack buffer, or into a heap string for texts over 64
    // characters. Text then points into that copy, which lives until the function returns.
    if (Text.find(',') != std::string_view::npos) {
        char* out = buffer;
        if (Text.size() > sizeof buffer) {
            longer.resize(Text.size());
            out = longer.data();
        }
        std::replace_copy(Text.begin(), Text.end(), out, ',', '.');
        Text = std::string_view(out, Text.size());
    }
    // Only a digit or "." may follow the optional "-", which shuts out from_chars' "inf" and
    // "nan". "-.5" passes and reads as -0.5.
    const char first = Text.front() == '-' && Text.size() > 1 ? Text[1] : Text.front();
    if (!(first >= '0' && first <= '9') && first != '.') return std::nullopt;  // no "inf", "nan"
    double value = 0;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    // The whole text must be consumed. An out-of-range value such as "1e400" makes from_chars
    // report an error, which yields no value.
    if (ec != std::errc() || end != Text.data() + Text.size() || !std::isfinite(value)) return std::nullopt;
    return value == 0 ? 0.0 : value;  // also -0
}

}  // namespace Detail

// Up to 15 digits and a power of ten up to 1E+15 are exact doubles, so one
// division gives the correctly rounded value.
std::optional<double> ParseShortDecimal(std::string_view Text) {
    // Only digits may follow the single separator, so decimals is at most 15 and stays inside the
    // table. "12,5" gives mantissa 125 and one decimal, so 12.5; "5." gives 5.
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::int64_t mantissa = 0;
    int digits = 0;
    std::size_t separator = std::string_view::npos;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c >= '0' && c <= '9') {
            // Leading zeros count as digits here. A text with more than 15 digits gets no value,
            // and ParseDouble then reads it with ParseFullDouble.
            if (++digits > 15) return std::nullopt;
            mantissa = mantissa * 10 + (c - '0');
        } else if ((c == '.' || c == ',') && separator == std::string_view::npos) {
            separator = i;
        } else {
            return std::nullopt;
        }
    }
    // A lone "." has no digits and gets no value here.
    if (digits == 0) return std::nullopt;
    const std::size_t decimals = separator == std::string_view::npos ? 0 : Text.size() - separator - 1;
    return static_cast<double>(mantissa) / powers[decimals];
}

}  // namespace NumberFormat
