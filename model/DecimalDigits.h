#pragma once

#include <cstdint>

// A finite magnitude as a person reads it: its decimal form of 15 significant
// digits, Digits x 10^(Exponent - 14) with 10^14 <= Digits < 10^15 (0 for
// zero). The digits are those of the general number form and of
// to_chars(..., 15): the exact binary value rounded to nearest, halves to
// even.
struct DecimalDigits {
    std::uint64_t Digits = 0;
    int Exponent = 0;

    // Magnitude must be finite and not negative.
    static DecimalDigits Of(double Magnitude);

    // The value rounded half away from zero to Decimals decimals, counted in
    // units of 10^-Decimals; digits past the fifteenth read as zeros. False
    // when the result does not fit 64 bits.
    bool Rounded(int Decimals, std::uint64_t& Units) const;
};
