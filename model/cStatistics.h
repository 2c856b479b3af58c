#pragma once

#include "model/PointTable.h"

#include <cstdint>
#include <memory>
#include <string>

class FlatChains;

class cTimingData;

// Durations between pairs of states of a validated trace. Each state of
// PerfID1 with edge Edge1 (the start) pairs with the first later valid state
// of PerfID2 with edge Edge2 (the end); the pair lasts Time(end) - Time(start).
// Width is (p, Rising, p, Falling), Interval is (p, Rising, p, Rising).
//
// Calculate, then read: each calculation replaces every result. Times are
// microseconds. Edge 2 (any edge) is accepted but matches no state.
//
// The states are read from the trace's flat copy by PerfID (FlatChains), held
// from one calculation to the next until the trace changes.
class cStatistics {
public:
    explicit cStatistics(const cTimingData& TimingData);
    ~cStatistics();

    double MinTime() const { return m_MinTime; }
    double MaxTime() const { return m_MaxTime; }
    // The average in the general number form with the user's decimal separator.
    std::string AveTime() const;
    double TotalTime() const { return m_TotalTime; }
    std::int32_t TotalCount() const { return m_TotalCount; }
    // Start-PerfID states walked, by edge, whether or not they paired.
    double RisingEdgeCount() const { return m_RisingEdgeCount; }
    double FallingEdgeCount() const { return m_FallingEdgeCount; }
    // Sample standard deviation (divisor TotalCount - 1); 0 below two pairs.
    double StandardDeviation() const { return m_StandardDeviation; }
    // One row per pair in the order found: x the start's time, y the duration.
    // Exactly TotalCount rows.
    PointTable StatData() const { return m_StatData; }

    // Over the whole trace.
    void CalculateStatistics(std::int32_t PerfID1, std::int32_t Edge1, std::int32_t PerfID2,
                             std::int32_t Edge2);
    // Only states at or after StartTime (starts) and before EndTime (starts
    // and ends) take part.
    void CalculateStatisticsM2M(double StartTime, double EndTime, std::int32_t PerfID1,
                                std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2);

    // Lets go of the flat copy of the trace that the calculations read; the
    // next calculation takes it up again. The results stay.
    void ReleaseChains() { m_Chains.reset(); }

    // Whether the calculations keep their pairs for StatData (from the
    // start: yes). Without them StatData has no rows and the standard
    // deviation walks the pairs a second time; every other result is the
    // same, bit for bit.
    void KeepPairs(bool Keep) { m_KeepPairs = Keep; }

private:
    void Reset();
    void Calculate(std::int32_t FirstStart, std::int32_t Limit, std::int32_t PerfID1, std::int32_t Edge1,
                   std::int32_t PerfID2, std::int32_t Edge2);

    const cTimingData& m_TimingData;
    std::shared_ptr<const FlatChains> m_Chains;
    bool m_KeepPairs = true;

    double m_MinTime = 0;
    double m_MaxTime = 0;
    double m_AveTime = 0;
    double m_TotalTime = 0;
    std::int32_t m_TotalCount = 0;
    std::int32_t m_RisingEdgeCount = 0;
    std::int32_t m_FallingEdgeCount = 0;
    double m_StandardDeviation = 0;
    PointTable m_StatData;
};
