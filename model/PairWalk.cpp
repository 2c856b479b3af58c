#include "model/PairWalk.h"

#include "model/cTimingData.h"

#include <algorithm>

namespace {

constexpr std::int32_t LastPerfIDSlot = 64;

}  // namespace

PairWalk::PairWalk(const cTimingData& TimingData, std::int32_t Limit, std::int32_t Edge1,
                   std::int32_t PerfID2, std::int32_t Edge2)
    : m_TimingData(TimingData),
      m_Limit(Limit),
      m_Edge1(Edge1),
      m_PerfID2(PerfID2),
      m_Edge2(Edge2),
      m_EndsExist(PerfID2 >= 0 && PerfID2 <= LastPerfIDSlot &&
                  (Edge2 == EdgeType::Falling || Edge2 == EdgeType::Rising) &&
                  TimingData.PerfIDStateCount(PerfID2) > 0) {}

void PairWalk::Run(std::int32_t FirstStart, std::int32_t PerfID1) {
    std::int32_t windowFirst = FirstStart;  // first start state of the window
    for (std::int64_t windowStart = FirstStart; windowStart < m_Limit; windowStart += WindowStates) {
        const auto windowEnd = static_cast<std::int32_t>(std::min<std::int64_t>(m_Limit, windowStart + WindowStates));
        WalkWindow(static_cast<std::int32_t>(windowStart), windowFirst, windowEnd, PerfID1);
        windowFirst = m_Parts.back().Stop;
    }
}

// Part k starts at the first state of PerfID1 at or after the k-th of
// PartCount even steps through the window and stops where part k + 1 starts;
// its end cursor starts at the first state of PerfID2 from the same step.
void PairWalk::WalkWindow(std::int32_t WindowStart, std::int32_t WindowFirst,
                          std::int32_t WindowEnd, std::int32_t PerfID1) {
    const std::int64_t span = std::int64_t{WindowEnd} - WindowStart;
    for (int k = 0; k < PartCount; ++k) {
        Part& part = m_Parts[static_cast<std::size_t>(k)];
        const std::int64_t from = WindowStart + span * k / PartCount;
        part.Start = k == 0 ? WindowFirst : FirstFrom(from, PerfID1);
        part.End = m_EndsExist ? FirstFrom(from, m_PerfID2) : m_Limit;
        part.Pairs.clear();
        if (k > 0) m_Parts[static_cast<std::size_t>(k - 1)].Stop = part.Start;
    }
    m_Parts.back().Stop = FirstFrom(WindowEnd, PerfID1);

    for (bool walking = true; walking;) {
        walking = false;
        for (Part& part : m_Parts) {
            if (part.Start >= part.Stop) continue;
            Step(part);
            walking = true;
        }
    }
    for (const Part& part : m_Parts) m_Pairs.insert(m_Pairs.end(), part.Pairs.begin(), part.Pairs.end());
}

void PairWalk::Step(Part& Walker) {
    const cTimingData& trace = m_TimingData;
    const std::int32_t start = Walker.Start;
    const std::int32_t edge = trace.Edge(start);
    if (edge == m_Edge1) {
        std::int32_t& end = Walker.End;
        while (end < m_Limit && (end <= start || trace.Edge(end) != m_Edge2)) end = Next(end);
        if (end < m_Limit) {
            const double startTime = trace.Time(start);
            Walker.Pairs.push_back({startTime, trace.Time(end) - startTime});
        }
    }
    if (edge == EdgeType::Rising)
        ++m_Rising;
    else if (edge == EdgeType::Falling)
        ++m_Falling;
    Walker.Start = Next(start);
}

// The first state of the PerfID at or after Index, at most Limit.
std::int32_t PairWalk::FirstFrom(std::int64_t Index, std::int32_t PerfID) const {
    if (Index >= m_Limit) return m_Limit;
    return std::min(m_Limit, m_TimingData.FindState(static_cast<std::int32_t>(Index), 0, PerfID,
                                                    EdgeType::AnyEdge));
}

// Chain links lead to higher indexes; one that does not (a trace added to
// since its last Refresh) ends the walk instead of going round.
std::int32_t PairWalk::Next(std::int32_t State) const {
    const std::int32_t following = m_TimingData.NextStateByPerfID(State);
    return following > State ? following : m_Limit;
}
