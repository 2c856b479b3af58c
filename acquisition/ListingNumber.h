#pragma once

#include <optional>
#include <string_view>

// The one grammar of a "numeric" column of a text listing (line counts, sync
// flags, time stamps), used both to test a column and to read its value:
//
//   number   = blanks [sign] mantissa [exponent] blanks
//   sign     = "+" | "-"
//   mantissa = digits [sep [digits]] | sep digits
//   sep      = "." | ","          (either, whatever the user's locale)
//   exponent = ("e" | "E") [sign] digits
//   blanks   = zero or more " "   (a tab is not white space)
//
// Nothing else: no thousands separators, no currency signs or brackets, no
// hexadecimal prefixes, no "inf" or "nan". A value beyond the range of a
// double either way (1e400, 1e-400) is not a number.
namespace ListingNumber {

std::optional<double> Parse(std::string_view Text);
inline bool IsNumeric(std::string_view Text) { return Parse(Text).has_value(); }

}  // namespace ListingNumber
