#include "model/ChainReader.h"

#include "model/cTimingData.h"

#include <algorithm>

// Part k starts at the first state of the chain at or after the k-th of
// PartCount even steps through the window and stops where part k + 1 starts.
const std::vector<ChainReader::Entry>& ChainReader::ReadWindow(std::int32_t First,
                                                               std::int32_t WindowStart,
                                                               std::int32_t WindowEnd) {
    const std::int64_t span = std::int64_t{WindowEnd} - WindowStart;
    for (int k = 0; k < PartCount; ++k) {
        Part& part = m_Parts[static_cast<std::size_t>(k)];
        part.State = k == 0 ? First : std::max(First, FirstFrom(WindowStart + span * k / PartCount));
        part.Entries.clear();
        if (k > 0) m_Parts[static_cast<std::size_t>(k - 1)].Stop = part.State;
    }
    m_Parts.back().Stop = std::max(First, FirstFrom(WindowEnd));

    for (bool reading = true; reading;) {
        reading = false;
        for (Part& part : m_Parts) {
            if (part.State >= part.Stop) continue;
            part.Entries.push_back(Read(part.State));
            part.State = Next(part.State);
            reading = true;
        }
    }
    m_Window.clear();
    for (const Part& part : m_Parts) m_Window.insert(m_Window.end(), part.Entries.begin(), part.Entries.end());
    return m_Window;
}

std::int32_t ChainReader::FirstFrom(std::int64_t Index) const {
    if (Index >= m_Limit) return m_Limit;
    return std::min(m_Limit, m_TimingData.FindState(static_cast<std::int32_t>(Index), 0, m_PerfID,
                                                    EdgeType::AnyEdge));
}

// Chain links lead to higher indexes; one that does not (a trace added to
// since its last Refresh) ends the chain instead of going round.
std::int32_t ChainReader::Next(std::int32_t State) const {
    const std::int32_t following = m_TimingData.NextStateByPerfID(State);
    return following > State ? std::min(following, m_Limit) : m_Limit;
}

ChainReader::Entry ChainReader::Read(std::int32_t State) const {
    return {State, m_TimingData.Edge(State), m_TimingData.Time(State)};
}
