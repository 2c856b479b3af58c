#include "model/DecimalDigits.h"

#include <array>
#include <bit>
#include <charconv>

namespace {

__extension__ typedef unsigned __int128 Uint128;  // a GCC and Clang extension

template <std::size_t Count>
constexpr std::array<std::uint64_t, Count> Powers(std::uint64_t Base) {
    std::array<std::uint64_t, Count> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < Count; ++i) powers[i] = powers[i - 1] * Base;
    return powers;
}
constexpr auto Pow10 = Powers<20>(10);  // 10^19 < 2^64
constexpr auto Pow5 = Powers<28>(5);    // 5^27 < 2^63
constexpr std::uint64_t Beyond15 = Pow10[15];

// Mantissa x 2^Binary x 10^Decimal rounded to an integer, halves to even;
// exact in 128 bits for Decimal 0 to 27 (5^27 < 2^63).
std::uint64_t ScaledRounded(std::uint64_t Mantissa, int Binary, int Decimal) {
    const Uint128 product = static_cast<Uint128>(Mantissa) * Pow5[Decimal];
    const int shift = Binary + Decimal;
    if (shift >= 0) return static_cast<std::uint64_t>(product << shift);
    const Uint128 one = 1;
    const Uint128 rest = product & ((one << -shift) - 1);
    const Uint128 half = one << (-shift - 1);
    auto whole = static_cast<std::uint64_t>(product >> -shift);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    return whole;
}

// The general case through to_chars' scientific form "d.dddddddddddddde+XX".
DecimalDigits ByText(double Magnitude) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, Magnitude, std::chars_format::scientific, 14).ptr;
    DecimalDigits result;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') result.Digits = result.Digits * 10 + static_cast<std::uint64_t>(*p - '0');
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, result.Exponent);
    return result;
}

}  // namespace

// Numbers from 1E-12 to 1E+14 are scaled by a power of ten in exact
// integer arithmetic: several times faster than going through text, which
// matters to writers of millions of times.
DecimalDigits DecimalDigits::Of(double Magnitude) {
    if (Magnitude == 0) return {};
    if (!(Magnitude >= 1e-12 && Magnitude < 1e14)) return ByText(Magnitude);
    const auto bits = std::bit_cast<std::uint64_t>(Magnitude);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binary = static_cast<int>(bits >> 52) - 1075;  // Magnitude = mantissa x 2^binary
    // 10^exponent <= Magnitude, and Magnitude < 10^(exponent + 2).
    int exponent = ((binary + 52) * 78913) >> 18;  // floor of (binary + 52) x log10(2)
    std::uint64_t digits = ScaledRounded(mantissa, binary, 14 - exponent);
    if (digits >= Beyond15) digits = ScaledRounded(mantissa, binary, 14 - ++exponent);
    return {digits, exponent};
}

bool DecimalDigits::Rounded(int Decimals, std::uint64_t& Units) const {
    const int shift = Exponent - 14 + Decimals;  // Units = Digits x 10^shift, rounded
    if (shift >= 0) {
        if (shift > 19 || Digits > UINT64_MAX / Pow10[shift]) return false;
        Units = Digits * Pow10[shift];
        return true;
    }
    const int drop = -shift;
    if (drop > 16) {  // Digits < 10^15 is below half a unit
        Units = 0;
        return true;
    }
    const std::uint64_t unit = Pow10[drop];
    Units = Digits / unit + (Digits % unit >= unit / 2 ? 1 : 0);
    return true;
}
