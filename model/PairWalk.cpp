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
    Split(FirstStart, PerfID1);
    for (bool walking = true; walking;) {
        walking = false;
        for (WalkPart& part : m_Parts) {
            if (part.Start >= part.Stop) continue;
            Step(part);
            walking = true;
        }
    }
}

// Part k starts at the first state of PerfID1 at or after the k-th of
// PartCount even steps from FirstStart to Limit and stops where part k + 1
// starts. Each end cursor starts at the first state of PerfID2 in its part.
void PairWalk::Split(std::int32_t FirstStart, std::int32_t PerfID1) {
    const cTimingData& trace = m_TimingData;
    const std::int64_t span = std::max<std::int64_t>(0, std::int64_t{m_Limit} - FirstStart);
    for (int k = 0; k < PartCount; ++k) {
        WalkPart& part = m_Parts[static_cast<std::size_t>(k)];
        const auto from = static_cast<std::int32_t>(FirstStart + span * k / PartCount);
        part.Start = k == 0 ? FirstStart
                            : std::min(m_Limit, trace.FindState(from, 0, PerfID1, EdgeType::AnyEdge));
        part.End = m_EndsExist ? trace.FindState(from, 0, m_PerfID2, EdgeType::AnyEdge) : m_Limit;
        if (k > 0) m_Parts[static_cast<std::size_t>(k - 1)].Stop = part.Start;
    }
    m_Parts.back().Stop = m_Limit;
}

void PairWalk::Step(WalkPart& Part) {
    const cTimingData& trace = m_TimingData;
    const std::int32_t start = Part.Start;
    const std::int32_t edge = trace.Edge(start);
    if (edge == m_Edge1) {
        std::int32_t& end = Part.End;
        while (end < m_Limit && (end <= start || trace.Edge(end) != m_Edge2)) end = Next(end);
        if (end < m_Limit) {
            const double startTime = trace.Time(start);
            Part.Pairs.push_back({startTime, trace.Time(end) - startTime});
        }
    }
    if (edge == EdgeType::Rising)
        ++Part.Rising;
    else if (edge == EdgeType::Falling)
        ++Part.Falling;
    Part.Start = Next(start);
}

// Chain links lead to higher indexes; one that does not (a trace added to
// since its last Refresh) ends the walk instead of going round.
std::int32_t PairWalk::Next(std::int32_t State) const {
    const std::int32_t following = m_TimingData.NextStateByPerfID(State);
    return following > State ? following : m_Limit;
}
