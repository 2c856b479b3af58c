#include "platform/IniSectionIndex.h"

#include "platform/Cp1252.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <new>
#include <random>

namespace {

// The eight bytes of a word, each folded.
std::uint64_t Folded(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    if ((word & 0x80 * Ones) == 0) {
        // Plain ASCII: A to Z, the bytes that reach 0x80 when 0x3F is added to
        // them but not when 0x25 is, fold by the 0x20 bit.
        const std::uint64_t upper = (word + 0x3F * Ones) & ~(word + 0x25 * Ones) & 0x80 * Ones;
        return word | upper >> 2;
    }
    // Else byte by byte, by Cp1252's rule.
    std::uint64_t folded = 0;
    for (int shift = 0; shift < 64; shift += 8)
        folded |= std::uint64_t{Cp1252::FoldByte(static_cast<unsigned char>(word >> shift))} << shift;
    return folded;
}

// Drawn once per process, so that no file can be made in advance whose names
// all fall on one slot, which would make each name added search them all.
std::uint64_t Seed() {
    static const std::uint64_t seed = [] {
        try {
            std::random_device device;
            return std::uint64_t{device()} << 32 | device();
        } catch (const std::exception&) {
            return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
    }();
    return seed;
}

std::uint64_t Mix(std::uint64_t hash) {
    hash *= 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 32);
}

}  // namespace

std::uint32_t IniSectionIndex::Hash(std::string_view rawName) {
    // Eight bytes at a time, the last word filled up with zeros.
    std::uint64_t hash = Seed() ^ rawName.size();
    std::size_t at = 0;
    for (; at + 8 <= rawName.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, rawName.data() + at, 8);
        hash = Mix(hash ^ Folded(word));
    }
    if (at < rawName.size()) {
        std::uint64_t word = 0;
        for (std::size_t i = at; i < rawName.size(); ++i)
            word |= std::uint64_t{static_cast<std::uint8_t>(rawName[i])} << (8 * (i - at));
        hash = Mix(hash ^ Folded(word));
    }
    // Every bit of the name reaches every bit of the result.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void IniSectionIndex::Reset(std::size_t sections) {
    m_Bits = 3;
    while (2 * (std::size_t{1} << m_Bits) < 3 * sections) ++m_Bits;
    // Positions must fit the slots: a file of so many sections would not fit
    // in memory anyway.
    if (m_Bits > 32) throw std::bad_alloc();
    m_Slots.assign(std::size_t{1} << m_Bits, 0);
}
