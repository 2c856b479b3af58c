/*
 * Converts between the UTF-8 strings of the program and the Windows-1252 bytes of its files, and
 * compares names without regard to case. kHigh covers the bytes 0x80..0x9F, the only ones whose
 * code point differs from their byte value. ByteFor and CodePointOf map between a byte and its
 * code point. An undefined byte maps to its own value both ways, so it survives a trip through
 * UTF-8 unchanged. Fold lowers letters by code point, and kFoldedByte holds its result for every
 * byte.
 */
#include "platform/Cp1252.h"

#include <array>
#include <cstdint>

namespace {

// Code points of 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A code point found at index i of kHigh becomes the byte 0x80 + i, so index 2 gives 0x82; a code
// point above 0xFF that kHigh lacks becomes '?'.
constexpr char ByteFor(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0) return static_cast<char>(cp);  // undefined byte, as read
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// The reverse of ByteFor, so ByteFor(CodePointOf(b)) gives back every byte b.
constexpr char32_t CodePointOf(std::uint8_t b) {
    if (b < 0x80 || b >= 0xA0) return b;
    return kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : b;
}

// Only lowers: a small letter or any other character comes back unchanged. 0xC9 gives 0xE9, and
// the letters whose capitals lie in 0x80..0x9F go to their small forms.
constexpr char32_t Fold(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
        case 0x160: return 0x161;  // S caron
        case 0x152: return 0x153;  // OE
        case 0x17D: return 0x17E;  // Z caron
        case 0x178: return 0xFF;   // Y diaeresis
        default: return c;
    }
}

// Fold on the bytes of the file, through their code points.
constexpr std::array<std::uint8_t, 256> kFoldedByte = [] {
    // Every folded result is itself a Windows-1252 character, so no entry of the table becomes
    // '?'.
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<std::uint8_t>(ByteFor(Fold(CodePointOf(static_cast<std::uint8_t>(b)))));
    return table;
}();

// The code point that starts at utf8[i] and its length in bytes; a byte that
// starts no whole sequence is a length of 0.
struct Utf8Char {
    char32_t CodePoint = 0;
    int Length = 0;
};

// The lead byte sets the length: 0xC0..0xDF gives 2, 0xE0..0xEF gives 3, 0xF0..0xF7 gives 4, and
// continuation bytes or 0xF8 and up give 0. The caller must keep i below utf8.size(). For example,
// C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, with a length of 2.
Utf8Char DecodeAt(std::string_view utf8, std::size_t i) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    if (b < 0x80) return {b, 1};
    int len = (b >= 0xF0 && b < 0xF8) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 0;
    if (b >= 0xF8) len = 0;
    char32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    // A sequence cut off by the end of the text, or broken by a byte that is not a continuation,
    // gives Length 0.
    bool ok = len != 0 && i + len <= utf8.size();
    for (int k = 1; ok && k < len; ++k) {
        const auto c = static_cast<std::uint8_t>(utf8[i + k]);
        ok = (c & 0xC0) == 0x80;
        cp = (cp << 6) | (c & 0x3F);
    }
    return ok ? Utf8Char{cp, len} : Utf8Char{};
}

// Writes at most three bytes, because callers pass only byte values and kHigh entries, all below
// 0x10000. For example, 0xE9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Cp1252::FromUtf8(std::string_view utf8) {
    std::string out;
    AppendFromUtf8(out, utf8);
    return out;
}

void Cp1252::AppendFromUtf8(std::string& Out, std::string_view utf8) {
    // Each character yields one byte, so the output never outgrows the input.
    Out.reserve(Out.size() + utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = DecodeAt(utf8, i);
        if (c.Length == 0) {  // a stray byte: take it as Windows-1252 already
            Out += utf8[i++];
            continue;
        }
        // A character beyond Windows-1252 becomes a single '?', even a four-byte one.
        Out += ByteFor(c.CodePoint);
        i += static_cast<std::size_t>(c.Length);
    }
}

// An undefined byte becomes U+0080..U+009F, which FromUtf8 turns back into the same byte.
std::string Cp1252::ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            const char32_t cp = kHigh[b - 0x80];
            AppendUtf8(out, cp != 0 ? cp : b);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

unsigned char Cp1252::FoldByte(unsigned char cp1252) { return kFoldedByte[cp1252]; }

bool Cp1252::EqualNoCase(std::string_view cp1252A, std::string_view cp1252B) {
    // Folding maps one byte to one byte, so texts of different lengths can never match.
    if (cp1252A.size() != cp1252B.size()) return false;
    for (std::size_t i = 0; i < cp1252A.size(); ++i)
        if (kFoldedByte[static_cast<std::uint8_t>(cp1252A[i])] != kFoldedByte[static_cast<std::uint8_t>(cp1252B[i])])
            return false;
    return true;
}

bool Cp1252::EqualNoCaseUtf8(std::string_view utf8A, std::string_view utf8B) {
    // Each text is decoded at its own pace, so the two indices advance separately.
    std::size_t i = 0, k = 0;
    while (i < utf8A.size() && k < utf8B.size()) {
        const Utf8Char a = DecodeAt(utf8A, i);
        const Utf8Char b = DecodeAt(utf8B, k);
        if (a.Length == 0 || b.Length == 0) {  // stray bytes match only themselves
            if (a.Length != b.Length || utf8A[i] != utf8B[k]) return false;
            ++i;
            ++k;
            continue;
        }
        if (Fold(a.CodePoint) != Fold(b.CodePoint)) return false;
        i += static_cast<std::size_t>(a.Length);
        k += static_cast<std::size_t>(b.Length);
    }
    // Both texts must end together: a text never matches one it is merely a prefix of.
    return i == utf8A.size() && k == utf8B.size();
}
