#pragma once

#include "model/PointTable.h"
#include "model/cPerfIDData.h"

#include <array>
#include <cstdint>

class Desktop;
class cTimingData;

// How busy the processor was, from a walk over the execution thread of a
// validated trace. Between two consecutive execution-thread states the
// processor ran one PerfID (busy) or nothing (idle).
//
// Calculate, then read: CalculateCPU replaces every result. Shares of time
// are fractions 0 to 1, except column 1 of IntervalData (a percentage).
class cCPUUtilization {
public:
    static constexpr double DefaultInterval = 500000;  // microseconds
    // A calculation that needs more intervals than this is refused.
    static constexpr std::int32_t MaxIntervals = 10000000;

    // The PerfID table is the one TimingData validates against; Desktop shows
    // why a calculation was refused.
    cCPUUtilization(const cTimingData& TimingData, Desktop& desktop);

    // Share of the trace time in which PerfID Index (0 to 64) held the
    // processor; SubscriptError for any other index.
    double PerfIDCPU(std::int32_t Index) const;
    // Lowest and highest busy share of a recorded interval.
    double MinCPU() const { return m_MinCPU; }
    double MaxCPU() const { return m_MaxCPU; }
    // Busy share of the whole trace time.
    double AveCPU() const { return m_AveCPU; }

    // Length of one interval in microseconds; 0 is stored as 1.
    double Interval() const { return m_Interval; }
    void SetInterval(double Value) { m_Interval = Value == 0 ? 1 : Value; }

    std::int32_t IntervalCount() const { return m_IntervalCount; }
    // Row k is recorded interval k: x the time at which it ends, y its busy
    // percentage. Rows from IntervalCount on hold 0.
    PointTable IntervalData() const { return m_IntervalData; }

    // Returns false when the calculation was refused (an interval of 0 or
    // less, or a trace needing more than MaxIntervals intervals): a box says
    // why and every result stays 0.
    bool CalculateCPU();

private:
    struct Tally;

    void Reset();
    bool Refuse(const char* Text);
    bool Walk(double Length, Tally& Totals);
    bool CloseIntervals(double Time, double Length, Tally& Totals);

    const cTimingData& m_TimingData;
    Desktop& m_Desktop;

    std::array<double, cPerfIDData::PerfIDSlots> m_PerfIDCPU{};
    double m_MinCPU = 0;
    double m_MaxCPU = 0;
    double m_AveCPU = 0;
    double m_Interval = DefaultInterval;
    std::int32_t m_IntervalCount = 0;
    PointTable m_IntervalData;
};
