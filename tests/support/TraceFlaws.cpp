/*
 * Checks a cTimingData store for internal consistency and returns the first flaw found as short
 * text, or an empty string. TraceFlaws compares the column sizes with the per-state accessors,
 * checks the running time and the PerfID groups against their counts, and checks each valid
 * state's chain links. EndlessWalks follows each chain's next links from its first state, for at
 * most as many steps as the chain counts.
 */
#include "TraceFlaws.h"

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <cstdint>

namespace {

std::string StateText(std::int32_t State) { return "state " + std::to_string(State); }

// A link of state i that leads out of the trace or the wrong way.
bool StrayLink(std::int32_t i, std::int32_t Next, std::int32_t Previous, std::int32_t n) {
    return Next <= i || Next > n || (Previous >= i && Previous != n) || Previous < 0;
}

// A walk from First along Next that does not reach n after Count states.
template <typename NextOf>
bool Endless(std::int32_t First, std::int32_t Count, std::int32_t n, NextOf Next) {
    // The walk stops at n, outside 0..n-1, or after Count steps, and passes only when it stands
    // exactly on n. With Count 2, the path 4 → 7 → n passes, 4 → 7 → 4 fails, and a chain longer
    // than its count also fails.
    std::int32_t state = First;
    for (std::int32_t step = 0; step < Count && state >= 0 && state < n; ++step) state = Next(state);
    return state != n;
}

}  // namespace

std::string TraceFlaws(const cTimingData& Trace) {
    const std::int32_t n = Trace.NumberOfStates();
    const auto count = static_cast<std::size_t>(n);
    if (Trace.AllData().size() != count || Trace.AllTimes().size() != count)
        return std::to_string(n) + " states with " + std::to_string(Trace.AllData().size()) + " values and " +
               std::to_string(Trace.AllTimes().size()) + " times";
    for (std::int32_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (Trace.data(i) != Trace.AllData()[at] || !(Trace.Time(i) == Trace.AllTimes()[at]))
            return StateText(i) + " reads otherwise than its columns";
    }
    // An empty trace skips this check.
    if (n > 0 && !(Trace.TotalTime() == Trace.EndTime())) return "a running time that is not the last state's";

    std::int64_t grouped = 0;
    for (std::int32_t p = 0; p <= cPerfIDData::MaxPerfIDs; ++p) {
        const auto states = Trace.StatesOfPerfID(p);
        if (static_cast<std::int64_t>(states.size()) != Trace.PerfIDStateCount(p))
            return "PerfID " + std::to_string(p) + " counts otherwise than it groups";
        std::int32_t before = -1;
        for (const std::int32_t s : states) {
            // A group's states must be strictly increasing, inside the trace, valid and tagged
            // with that PerfID.
            if (s <= before || s >= n || !Trace.IsValid(s) || Trace.PerfID(s) != p)
                return "PerfID " + std::to_string(p) + " groups " + StateText(s);
            before = s;
        }
        grouped += static_cast<std::int64_t>(states.size());
    }
    // Each grouped state was checked to carry its group's PerfID, so no state counts in two
    // groups. Equal totals therefore mean that every valid state is grouped.
    if (grouped != Trace.ValidStateCount()) return "the valid states counted otherwise than grouped";
    for (std::int32_t i = 0; i < n; ++i) {
        // Links of invalid states are not checked.
        if (!Trace.IsValid(i)) continue;
        if (StrayLink(i, Trace.NextStateByValid(i), Trace.PrevStateByValid(i), n) ||
            StrayLink(i, Trace.NextStateByPerfID(i), Trace.PrevStateByPerfID(i), n))
            return "a stray link of " + StateText(i);
    }
    return {};
}

std::string EndlessWalks(const cTimingData& Trace) {
    const std::int32_t n = Trace.NumberOfStates();
    if (n == 0) return {};  // the chains' ends are then stale, and followed by no one
    if (Endless(Trace.FirstStateByValid(), Trace.ValidStateCount(), n,
                [&](std::int32_t i) { return Trace.NextStateByValid(i); }))
        return "the walk along the valid states does not end";
    for (std::int32_t p = 0; p < cPerfIDData::MaxPerfIDs; ++p) {
        if (Endless(Trace.FirstStateByPerfID(p), Trace.PerfIDStateCount(p), n,
                    [&](std::int32_t i) { return Trace.NextStateByPerfID(i); }))
            return "the walk along PerfID " + std::to_string(p) + " does not end";
    }
    if (Endless(Trace.FirstStateByExecThread(), Trace.ExecThreadStateCount(), n,
                [&](std::int32_t i) { return Trace.NextStateByExecThread(i); }))
        return "the walk along the execution thread does not end";
    return {};
}
