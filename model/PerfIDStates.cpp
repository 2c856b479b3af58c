/*
 * Of hands out one PerfID's group: the trace's own list of its state indexes, paired with slices
 * of the times and edges copied into m_Times and m_Edges, which hold the groups one after another
 * from the offsets in m_Start. Whenever the trace's generation differs from the one copied, Of
 * first calls Copy, so the slices it returns match the current trace.
 */
#include "model/PerfIDStates.h"

#include "model/cTimingData.h"

#include <algorithm>

std::size_t PerfIDStates::Group::FirstFrom(std::int32_t State) const {
    return static_cast<std::size_t>(std::lower_bound(States.begin(), States.end(), State) - States.begin());
}

PerfIDStates::Group PerfIDStates::Of(std::int32_t PerfID) {
    const std::span<const std::int32_t> states = m_TimingData.StatesOfPerfID(PerfID);
    if (m_Generation != m_TimingData.Generation()) Copy();
    const std::size_t first = m_Start[static_cast<std::size_t>(PerfID)];
    return {states, {m_Times.data() + first, states.size()}, {m_Edges.data() + first, states.size()}};
}

// Each valid state goes to the next free place of its PerfID's group, so the
// places match the trace's groups one for one.
void PerfIDStates::Copy() {
    m_Times.Release();
    m_Edges.Release();
    // m_Start[0] is never written and stays 0, so each m_Start[p + 1] is a running sum of group
    // sizes: sizes 3, 0 and 5 give starts 0, 3, 3 and 8.
    std::array<std::size_t, PerfIDSlots> next{};
    for (std::size_t p = 0; p < PerfIDSlots; ++p) {
        next[p] = m_Start[p];
        m_Start[p + 1] = m_Start[p] + m_TimingData.StatesOfPerfID(static_cast<std::int32_t>(p)).size();
    }
    m_Times.resize(m_Start.back());
    m_Edges.resize(m_Start.back());

    const std::span<const double> times = m_TimingData.AllTimes();
    const std::int32_t n = m_TimingData.NumberOfStates();
    for (std::int32_t i = 0; i < n; ++i) {
        if (!m_TimingData.IsValid(i)) continue;
        std::size_t& place = next[static_cast<std::size_t>(m_TimingData.PerfID(i))];
        m_Times[place] = times[static_cast<std::size_t>(i)];
        m_Edges[place] = static_cast<std::uint8_t>(m_TimingData.Edge(i));
        ++place;
    }
    // The generation is recorded only once every place is filled, so a Copy that stops partway is
    // redone by the next Of.
    m_Generation = m_TimingData.Generation();
}
