/*
 * Pairs start edges on one chain with the next matching end edge on a second chain, or on the same
 * chain, and appends each pair to a PointTable as the start time and the duration. Run walks the
 * states from FirstStart to m_Limit in windows of WindowStates, reading each window through
 * ChainReader. When the chains differ it merges them in state order, and the first suitable end
 * closes every start waiting in m_Waiting. Starts also count rising and falling edges. m_Waiting
 * and the counters stay with the object from one Run call to the next.
 */
#include "model/PairFinder.h"

#include "model/cTimingData.h"

#include <algorithm>

PairFinder::PairFinder(const cTimingData& TimingData, std::int32_t Limit, std::int32_t PerfID1,
                       std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2)
    : m_TimingData(TimingData),
      m_Limit(Limit),
      m_PerfID1(PerfID1),
      m_Edge1(Edge1),
      m_PerfID2(PerfID2),
      m_Edge2(Edge2),
      m_EndsExist(PerfID2 >= 0 && PerfID2 <= 64 &&
                  (Edge2 == EdgeType::Falling || Edge2 == EdgeType::Rising)) {}

void PairFinder::Run(std::int32_t FirstStart, PointTable& Pairs) {
    const bool sameChain = m_PerfID2 == m_PerfID1;
    const bool otherChain = m_EndsExist && !sameChain;
    ChainReader starts(m_TimingData, m_PerfID1, m_Limit);
    ChainReader ends(m_TimingData, m_PerfID2, m_Limit);

    std::int32_t nextStart = FirstStart;
    std::int32_t nextEnd = otherChain ? ends.FirstFrom(FirstStart) : m_Limit;
    // The window start is 64-bit so that adding WindowStates near the int32 limit cannot overflow.
    for (std::int64_t windowStart = FirstStart; nextStart < m_Limit; windowStart += WindowStates) {
        const auto from = static_cast<std::int32_t>(windowStart);
        const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(m_Limit, windowStart + WindowStates));
        const std::vector<ChainReader::Entry>& startStates = starts.ReadWindow(nextStart, from, to);
        nextStart = starts.FirstFrom(to);

        if (!otherChain) {
            // Each state may end the waiting starts before it starts a pair itself.
            for (const ChainReader::Entry& state : startStates) {
                if (sameChain && m_EndsExist) Reached(state, Pairs);
                Walked(state);
            }
            continue;
        }
        // Both chains of the window in index order.
        const std::vector<ChainReader::Entry>& endStates = ends.ReadWindow(nextEnd, from, to);
        nextEnd = ends.FirstFrom(to);
        auto start = startStates.begin();
        auto end = endStates.begin();
        while (start != startStates.end() || end != endStates.end()) {
            // When both chains have the same state, the start is taken first, so the end at that
            // state closes it too.
            if (end != endStates.end() && (start == startStates.end() || end->State < start->State))
                Reached(*end++, Pairs);
            else
                Walked(*start++);
        }
    }

    // Starts still waiting after the last start end at the next end, if any.
    if (otherChain && !m_Waiting.empty()) {
        // nextEnd is the first end at or after the last window. Ends are read one by one until no
        // start waits or the limit is reached.
        for (std::int32_t state = nextEnd; state < m_Limit && !m_Waiting.empty(); state = ends.Next(state))
            Reached(ends.Read(state), Pairs);
    }
}

void PairFinder::Walked(const ChainReader::Entry& Start) {
    // A start waits only when its edge is m_Edge1, but every rising or falling start is counted.
    if (Start.Edge == m_Edge1) m_Waiting.push_back(Start.Time);
    if (Start.Edge == EdgeType::Rising)
        ++m_Rising;
    else if (Start.Edge == EdgeType::Falling)
        ++m_Falling;
}

void PairFinder::Reached(const ChainReader::Entry& End, PointTable& Pairs) {
    if (End.Edge != m_Edge2) return;
    // Every waiting start pairs with this one end: starts at 1.0 and 2.0 with an end at 5.0 give
    // (1.0, 4.0) and (2.0, 3.0).
    for (const double startTime : m_Waiting) Pairs.Append(startTime, End.Time - startTime);
    m_Waiting.clear();
}
