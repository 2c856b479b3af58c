// The time and state searches.
//
// The time searches first run the binary search over all states that has
// always located their start (it assumes times in order and ends somewhere
// sensible when they are not), then take the first state of interest at or
// after that start. The states of each PerfID are kept as a sorted array of
// indexes, so that last step is a lower_bound per PerfID instead of a scan,
// with the same result as a scan even for traces whose times run backwards.
#include "model/cTimingData.h"

#include "model/cPerfIDData.h"

#include <algorithm>

std::int32_t cTimingData::SearchStart(double Time) const {
    const double* const time = m_Time.data();
    std::int64_t lo = 0;
    std::int64_t hi = NumberOfStates() - 1;
    std::int64_t mid = (hi + 1) / 2;  // rounded up
    while (lo < hi && !(time[mid] >= Time && time[mid - 1] < Time)) {
        if (time[mid] >= Time)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi + 1) / 2;
    }
    return static_cast<std::int32_t>(mid);
}

std::int32_t cTimingData::FirstInGroupFrom(std::int32_t PerfID, std::int32_t From) const {
    const auto first = m_Groups.begin() + m_GroupStart[PerfID];
    const auto last = m_Groups.begin() + m_GroupStart[PerfID + 1];
    const auto found = std::lower_bound(first, last, From);
    return found == last ? NumberOfStates() : *found;
}

// The first valid state from Start on whose PerfID is in the set: a short
// scan first (the answer is usually close), then the groups of the set.
// States added since the last Refresh have no links yet and are not valid.
std::int32_t cTimingData::FirstValidFrom(std::int32_t Start, const PerfIDSet& Accept) const {
    constexpr std::int32_t kScan = 128;
    const auto validated = static_cast<std::int32_t>(m_Links.size());
    const std::int32_t scanned = Start < validated ? Start + std::min(kScan, validated - Start) : Start;
    for (std::int32_t i = Start; i < scanned; ++i)
        if ((m_Links[i].Flags & FlagValid) && Accept[m_Links[i].PerfID]) return i;
    const std::int32_t n = NumberOfStates();
    std::int32_t found = n;
    for (std::int32_t p = 0; p < PerfIDSlots; ++p)
        if (Accept[p]) found = std::min(found, FirstInGroupFrom(p, scanned));
    return found;
}

std::int32_t cTimingData::FindTime(double Time) const {
    const std::int32_t none = NumberOfStates();
    if (m_ValidStateCount < 1 || m_Groups.empty() || m_Time[m_LastStateByValid] < Time) return none;
    PerfIDSet all;
    all.fill(true);
    return FirstValidFrom(SearchStart(Time), all);
}

std::int32_t cTimingData::FindTimeByPerfID(double Time, std::int32_t PerfID) const {
    CheckPerfID(PerfID);
    const std::int32_t none = NumberOfStates();
    const PerfIDStateIndex& index = m_PerfIDIndex[PerfID];
    if (index.StateCount < 1 || m_Groups.empty() || m_Time[index.LastState] < Time) return none;
    return FirstInGroupFrom(PerfID, SearchStart(Time));
}

std::int32_t cTimingData::FindTimeByExecThread(double Time) const {
    const std::int32_t none = NumberOfStates();
    if (m_ExecThreadStateCount < 1 || m_Groups.empty() || m_Time[m_LastStateByExecThread] < Time)
        return none;
    // The execution thread as the table stands now.
    const cPerfIDData& table = *m_PerfIDData;
    PerfIDSet running{};
    for (std::int32_t p = 0; p < PerfIDSlots; ++p)
        running[p] = m_GroupStart[p] != m_GroupStart[p + 1] && table.CalcCpu(p) && !table.IsHidden(p);
    return FirstValidFrom(SearchStart(Time), running);
}

std::int32_t cTimingData::FindState(std::int32_t StartState, std::int32_t Direction,
                                    std::int32_t PerfID, std::int32_t Edge) const {
    const std::int32_t none = NumberOfStates();
    if (StartState < 0 || StartState >= none || PerfID < 0 || PerfID >= PerfIDSlots ||
        m_Groups.empty())
        return none;
    const auto matches = [&](std::int32_t i) {
        return Edge == EdgeType::AnyEdge ||
               Edge == ((m_Links[i].Flags & FlagRising) != 0 ? EdgeType::Rising : EdgeType::Falling);
    };
    const auto first = m_Groups.begin() + m_GroupStart[PerfID];
    const auto last = m_Groups.begin() + m_GroupStart[PerfID + 1];
    if (Direction == 0) {
        for (auto it = std::lower_bound(first, last, StartState); it != last; ++it)
            if (matches(*it)) return *it;
    } else {
        for (auto it = std::upper_bound(first, last, StartState); it != first;)
            if (matches(*--it)) return *it;
    }
    return none;
}
