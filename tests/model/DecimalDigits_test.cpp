#include "model/DecimalDigits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace {

// The digits and exponent of to_chars' 15-digit scientific form.
std::string Reference(double value) {
    char text[40];
    return {text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr};
}

std::string Written(const DecimalDigits& d) {
    const std::string digits = std::to_string(d.Digits);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.Exponent < 0 ? '-' : '+', std::abs(d.Exponent));
    return digits.substr(0, 1) + "." + digits.substr(1) + exponent;
}

// The exact scaling agrees with to_chars on random doubles of every size, on
// ties at the fifteenth digit (halves to even) and next to powers of ten.
TEST(DecimalDigits, AgreesWithToChars) {
    std::mt19937_64 random(7);
    std::vector<double> values = {1.000030517578125, 1.000091552734375, 9.999999999999999, 99999999999999.99,
                                  1e-13,             1e14,              0.1,               1.2345,
                                  5e-324,            1.7976931348623157e308};
    for (int e = -15; e <= 16; ++e) {
        const double power = std::stod("1e" + std::to_string(e));
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)});
    }
    for (int i = 0; i < 200000; ++i) {
        const auto bits = random() & 0x7FFFFFFFFFFFFFFFull;
        const double any = std::bit_cast<double>(bits);
        if (std::isfinite(any)) values.push_back(any);
        // Times as traces hold them: a few to a billion microseconds, and
        // dyadic fractions that end in a 5 at the sixteenth digit.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60)));
        values.push_back(static_cast<double>(random() % 1000000000) / 1024.0);
    }
    for (const double v : values) ASSERT_EQ(Written(DecimalDigits::Of(v)), Reference(v)) << v;
}

TEST(DecimalDigits, RoundsHalfAwayAtTheDecimals) {
    std::uint64_t units = 0;
    ASSERT_TRUE(DecimalDigits::Of(0.0005).Rounded(3, units));
    EXPECT_EQ(units, 1u);
    ASSERT_TRUE(DecimalDigits::Of(0.00049999999999999).Rounded(3, units));
    EXPECT_EQ(units, 0u);
    ASSERT_TRUE(DecimalDigits::Of(0).Rounded(3, units));
    EXPECT_EQ(units, 0u);
    ASSERT_TRUE(DecimalDigits::Of(18446744073709551.0).Rounded(3, units) == false);
    ASSERT_TRUE(DecimalDigits::Of(1e300).Rounded(0, units) == false);
}

}  // namespace
