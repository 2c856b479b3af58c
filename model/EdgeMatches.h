#pragma once

#include "model/FlatChain.h"

#include <cstdint>

// The states of one PerfID with one edge (EdgeType; AnyEdge matches both),
// read from its flat chain, for the pattern search. Both give the answers of
// cTimingData::FindState, "none" included, but look at each state of the
// PerfID about once over a whole search instead of once per question.

// The matching states one after the other, forward or backward from a start.
class EdgeWalk {
public:
    // The first answer is the first match at (forward) or before (backward)
    // Start; none is returned for a Start outside 0 .. None - 1.
    EdgeWalk(const FlatChain& Chain, std::int32_t Edge, std::int32_t Start, bool Forward, std::int32_t None);
    // The next match's state, or None; Pos() is then its chain position.
    std::int32_t Next();
    std::int32_t Pos() const { return m_Found; }

private:
    const FlatChain& m_Chain;
    std::int32_t m_Edge;
    std::int32_t m_Step;
    std::int32_t m_None;
    std::int32_t m_Pos;  // where the next look starts; outside the chain when done
    std::int32_t m_Found = -1;
};

// The first matching state at or after a given state, for a run of
// questions whose states only rise or only fall.
class EdgeCursor {
public:
    EdgeCursor(const FlatChain& Chain, std::int32_t Edge, std::int32_t None);
    // The state, or None (also for a From outside 0 .. None - 1); Pos() is
    // then its chain position.
    std::int32_t FirstFrom(std::int32_t From);
    std::int32_t Pos() const { return m_Hi; }

private:
    std::int32_t PositionOf(std::int32_t From);

    const FlatChain& m_Chain;
    std::int32_t m_Edge;
    std::int32_t m_None;
    std::int32_t m_At = -1;  // the chain position of the last question; -1 before the first
    // What is known: no match at the positions [m_Lo, m_Hi), and m_Hi is a
    // match or the chain's end.
    std::int32_t m_Lo = 0;
    std::int32_t m_Hi = -1;
};
