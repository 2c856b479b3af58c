#pragma once

#include "platform/Blanks.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the program writes and reads them in messages and in its own
// files. The decimal separator is process-wide: the desktop program sets it
// once from the user's locale; it is "." until then. Readers accept both
// "." and "," whatever the setting.
namespace NumberFormat {

void SetDecimalSeparator(char Separator);
char DecimalSeparator();

// The general form: at most 15 significant digits, no trailing zeros, no
// separator for whole numbers, exponent form ("1E+15", "1.5E-05") only below
// 1E-4 or from 1E+15 on in magnitude. 1234.5 -> "1234.5", 2000 -> "2000".
std::string General(double Value);
// The same written to Out, which holds GeneralSize characters; returns the end.
constexpr std::size_t GeneralSize = 32;
char* GeneralTo(char* Out, double Value);

// Fixed form with exactly Decimals decimals and at least one integer digit,
// rounded as a person reads the number: the decimal form of 15 significant
// digits, rounded half away from zero. Fixed(1.5, 3) -> "1.500",
// Fixed(-0.25, 4) -> "-0.2500", Fixed(1.2345, 3) -> "1.235" (though the
// double just below 1.2345 is stored); a negative zero gives "0.000", any
// other negative value keeps its sign ("-0.000").
std::string Fixed(double Value, int Decimals);
// The same appended to Out.
void AppendFixed(std::string& Out, double Value, int Decimals);

// A number field of the program's files: one blank (or the minus sign), the
// number, one blank. Field(2) -> " 2 ", Field(-1.5) -> "-1.5 ".
std::string Field(std::int64_t Value);
std::string Field(double Value);

// Readers: blanks and tabs around the number are allowed, "." or "," as the
// decimal separator, an optional sign and exponent. Anything else, an empty
// text, or a value out of range gives no value. A negative zero reads as
// zero, which is how General writes it, so that a number reads back as it
// was written. They are inline: the data file reads a value and a time for
// every state.
inline std::optional<double> ParseDouble(std::string_view Text);
inline std::optional<std::int32_t> ParseInt32(std::string_view Text);
inline std::optional<std::int64_t> ParseInt64(std::string_view Text);
// The short plain form alone, read in one pass: 1 to 15 digits with at most
// one "." or "," among them, nothing else. Its value is exact: the same as
// from the readers above (and from_chars).
std::optional<double> ParseShortDecimal(std::string_view Text);

namespace Detail {

// ParseDouble beyond the short plain form (exponents, more digits), on a
// trimmed text without "+", not empty.
std::optional<double> ParseFullDouble(std::string_view Text);

// An optional sign ("+" or "-") and decimal digits.
template <class Int>
inline std::optional<Int> ParseInteger(std::string_view Text) {
    Text = Blanks::Trim(Text);
    if (!Text.empty() && Text.front() == '+') {
        Text.remove_prefix(1);
        if (Text.empty() || Text.front() == '+' || Text.front() == '-') return std::nullopt;
    }
    Int value{};
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    if (ec != std::errc() || end != Text.data() + Text.size()) return std::nullopt;
    return value;
}

}  // namespace Detail

inline std::optional<double> ParseDouble(std::string_view Text) {
    Text = Blanks::Trim(Text);
    if (Text.size() > 1 && Text.front() == '+' && Text[1] != '-') Text.remove_prefix(1);
    if (Text.empty()) return std::nullopt;
    // Nearly every number of the program's files: a few digits read in one pass.
    const bool negative = Text.front() == '-';
    if (const auto plain = ParseShortDecimal(negative ? Text.substr(1) : Text))
        return negative && *plain != 0 ? -*plain : *plain;
    return Detail::ParseFullDouble(Text);
}

inline std::optional<std::int32_t> ParseInt32(std::string_view Text) { return Detail::ParseInteger<std::int32_t>(Text); }
inline std::optional<std::int64_t> ParseInt64(std::string_view Text) { return Detail::ParseInteger<std::int64_t>(Text); }

}  // namespace NumberFormat
