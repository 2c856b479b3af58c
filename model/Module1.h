#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Shared procedures: time formatting, unit conversion, hexadecimal and binary
// parsing, 32-bit logical shifts. Conversions that fail throw ConversionError
// or OverflowError (model/Errors.h).

// Powers of two 2^0 .. 2^31 (element 31 is 0x80000000); zeros until
// InitBitTable runs. The shifts below do not depend on it.
extern std::array<std::int32_t, 32> g_BitValue;

// Fills g_BitValue. Runs once at start-up.
void InitBitTable();

// The time with a unit chosen by size: "1.500 ms", "0.000 ns", "1.000 min".
std::string FormatTime(double TimeInUs);
// The same appended to Out.
void AppendFormatTime(std::string& Out, double TimeInUs);

// The number text in the unit "s", "ms", "us", "ns" or "ps" as microseconds;
// 0 for any other unit (the number is then not read). Throws ConversionError
// when the unit is known and the number text is not a number.
double TextToUs(std::string_view Number, std::string_view Unit);
// TextToUs' unit table, for a number already read: Value in the unit as
// microseconds, 0 for any unit but the five.
double ScaleToUs(double Value, std::string_view Unit);

// True when every character is a hexadecimal digit (the empty text too).
bool IsHexText(std::string_view Text);

// True for exactly "ms", "s", "us", "ns" or "ps".
bool IsTimeUnit(std::string_view Text);

// The 32 bits as exactly 8 upper-case hexadecimal digits, no prefix.
std::string Hex8(std::int32_t Value);

// Hexadecimal digits read as a 32-bit pattern; "" gives 0. Throws
// ConversionError for a non-digit or a value wider than 32 bits.
std::int32_t HexToLong(std::string_view Text);

// Binary digits, most significant first; uses Text up (after a failure it
// holds the digits from the failing one on). Each digit adds its value times
// the power of two of its place, so 2 to 9 count too ("12" is 4). Throws
// ConversionError for an empty text or a character that is not a decimal
// digit, OverflowError for a value above 2^31 - 1 (such as 32 digits with a
// 1 first).
std::int32_t BinToLong(std::string& Text);

// The ceiling as a 32-bit value; OverflowError outside that range.
std::int32_t RoundUp(double Value);

// a when a < b, else b. Inline: the statistics call them once per pair.
inline double MinDouble(double A, double B) { return A < B ? A : B; }
// The start value of a running minimum: the largest double written with 15
// significant digits, so that any value replaces it.
inline constexpr double NoMinimum = 1.79769313486231E+308;
// a when a > b, else b.
inline double MaxDouble(double A, double B) { return A > B ? A : B; }

// Logical 32-bit shifts: a count below 1 returns the value, above 31 gives 0.
std::int32_t ShiftLeft(std::int32_t Value, std::int32_t Count);
std::int32_t ShiftRight(std::int32_t Value, std::int32_t Count);

// The 32 bits read as an unsigned number (-1 gives 4294967295).
double LongToUnsigned(std::int32_t Value);
