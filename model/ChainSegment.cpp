#include "model/ChainSegment.h"

#include "model/cTimingData.h"

#include <algorithm>

void ChainSegment::Read(std::int32_t First, std::int32_t Limit) {
    m_Limit = Limit;
    m_Entries.clear();
    std::int32_t windowFirst = First;  // first state of the window
    for (std::int64_t windowStart = First; windowStart < Limit; windowStart += WindowStates) {
        const auto windowEnd =
            static_cast<std::int32_t>(std::min<std::int64_t>(Limit, windowStart + WindowStates));
        ReadWindow(static_cast<std::int32_t>(windowStart), windowFirst, windowEnd);
        windowFirst = m_Parts.back().Stop;
    }
}

void ChainSegment::ExtendToEdge(std::int32_t Edge, std::int32_t Limit) {
    const std::int32_t from = m_Entries.empty() ? m_Limit : m_Entries.back().State + 1;
    m_Limit = Limit;
    for (std::int32_t state = FirstFrom(from); state < Limit; state = Next(state)) {
        Append(state, m_Entries);
        if (m_Entries.back().Edge == Edge) break;
    }
}

// Part k starts at the first state of the chain at or after the k-th of
// PartCount even steps through the window and stops where part k + 1 starts.
void ChainSegment::ReadWindow(std::int32_t WindowStart, std::int32_t WindowFirst,
                              std::int32_t WindowEnd) {
    const std::int64_t span = std::int64_t{WindowEnd} - WindowStart;
    for (int k = 0; k < PartCount; ++k) {
        Part& part = m_Parts[static_cast<std::size_t>(k)];
        part.State = k == 0 ? WindowFirst : FirstFrom(WindowStart + span * k / PartCount);
        part.Entries.clear();
        if (k > 0) m_Parts[static_cast<std::size_t>(k - 1)].Stop = part.State;
    }
    m_Parts.back().Stop = FirstFrom(WindowEnd);

    for (bool reading = true; reading;) {
        reading = false;
        for (Part& part : m_Parts) {
            if (part.State >= part.Stop) continue;
            Append(part.State, part.Entries);
            part.State = Next(part.State);
            reading = true;
        }
    }
    for (const Part& part : m_Parts)
        m_Entries.insert(m_Entries.end(), part.Entries.begin(), part.Entries.end());
}

void ChainSegment::Append(std::int32_t State, std::vector<Entry>& Entries) const {
    Entries.push_back({State, m_TimingData.Edge(State), m_TimingData.Time(State)});
}

// The first state of the chain at or after Index, at most the limit.
std::int32_t ChainSegment::FirstFrom(std::int64_t Index) const {
    if (Index >= m_Limit) return m_Limit;
    return std::min(m_Limit, m_TimingData.FindState(static_cast<std::int32_t>(Index), 0, m_PerfID,
                                                    EdgeType::AnyEdge));
}

// Chain links lead to higher indexes; one that does not (a trace added to
// since its last Refresh) ends the chain instead of going round.
std::int32_t ChainSegment::Next(std::int32_t State) const {
    const std::int32_t following = m_TimingData.NextStateByPerfID(State);
    return following > State ? following : m_Limit;
}
