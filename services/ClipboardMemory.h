#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A block of clipboard data, the raw bytes of one format, owned by the
// handle. An empty handle stands for no block at all; a block may hold no
// bytes.
class ClipboardMemory {
public:
    ClipboardMemory() = default;
    explicit ClipboardMemory(std::vector<std::uint8_t> Bytes) : m_Bytes(std::move(Bytes)), m_HoldsBlock(true) {}

    explicit operator bool() const { return m_HoldsBlock; }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }
    std::size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<std::uint8_t> m_Bytes;
    bool m_HoldsBlock = false;
};
