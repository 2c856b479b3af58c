/*
 * Tests ListingNumber, which reads the numbers in a listing. Parse gives an optional double for
 * text in the accepted grammar: a sign, a dot or a comma as decimal mark, an exponent, surrounding
 * blanks and leading zeros. IsNumeric refuses every other form, and the results of a fast
 * short-number path must match std::from_chars bit for bit.
 */
#include "acquisition/ListingNumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

TEST(ListingNumber, AcceptsTheDocumentedGrammar) {
    const struct {
        const char* Text;
        double Value;
    } cases[] = {
        {"0", 0},         {"12", 12},       {"-12", -12},     {"+12", 12},      {"2.5", 2.5},
        {"2,5", 2.5},     {".5", 0.5},      {"5.", 5},        {",5", 0.5},      {"1e3", 1000},
        {"1E+3", 1000},   {"-2.5e-3", -0.0025}, {"  7  ", 7}, {"00012", 12},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : cases) {
        const auto value = ListingNumber::Parse(c.Text);
        ASSERT_TRUE(value.has_value()) << '"' << c.Text << '"';
        EXPECT_DOUBLE_EQ(*value, c.Value) << '"' << c.Text << '"';
    }
}

// Tabs are not blanks, so "\t1" fails where "  7  " passes. Values outside the range of a double,
// such as 1e400 and 1e-400, are refused rather than read as infinity or zero.
TEST(ListingNumber, RejectsEverythingElse) {
    const char* cases[] = {"",    "   ",  "-",    "+",    ".",      ",",    "1.2.3", "1,2.3", "1 000",
                           "1e",  "1e+",  "e3",   "0x10", "&H10",   "inf",  "nan",   "1e400", "1e-400", "\t1",
                           "1\t", "--1",  "+-1",  "(1)",  "$1",     "1a",   "1.5ms", "- 1",   "1e3.5"};
    for (const char* text : cases) EXPECT_FALSE(ListingNumber::IsNumeric(text)) << '"' << text << '"';
}

}  // namespace

namespace {

// The short form is computed without from_chars; it must agree with it.
TEST(ListingNumber, ShortNumbersReadAsFromCharsReadsThem) {
    const char* texts[] = {"0.1", "0.3", "123456789012345", "1.23456789012345", "99999.9999999999", "0.000000000000001",
                           "4503599627370.497", "2.675", "1.005", "-0.0"};
    for (const char* text : texts) {
        double expected = 0;
        // The minus sign is skipped and applied afterwards. For "-0.0" that makes the expected
        // value negative zero, which only the signbit check below can tell from positive zero.
        std::from_chars(text + (text[0] == '-'), text + std::strlen(text), expected);
        if (text[0] == '-') expected = -expected;
        const auto value = ListingNumber::Parse(text);
        ASSERT_TRUE(value.has_value()) << text;
        // Exact equality, not EXPECT_DOUBLE_EQ: texts such as "2.675" and "0.1" must round to the
        // very double that from_chars gives.
        EXPECT_EQ(*value, expected) << text;
        EXPECT_EQ(std::signbit(*value), std::signbit(expected)) << text;
    }
}

}  // namespace
