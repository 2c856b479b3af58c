/*
 * Implements the shared conversions declared in Module1.h: a table of powers of two, time text
 * with a unit chosen by size, unit scaling to microseconds, hexadecimal and binary parsing into
 * 32-bit patterns, a range-checked ceiling and logical shifts. Time text goes through
 * NumberFormat::AppendFixed, so it uses the process-wide decimal separator. The parsers report bad
 * input by throwing ConversionError or OverflowError. The only shared state is g_BitValue, which
 * holds zeros until InitBitTable fills it.
 */
#include "model/Module1.h"

#include "model/Errors.h"
#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

std::array<std::int32_t, 32> g_BitValue{};

void InitBitTable() {
    // The shift is done on an unsigned value so that 1 << 31 is defined; stored as int32 it
    // becomes the pattern 0x80000000.
    for (int n = 0; n < 32; ++n)
        g_BitValue[n] = static_cast<std::int32_t>(std::uint32_t{1} << n);
}

void AppendFormatTime(std::string& Out, double TimeInUs) {
    struct Unit {
        double Threshold;
        double Scale;
        const char* Text;
    };
    // The rows run from the largest threshold down, and the first one the value reaches wins: 1500
    // us is below 6E+7 and 1E+6 but reaches 1000, so it is written "1.500 ms".
    static constexpr Unit units[] = {
        {60000000.0, 60000000.0, " min"},
        {1000000.0, 1000000.0, " s"},
        {1000.0, 1000.0, " ms"},
        {1.0, 1.0, " us"},
    };
    for (const Unit& unit : units) {
        if (TimeInUs >= unit.Threshold) {
            NumberFormat::AppendFixed(Out, TimeInUs / unit.Scale, 3);
            Out += unit.Text;
            return;
        }
    }
    // Every value below 1 us lands here, zero and negative ones included: 0.25 gives "250.000 ns"
    // and -5 gives "-5000.000 ns".
    NumberFormat::AppendFixed(Out, TimeInUs * 1000.0, 3);
    Out += " ns";
}

std::string FormatTime(double TimeInUs) {
    std::string text;
    AppendFormatTime(text, TimeInUs);
    return text;
}

double TextToUs(std::string_view Number, std::string_view Unit) {
    // The unit is checked before the number is read, so an unknown unit returns 0 even when the
    // number text is not a number.
    if (!IsTimeUnit(Unit)) return 0;
    const auto value = NumberFormat::ParseDouble(Number);
    if (!value)
        throw ConversionError("Type mismatch: \"" + std::string(Number) + "\" is not a number");
    return ScaleToUs(*value, Unit);
}

double ScaleToUs(double Value, std::string_view Unit) {
    if (Unit == "s") return Value * 1000000.0;
    if (Unit == "ms") return Value * 1000.0;
    if (Unit == "us") return Value;
    if (Unit == "ns") return Value / 1000.0;
    if (Unit == "ps") return Value / 1000000.0;
    return 0;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool IsHexText(std::string_view Text) {
    for (char c : Text)
        if (HexDigit(c) < 0) return false;
    return true;
}

bool IsTimeUnit(std::string_view Text) {
    return Text == "ms" || Text == "s" || Text == "us" || Text == "ns" || Text == "ps";
}

std::string Hex8(std::int32_t Value) {
    char buffer[9];
    // Nine characters hold the eight digits and the terminator. The unsigned cast makes a negative
    // value print its bit pattern: -1 gives "FFFFFFFF".
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<std::uint32_t>(Value));
    return buffer;
}

std::int32_t HexToLong(std::string_view Text) {
    // The 64-bit sum is checked after every digit, before it can wrap. "100000000" (nine digits)
    // throws, while leading zeros such as "000000001" pass.
    std::uint64_t value = 0;
    for (char c : Text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            throw ConversionError("Type mismatch: \"" + std::string(Text) + "\" is not hexadecimal");
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            throw ConversionError("Type mismatch: \"" + std::string(Text) + "\" needs more than 32 bits");
    }
    // Values from 0x80000000 on come back negative: "FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::int32_t BinToLong(std::string& Text) {
    if (Text.empty()) throw ConversionError("Type mismatch: empty binary text");
    // Each digit weighs 2^(digits after it); the text is used up digit by digit.
    double result = 0;
    const std::size_t length = Text.size();
    for (std::size_t i = 0; i < length; ++i) {
        const char c = Text[i];
        if (c < '0' || c > '9') {
            // Erasing the digits before the failing one leaves the rest of the text in Text, both
            // for the message and for the caller.
            Text.erase(0, i);
            throw ConversionError("Type mismatch: \"" + Text + "\" is not binary");
        }
        if (c == '0') continue;  // a zero adds nothing, however far left it stands
        // The exponent is capped at 4096. 2^4096 is infinite as a double, so a very long text with
        // a late nonzero digit ends in the overflow check below.
        result += (c - '0') * std::ldexp(1.0, static_cast<int>(std::min<std::size_t>(length - 1 - i, 4096)));
        if (result > std::numeric_limits<std::int32_t>::max()) {
            Text.erase(0, i);
            throw OverflowError("Overflow");
        }
    }
    Text.clear();
    return static_cast<std::int32_t>(result);
}

std::int32_t RoundUp(double Value) {
    const double ceiling = std::ceil(Value);
    // The test is negated so that NaN, which fails both comparisons, also throws. 2.1 gives 3 and
    // -2.9 gives -2.
    if (!(ceiling >= std::numeric_limits<std::int32_t>::min() &&
          ceiling <= std::numeric_limits<std::int32_t>::max()))
        throw OverflowError("Overflow");
    return static_cast<std::int32_t>(ceiling);
}

std::int32_t ShiftLeft(std::int32_t Value, std::int32_t Count) {
    if (Count < 1) return Value;
    // Counts above 31 return 0 before the shift, because shifting a 32-bit value by 32 or more is
    // undefined. The shift is done unsigned, so ShiftRight(-1, 28) gives 15.
    if (Count > 31) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Value) << Count);
}

std::int32_t ShiftRight(std::int32_t Value, std::int32_t Count) {
    if (Count < 1) return Value;
    if (Count > 31) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Value) >> Count);
}

double LongToUnsigned(std::int32_t Value) {
    return static_cast<double>(static_cast<std::uint32_t>(Value));
}
