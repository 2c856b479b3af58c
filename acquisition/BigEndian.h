#pragma once

#include <cstdint>
#include <string_view>

// 32-bit big-endian words of a byte block, from a byte offset on. Words
// that lie (partly) beyond the end of the block read their missing bytes
// as 0, as a short read of a binary file does.
class BigEndianWords {
public:
    BigEndianWords(std::string_view Bytes, std::int64_t Offset) : m_Bytes(Bytes), m_Offset(Offset) {}

    std::int32_t Word(std::int64_t Index) const {
        std::uint32_t value = 0;
        const std::int64_t at = m_Offset + 4 * Index;
        for (std::int64_t i = at; i < at + 4; ++i) {
            const bool inside = i >= 0 && i < static_cast<std::int64_t>(m_Bytes.size());
            value = (value << 8) | (inside ? static_cast<unsigned char>(m_Bytes[static_cast<std::size_t>(i)]) : 0u);
        }
        return static_cast<std::int32_t>(value);
    }

private:
    std::string_view m_Bytes;
    std::int64_t m_Offset;
};
