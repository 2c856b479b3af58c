#pragma once

// Brute-force results of the analyses, straight from their definitions, for
// comparison on small random traces. They read only the fields of each state
// (validity, PerfID, edge, time, running PerfID, idle flag), never the chains
// or the searches, and assume times in order.

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace reference {

struct Pair {
    double StartTime;
    double Duration;
};

struct Statistics {
    std::vector<Pair> Pairs;
    std::int32_t Rising = 0;
    std::int32_t Falling = 0;
};

// Every valid state of PerfID1 at index First or later and below Limit is
// walked; one with Edge1 pairs with the first valid state after it, below
// Limit, of PerfID2 with Edge2.
inline Statistics PairsBetween(const cTimingData& trace, std::int32_t First, std::int32_t Limit,
                               std::int32_t PerfID1, std::int32_t Edge1, std::int32_t PerfID2,
                               std::int32_t Edge2) {
    Statistics result;
    for (std::int32_t s = First; s < Limit; ++s) {
        if (!trace.IsValid(s) || trace.PerfID(s) != PerfID1) continue;
        if (trace.Edge(s) == 1) ++result.Rising;
        if (trace.Edge(s) == 0) ++result.Falling;
        if (trace.Edge(s) != Edge1) continue;
        for (std::int32_t e = s + 1; e < Limit; ++e) {
            if (trace.IsValid(e) && trace.PerfID(e) == PerfID2 && trace.Edge(e) == Edge2) {
                result.Pairs.push_back({trace.Time(s), trace.Time(e) - trace.Time(s)});
                break;
            }
        }
    }
    return result;
}

inline Statistics WholeTrace(const cTimingData& trace, std::int32_t PerfID1, std::int32_t Edge1,
                             std::int32_t PerfID2, std::int32_t Edge2) {
    return PairsBetween(trace, 0, trace.NumberOfStates(), PerfID1, Edge1, PerfID2, Edge2);
}

// Starts at or after StartTime, starts and ends before EndTime.
inline Statistics BetweenTimes(const cTimingData& trace, double StartTime, double EndTime,
                               std::int32_t PerfID1, std::int32_t Edge1, std::int32_t PerfID2,
                               std::int32_t Edge2) {
    const std::int32_t n = trace.NumberOfStates();
    std::int32_t first = 0;
    while (first < n && trace.Time(first) < StartTime) ++first;
    std::int32_t limit = 0;
    while (limit < n && trace.Time(limit) < EndTime) ++limit;
    return PairsBetween(trace, first, limit, PerfID1, Edge1, PerfID2, Edge2);
}

inline double SampleDeviation(const std::vector<Pair>& pairs) {
    if (pairs.size() < 2) return 0;
    double sum = 0;
    for (const Pair& pair : pairs) sum += pair.Duration;
    const double mean = sum / static_cast<double>(pairs.size());
    double squares = 0;
    for (const Pair& pair : pairs) squares += (pair.Duration - mean) * (pair.Duration - mean);
    return std::sqrt(squares / static_cast<double>(pairs.size() - 1));
}

struct Utilization {
    std::array<double, 65> BusyByPerfID{};
    double Busy = 0;
    std::vector<double> IntervalPercent;  // interval k ends at (k + 1) * Interval
};

// Busy stretches from the execution-thread states (valid, CalcCpu, not
// hidden): each interval's percentage is its overlap with them. Intervals
// run up to the last execution-thread state; Interval is the length used.
inline Utilization CpuUse(const cTimingData& trace, const cPerfIDData& table, double Interval) {
    struct Stretch {
        double From, To;
    };
    std::vector<Stretch> busy;
    Utilization result;
    double previousTime = 0;
    std::int32_t previousRunning = 0;
    double lastTime = -1;
    bool first = true;
    for (std::int32_t s = 0; s < trace.NumberOfStates(); ++s) {
        if (!trace.IsValid(s)) continue;
        const std::int32_t p = trace.PerfID(s);
        if (!table.CalcCpu(p) || table.IsHidden(p)) continue;
        if (!first && !trace.IdleTime(s)) {
            busy.push_back({previousTime, trace.Time(s)});
            result.BusyByPerfID[static_cast<size_t>(previousRunning)] += trace.Time(s) - previousTime;
            result.Busy += trace.Time(s) - previousTime;
        }
        first = false;
        previousTime = lastTime = trace.Time(s);
        previousRunning = trace.CurrRunningPerfID(s);
    }
    for (double end = Interval; end <= lastTime; end += Interval) {
        double inside = 0;
        for (const Stretch& stretch : busy)
            inside += std::max(0.0, std::min(stretch.To, end) - std::max(stretch.From, end - Interval));
        result.IntervalPercent.push_back(inside / Interval * 100);
    }
    return result;
}

}  // namespace reference
