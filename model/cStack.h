#pragma once

#include <array>
#include <cstdint>

// A bounded stack of at most 64 values: the nesting of entries and exits as
// the rules follow it, one state after another. The validation follows the
// nesting in chunks at once (cTimingData_Nesting.cpp), with this bound; the
// tests follow it state by state on this class, as the reference.
class cStack {
public:
    static constexpr std::int32_t MaxStackDepth = 64;

    void Initialize() { m_Depth = 0; }
    std::int32_t Depth() const { return m_Depth; }

    // Ignored when 64 values are on the stack.
    void Push(std::int32_t Value) {
        if (m_Depth < MaxStackDepth) m_Values[m_Depth++] = Value;
    }
    // Pop and Top on an empty stack leave it empty and return 0.
    std::int32_t Pop() { return m_Depth == 0 ? 0 : m_Values[--m_Depth]; }
    std::int32_t Top() const { return m_Depth == 0 ? 0 : m_Values[m_Depth - 1]; }

private:
    std::array<std::int32_t, MaxStackDepth + 1> m_Values{};
    std::int32_t m_Depth = 0;
};
