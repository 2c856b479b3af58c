#pragma once

#include <cstdint>
#include <string>

// Appends 32-bit words to a byte string, most significant byte first.
inline void AppendBigEndian(std::string& Bytes, std::int32_t Word) {
    const auto u = static_cast<std::uint32_t>(Word);
    Bytes += static_cast<char>(u >> 24);
    Bytes += static_cast<char>(u >> 16);
    Bytes += static_cast<char>(u >> 8);
    Bytes += static_cast<char>(u);
}
