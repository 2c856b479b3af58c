#include "model/EdgeMatches.h"

#include "model/cTimingData.h"

namespace {

bool Matches(const FlatChain& Chain, std::int32_t Pos, std::int32_t Edge) {
    return Edge == EdgeType::AnyEdge || Chain.Codes[static_cast<std::size_t>(Pos)] == Edge;
}

}  // namespace

EdgeWalk::EdgeWalk(const FlatChain& Chain, std::int32_t Edge, std::int32_t Start, bool Forward,
                   std::int32_t None)
    : m_Chain(Chain), m_Edge(Edge), m_Step(Forward ? 1 : -1), m_None(None) {
    if (Start < 0 || Start >= None)
        m_Pos = -1;
    else
        m_Pos = Forward ? Chain.FirstFrom(Start) : Chain.FirstFrom(Start + 1) - 1;
}

std::int32_t EdgeWalk::Next() {
    while (m_Pos >= 0 && m_Pos < m_Chain.Size() && !Matches(m_Chain, m_Pos, m_Edge)) m_Pos += m_Step;
    if (m_Pos < 0 || m_Pos >= m_Chain.Size()) return m_None;
    m_Found = m_Pos;
    m_Pos += m_Step;
    return m_Chain.States[static_cast<std::size_t>(m_Found)];
}

EdgeCursor::EdgeCursor(const FlatChain& Chain, std::int32_t Edge, std::int32_t None)
    : m_Chain(Chain), m_Edge(Edge), m_None(None) {}

// The first chain position whose state is at or after From: a binary search
// at first, then steps from the last answer.
std::int32_t EdgeCursor::PositionOf(std::int32_t From) {
    const std::span<const std::int32_t> states = m_Chain.States;
    if (m_At < 0) {
        m_At = m_Chain.FirstFrom(From);
        return m_At;
    }
    while (m_At > 0 && states[static_cast<std::size_t>(m_At - 1)] >= From) --m_At;
    while (m_At < m_Chain.Size() && states[static_cast<std::size_t>(m_At)] < From) ++m_At;
    return m_At;
}

std::int32_t EdgeCursor::FirstFrom(std::int32_t From) {
    if (From < 0 || From >= m_None) return m_None;
    const std::int32_t q = PositionOf(From);
    if (m_Hi < 0 || q > m_Hi) {
        // Beyond what is known: look forward from q.
        m_Hi = q;
        while (m_Hi < m_Chain.Size() && !Matches(m_Chain, m_Hi, m_Edge)) ++m_Hi;
        m_Lo = q;
    } else if (q < m_Lo) {
        // Before it: the lowest match from q on, if any, comes first.
        for (std::int32_t j = m_Lo - 1; j >= q; --j)
            if (Matches(m_Chain, j, m_Edge)) m_Hi = j;
        m_Lo = q;
    }
    return m_Hi < m_Chain.Size() ? m_Chain.States[static_cast<std::size_t>(m_Hi)] : m_None;
}
