/*
 * Checks the time, unit, hex, binary, rounding, min/max, shift and bit-table helpers of Module1
 * against tables of inputs with their exact expected text, number or exception. Times go in as
 * microseconds. FormatTime picks a unit and then rounds to three decimals, and TextToUs reads a
 * number in one of five units back into microseconds. The decimal separator is process-wide state
 * in NumberFormat, so the comma fixture sets it in SetUp and puts '.' back in TearDown, letting
 * every other test here expect '.'.
 */
#include "model/Errors.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// One FormatTime case: the input in microseconds and the exact text expected for it.
struct TimeCase {
    double TimeInUs;
    const char* Text;
};

// The unit comes from the unrounded value. 999.9996 us is below 1000, so it stays in us and only
// then rounds to "1000.000 us" rather than "1.000 ms". Likewise 59999999 us is 59.999999 s and
// becomes "60.000 s", not "1.000 min". Values below 1 us are shown in ns, and so is -5 us, as
// "-5000.000 ns".
TEST(FormatTime, ChoosesTheUnitBeforeRounding) {
    const TimeCase cases[] = {
        {0, "0.000 ns"},
        {-5, "-5000.000 ns"},
        {0.5, "500.000 ns"},
        {0.0004, "0.400 ns"},
        {1, "1.000 us"},
        {999.9996, "1000.000 us"},
        {1000, "1.000 ms"},
        {1500, "1.500 ms"},
        {999999, "999.999 ms"},
        {1000000, "1.000 s"},
        {59999999, "60.000 s"},  // rounded after the unit was chosen
        {59999000, "59.999 s"},
        {60000000, "1.000 min"},
        {6000000000.0, "100.000 min"},
        {1234.5678, "1.235 ms"},
    };
    // Streaming the input names the failing case in the message.
    for (const TimeCase& c : cases) EXPECT_EQ(FormatTime(c.TimeInUs), c.Text) << c.TimeInUs;
}

// Marker times at half-microsecond steps read the same way whatever double
// holds them; a negative zero has no sign, a small negative value keeps it.
TEST(FormatTime, RoundsAsThePersonReadsTheNumber) {
    // 1234.5 us is 1.2345 ms, a double stored just below the half, yet it must read "1.235 ms".
    // 90000030 us is 1.5000005 min and gives "1.500 min". -1e-7 us is -0.0001 ns, which rounds to
    // "-0.000 ns" and keeps its sign, while -0.0 prints with none.
    const TimeCase cases[] = {
        {1234.5, "1.235 ms"}, {1500.5, "1.501 ms"},   {3000.5, "3.001 ms"},  {2.0625, "2.063 us"},
        {-0.0, "0.000 ns"},   {-1e-7, "-0.000 ns"},   {-0.0000025, "-0.003 ns"}, {0.0000005, "0.001 ns"},
        {90000030.0, "1.500 min"}, {1000000.5, "1.000 s"},
    };
    for (const TimeCase& c : cases) EXPECT_EQ(FormatTime(c.TimeInUs), c.Text) << c.TimeInUs;
}

// SetUp and TearDown bracket each test, so the comma never leaks into tests that expect '.'.
class WithCommaSeparator : public ::testing::Test {
protected:
    void SetUp() override { NumberFormat::SetDecimalSeparator(','); }
    void TearDown() override { NumberFormat::SetDecimalSeparator('.'); }
};

// With ',' set, output uses the comma, but TextToUs still accepts a '.' in its input.
TEST_F(WithCommaSeparator, FormatTimeAndTextToUsUseTheUsersSeparator) {
    EXPECT_EQ(FormatTime(1500), "1,500 ms");
    EXPECT_EQ(FormatTime(0.25), "250,000 ns");
    EXPECT_DOUBLE_EQ(TextToUs("1,5", "ms"), 1500);
    EXPECT_DOUBLE_EQ(TextToUs("1.5", "ms"), 1500);
}

// Unit names are case-sensitive, so "MS" gives 0. "min" is not one of the five, so it gives 0
// without the number being parsed. A bad or empty number throws ConversionError only when the unit
// is valid.
TEST(TextToUs, ConvertsTheFiveUnitsOnly) {
    EXPECT_DOUBLE_EQ(TextToUs("2", "s"), 2000000);
    EXPECT_DOUBLE_EQ(TextToUs("2", "ms"), 2000);
    EXPECT_DOUBLE_EQ(TextToUs("2", "us"), 2);
    EXPECT_DOUBLE_EQ(TextToUs("2", "ns"), 0.002);
    EXPECT_DOUBLE_EQ(TextToUs("2", "ps"), 0.000002);
    EXPECT_DOUBLE_EQ(TextToUs(" -1.25 ", "us"), -1.25);
    EXPECT_EQ(TextToUs("2", "MS"), 0);
    EXPECT_EQ(TextToUs("abc", "min"), 0);  // the number is not looked at
    EXPECT_THROW(TextToUs("abc", "ms"), ConversionError);
    EXPECT_THROW(TextToUs("", "us"), ConversionError);
}

// The empty text passes. Only 0-9, A-F and a-f are allowed, with no "0x" prefix and no blanks.
TEST(IsHexText, TestsEveryCharacter) {
    EXPECT_TRUE(IsHexText(""));
    EXPECT_TRUE(IsHexText("0123456789ABCDEFabcdef"));
    EXPECT_TRUE(IsHexText("123456789ABCDEF0"));  // length is not tested
    EXPECT_FALSE(IsHexText("12G"));
    EXPECT_FALSE(IsHexText("0x12"));
    EXPECT_FALSE(IsHexText(" 1"));
}

// Matching is exact: no other case, no trailing blank, and no prefix such as "m".
TEST(IsTimeUnit, AcceptsExactlyTheFiveUnits) {
    for (const char* unit : {"ms", "s", "us", "ns", "ps"}) EXPECT_TRUE(IsTimeUnit(unit)) << unit;
    for (const char* text : {"Us", "MS", "", "min", "us ", "m"}) EXPECT_FALSE(IsTimeUnit(text)) << text;
}

// A negative value is written as its 32-bit two's complement pattern, so -1 gives "FFFFFFFF".
TEST(Hex8, WritesEightUpperCaseDigits) {
    EXPECT_EQ(Hex8(0), "00000000");
    EXPECT_EQ(Hex8(255), "000000FF");
    EXPECT_EQ(Hex8(-1), "FFFFFFFF");
    EXPECT_EQ(Hex8(-2147483647 - 1), "80000000");
    EXPECT_EQ(Hex8(0x0ABCDEF1), "0ABCDEF1");
}

// The text is read as a 32-bit pattern, so "FFFFFFFF" is -1. Any count of leading zeros is
// allowed, but a ninth significant digit throws ConversionError.
TEST(HexToLong, ReadsThirtyTwoBitPatterns) {
    EXPECT_EQ(HexToLong(""), 0);
    EXPECT_EQ(HexToLong("ff"), 255);
    EXPECT_EQ(HexToLong("FFFF"), 65535);
    EXPECT_EQ(HexToLong("FFFFFFFF"), -1);
    EXPECT_EQ(HexToLong("80000000"), -2147483647 - 1);
    EXPECT_EQ(HexToLong("000000012"), 0x12);  // leading zeros are not significant
    EXPECT_THROW(HexToLong("100000000"), ConversionError);
    EXPECT_THROW(HexToLong("12G"), ConversionError);
    EXPECT_THROW(HexToLong("0x12"), ConversionError);
    EXPECT_THROW(HexToLong(" 12"), ConversionError);
}

// BinToLong takes the string by reference and leaves it empty. Thirty-one 1s is the largest
// accepted value, 2147483647.
TEST(BinToLong, ReadsMostSignificantFirstAndEmptiesTheText) {
    std::string text = "11111111";
    EXPECT_EQ(BinToLong(text), 255);
    EXPECT_TRUE(text.empty());
    text = "0";
    EXPECT_EQ(BinToLong(text), 0);
    text = "1011";
    EXPECT_EQ(BinToLong(text), 11);
    text = std::string(31, '1');
    EXPECT_EQ(BinToLong(text), 2147483647);
    text = "0" + std::string(31, '1');
    EXPECT_EQ(BinToLong(text), 2147483647);
    // Zeros far beyond a double's exponent range still weigh nothing.
    text = std::string(5000, '0') + "101";
    EXPECT_EQ(BinToLong(text), 5);
    EXPECT_TRUE(text.empty());
}

// A 1 followed by 31 zeros is 2^31, one past the int32 maximum, so it throws OverflowError. An
// empty or non-binary text throws ConversionError instead.
TEST(BinToLong, Failures) {
    std::string empty;
    EXPECT_THROW(BinToLong(empty), ConversionError);
    std::string letter = "10a1";
    EXPECT_THROW(BinToLong(letter), ConversionError);
    std::string wide = "1" + std::string(31, '0');
    EXPECT_THROW(BinToLong(wide), OverflowError);
    std::string farOut = "1" + std::string(5000, '0');
    EXPECT_THROW(BinToLong(farOut), OverflowError);
}

// Rounds toward positive infinity, so -2.5 gives -2. A ceiling outside the int32 range throws
// OverflowError.
TEST(RoundUp, IsTheCeiling) {
    EXPECT_EQ(RoundUp(2.0), 2);
    EXPECT_EQ(RoundUp(2.1), 3);
    EXPECT_EQ(RoundUp(-2.5), -2);
    EXPECT_EQ(RoundUp(0.5), 1);
    EXPECT_EQ(RoundUp(2147483647.0), 2147483647);
    EXPECT_THROW(RoundUp(2147483647.5), OverflowError);
    EXPECT_THROW(RoundUp(-2147483649.0), OverflowError);
}

// When the arguments compare equal, the second one is returned, and signbit shows which zero came
// back.
TEST(MinMaxDouble, ReturnTheSecondWhenEqual) {
    EXPECT_EQ(MinDouble(1, 2), 1);
    EXPECT_EQ(MinDouble(2, 1), 1);
    EXPECT_EQ(MaxDouble(1, 2), 2);
    EXPECT_EQ(MaxDouble(2, 1), 2);
    // 0 and -0 compare equal: the second argument comes back.
    EXPECT_TRUE(std::signbit(MinDouble(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MaxDouble(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(MinDouble(-0.0, 0.0)));
}

// One shift case: the value, the count, and the expected left and right results.
struct ShiftCase {
    std::int32_t Value;
    std::int32_t Count;
    std::int32_t Left;
    std::int32_t Right;
};

// A count of 0 or less leaves the value as is, and 32 or more gives 0. Right shifts fill with
// zeros, so -1 >> 1 is 0x7FFFFFFF. Left shifts drop the bits pushed out, so 3 << 31 leaves only
// the sign bit.
TEST(Shifts, AreLogicalThirtyTwoBitShifts) {
    const std::int32_t min = -2147483647 - 1;
    const ShiftCase cases[] = {
        {5, 0, 5, 5},
        {5, -3, 5, 5},
        {5, 32, 0, 0},
        {-1, 40, 0, 0},
        {1, 1, 2, 0},
        {1, 31, min, 0},
        {3, 31, min, 0},
        {0x40000000, 1, min, 0x20000000},
        {min, 31, 0, 1},
        {-1, 1, -2, 0x7FFFFFFF},
        {-1, 31, min, 1},
        {0x12345678, 4, 0x23456780, 0x01234567},
    };
    for (const ShiftCase& c : cases) {
        EXPECT_EQ(ShiftLeft(c.Value, c.Count), c.Left) << c.Value << " << " << c.Count;
        EXPECT_EQ(ShiftRight(c.Value, c.Count), c.Right) << c.Value << " >> " << c.Count;
    }
}

// InitBitTable must run before g_BitValue is read. Entry n holds 2^n as an int32, so entry 31 is
// the sign bit and reads as the int32 minimum.
TEST(InitBitTable, FillsThePowersOfTwo) {
    InitBitTable();
    EXPECT_EQ(g_BitValue[0], 1);
    EXPECT_EQ(g_BitValue[7], 128);
    EXPECT_EQ(g_BitValue[30], 0x40000000);
    EXPECT_EQ(g_BitValue[31], -2147483647 - 1);
}

// The 32 bits are read as unsigned and returned as a double: -1 gives 4294967295 and the int32
// minimum gives 2147483648.
TEST(LongToUnsigned, ReadsTheBitsUnsigned) {
    EXPECT_EQ(LongToUnsigned(0), 0);
    EXPECT_EQ(LongToUnsigned(5), 5);
    EXPECT_EQ(LongToUnsigned(-1), 4294967295.0);
    EXPECT_EQ(LongToUnsigned(-2147483647 - 1), 2147483648.0);
}

}  // namespace
