/*
 * Depth stays within 0 to 64: pushes beyond that are dropped, and an empty Pop or Top returns 0.
 */
#include "model/cStack.h"

void cStack::Push(std::int32_t Value) {
    if (m_Depth >= MaxStackDepth) return;
    m_Values[m_Depth++] = Value;
}

std::int32_t cStack::Pop() {
    if (m_Depth == 0) return 0;
    return m_Values[--m_Depth];
}

std::int32_t cStack::Top() const { return m_Depth == 0 ? 0 : m_Values[m_Depth - 1]; }
