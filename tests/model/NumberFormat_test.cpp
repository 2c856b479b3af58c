/*
 * Tests the text forms of NumberFormat and its parsers. General writes 15 significant digits
 * without trailing zeros, using "E" for exponents. Fixed writes a set number of decimals, and
 * Field pads a number with a blank or its sign before it and a blank after. ParseDouble and the
 * integer parsers return an empty optional on bad text. General is compared with std::to_chars
 * over many random doubles. The decimal separator is process-wide, and the one test that sets ','
 * sets '.' again at its end.
 */
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// One General case: the value and its exact text.
struct GeneralCase {
    double Value;
    const char* Text;
};

TEST(NumberFormatGeneral, FifteenDigitsNoTrailingZeros) {
    const GeneralCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {2000, "2000"},
        {1234.5, "1234.5"},
        {-1234.5, "-1234.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000015, "1.5E-05"},
        {1.79769313486231e308, "1.79769313486231E+308"},
        {-2147483648.0, "-2147483648"},
        {4294967295.0, "4294967295"},
    };
    for (const GeneralCase& c : cases) EXPECT_EQ(NumberFormat::General(c.Value), c.Text);
}

// Rounding can carry into the integer part, as 0.9996 gives "1.000". A 0 always stands before the
// separator.
TEST(NumberFormatFixed, RoundsToTheDecimalsWithAnIntegerDigit) {
    EXPECT_EQ(NumberFormat::Fixed(1.5, 3), "1.500");
    EXPECT_EQ(NumberFormat::Fixed(0.25, 4), "0.2500");
    EXPECT_EQ(NumberFormat::Fixed(-2, 4), "-2.0000");
    EXPECT_EQ(NumberFormat::Fixed(0.9996, 3), "1.000");
    EXPECT_EQ(NumberFormat::Fixed(25, 3), "25.000");
}

// The general form is to_chars' with 15 significant digits, "E" for "e".
TEST(NumberFormatGeneral, AgreesWithToChars) {
    // The fixed seed makes every run draw the same values. The loop draws three kinds of double:
    // 53-bit integers scaled by a power of two down to 2^-89, negative multiples of 1/64, and
    // random bit patterns with the sign bit cleared, which can be any positive double.
    std::mt19937_64 random(3);
    std::vector<double> values = {1e-4, 9.99999999999999e-5, 99999999999999.99, 1e14, 0.1, 1234.5, 100, 12.25};
    for (int i = 0; i < 100000; ++i) {
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 90)));
        values.push_back(-static_cast<double>(random() % 100000000) / 64.0);
        values.push_back(std::bit_cast<double>(random() & 0x7FFFFFFFFFFFFFFFull));
    }
    for (const double v : values) {
        // Random bit patterns can be infinite or NaN, and those are skipped along with zero, which
        // the table above covers.
        if (!std::isfinite(v) || v == 0) continue;
        char text[40];
        // to_chars with precision 15 in general format is the reference, written into a 40-byte
        // buffer.
        std::string expected(text, std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr);
        std::replace(expected.begin(), expected.end(), 'e', 'E');
        // ASSERT stops at the first mismatch instead of reporting up to 300008 failures.
        ASSERT_EQ(NumberFormat::General(v), expected) << v;
    }
}

// The decimal form of 15 significant digits is rounded half away from zero,
// whatever double holds it: 1.2345 is stored just below, 2.0625 exactly.
TEST(NumberFormatFixed, RoundsTheFifteenDigitDecimalFormHalfAwayFromZero) {
    // 1.0004999999999999 is first written to 15 digits as 1.00050000000000, which then rounds half
    // up to "1.001". 1.000499999999 keeps its 4999 at 15 digits and gives "1.000". Past the
    // fifteenth significant digit, every digit is written as 0.
    const struct {
        double Value;
        int Decimals;
        const char* Text;
    } cases[] = {
        {1.2345, 3, "1.235"},
        {1.5005, 3, "1.501"},
        {2.0625, 3, "2.063"},
        {-2.0625, 3, "-2.063"},
        {1.0004999999999999, 3, "1.001"},  // 1.00050000000000 to 15 digits
        {1.000499999999, 3, "1.000"},
        {66.66666666666667, 3, "66.667"},
        {0.00005, 4, "0.0001"},
        {0.0004999, 3, "0.000"},
        {-0.0, 3, "0.000"},
        {-1e-9, 3, "-0.000"},
        {123456789012345678.0, 0, "123456789012346000"},  // digits past the fifteenth are zeros
        {1e20, 3, "100000000000000000000.000"},
        {2.5, 0, "3"},
        {1e-300, 2, "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Fixed(c.Value, c.Decimals), c.Text) << c.Value;
}

// Zero and positives get a leading blank, negatives their '-' sign, and every result ends in one
// blank. The int64 and double forms behave alike.
TEST(NumberFormatField, OneBlankOrTheSignThenOneBlank) {
    EXPECT_EQ(NumberFormat::Field(std::int64_t{2}), " 2 ");
    EXPECT_EQ(NumberFormat::Field(std::int64_t{0}), " 0 ");
    EXPECT_EQ(NumberFormat::Field(std::int64_t{-2147483630}), "-2147483630 ");
    EXPECT_EQ(NumberFormat::Field(1234.5), " 1234.5 ");
    EXPECT_EQ(NumberFormat::Field(0.0), " 0 ");
    EXPECT_EQ(NumberFormat::Field(-0.5), "-0.5 ");
}

// The separator is reset at the end. EXPECT failures do not abort, so the reset still runs. While
// ',' is set, ParseDouble still reads a '.'.
TEST(NumberFormatGeneral, CommaSeparator) {
    NumberFormat::SetDecimalSeparator(',');
    EXPECT_EQ(NumberFormat::General(1234.5), "1234,5");
    EXPECT_EQ(NumberFormat::General(2000), "2000");
    EXPECT_EQ(NumberFormat::General(0.000015), "1,5E-05");
    EXPECT_EQ(NumberFormat::Fixed(1.5, 3), "1,500");
    EXPECT_EQ(NumberFormat::Field(-0.5), "-0,5 ");
    EXPECT_EQ(NumberFormat::ParseDouble(" 1234,5 "), 1234.5);
    EXPECT_EQ(NumberFormat::ParseDouble("1234.5"), 1234.5);
    NumberFormat::SetDecimalSeparator('.');
    EXPECT_EQ(NumberFormat::General(1234.5), "1234.5");
}

// Either separator is read, as are blanks and tabs around the number. The separator may begin or
// end the mantissa. The bad list rejects a lone sign or separator, mixed or repeated separators,
// two signs, hex, inf and nan, a blank inside, and an exponent like 1e999 that overflows.
TEST(NumberFormatParse, AcceptsBothSeparatorsAndBlanksAround) {
    EXPECT_EQ(NumberFormat::ParseDouble(" 1234.5 "), 1234.5);
    EXPECT_EQ(NumberFormat::ParseDouble("1234,5"), 1234.5);
    EXPECT_EQ(NumberFormat::ParseDouble("-0,5"), -0.5);
    EXPECT_EQ(NumberFormat::ParseDouble("+3"), 3);
    EXPECT_EQ(NumberFormat::ParseDouble("1E+15"), 1e15);
    EXPECT_EQ(NumberFormat::ParseDouble("1,5E-05"), 0.000015);
    EXPECT_EQ(NumberFormat::ParseDouble(".5"), 0.5);
    EXPECT_EQ(NumberFormat::ParseDouble("5."), 5);
    EXPECT_EQ(NumberFormat::ParseDouble("\t7\t"), 7);
    EXPECT_EQ(NumberFormat::ParseDouble(",5"), 0.5);
    EXPECT_EQ(NumberFormat::ParseDouble("-12345678901234567"), -12345678901234567.0);
    // Texts longer than any number the program writes read as well.
    EXPECT_EQ(NumberFormat::ParseDouble("0," + std::string(80, '0') + "1E+82"), 10);
    EXPECT_EQ(NumberFormat::ParseDouble(std::string(80, '0') + "2.5"), 2.5);
    for (const char* bad : {"", " ", "+", "-", "abc", "1.2.3", "1,2.3", "1e", "1e+", "--1", "+-1", "-+1", "++1",
                            "0x10", "inf", "-inf", "nan", "1 2", "1e999", ".", ",", "- 1"})
        EXPECT_FALSE(NumberFormat::ParseDouble(bad).has_value()) << bad;
}

// General writes a negative zero as "0"; read back, every form of it is zero.
TEST(NumberFormatParse, ANegativeZeroReadsAsZero) {
    // Every spelling of a negative zero, including the underflowing -0e-400, reads back as +0. A
    // tiny nonzero value such as -1e-300 keeps its sign.
    for (const char* zero : {"-0", " -0 ", "-0,000", "-.0", "-0.0E+5", "-0e-400", "-00000000000000000000"}) {
        const auto value = NumberFormat::ParseDouble(zero);
        ASSERT_TRUE(value.has_value()) << zero;
        EXPECT_EQ(*value, 0) << zero;
        EXPECT_FALSE(std::signbit(*value)) << zero;
    }
    EXPECT_TRUE(std::signbit(*NumberFormat::ParseDouble("-1e-300")));
}

// ParseInt32 takes one optional sign and only values within int32 range, so "2147483648" is
// refused. ParseInt64 accepts it.
TEST(NumberFormatParse, Integers) {
    EXPECT_EQ(NumberFormat::ParseInt32(" 18 "), 18);
    EXPECT_EQ(NumberFormat::ParseInt32("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(NumberFormat::ParseInt32("+5"), 5);
    EXPECT_FALSE(NumberFormat::ParseInt32("2147483648").has_value());
    EXPECT_FALSE(NumberFormat::ParseInt32("1.5").has_value());
    EXPECT_FALSE(NumberFormat::ParseInt32("").has_value());
    EXPECT_FALSE(NumberFormat::ParseInt32("++5").has_value());
    EXPECT_FALSE(NumberFormat::ParseInt32("+-5").has_value());
    EXPECT_FALSE(NumberFormat::ParseInt32("+").has_value());
    EXPECT_EQ(NumberFormat::ParseInt64("4294967296"), 4294967296LL);
}

// General keeps only 15 digits, so a value comes back within a relative 1e-14, not always bit for
// bit.
TEST(NumberFormat, GeneralRoundTripsThroughTheParser) {
    for (double value : {1234.5, 0.1, 1e-7, 123456.789012345, -98765.4321, 1e20}) {
        const auto back = NumberFormat::ParseDouble(NumberFormat::General(value));
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(*back, value, std::abs(value) * 1e-14);
    }
}

}  // namespace
