#include "model/cCPUUtilization.h"

#include "model/Errors.h"
#include "model/FlatChains.h"
#include "model/Module1.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"

#include <cmath>
#include <memory>
#include <span>
#include <string>

namespace {

const char* const RefusalTitle = "CPU Utilization Error";
const char* const BadInterval = "ERROR: The CPU Utilization Interval must be greater than 0!     ";
const char* const TooManyIntervals =
    "ERROR: The Trace needs more than 10000000 CPU Utilization Intervals!     ";

}  // namespace

// Working values of one calculation.
struct cCPUUtilization::Tally {
    std::array<double, cPerfIDData::PerfIDSlots> BusyByPerfID{};
    double Busy = 0;      // over the whole trace
    double Current = 0;   // busy time of the current interval
    double Carried = 0;   // busy time past the boundary, for the intervals after it
    double Highest = 0;   // busiest recorded interval
    double Lowest = NoMinimum;
    double Boundary = 0;  // end of the current interval
};

cCPUUtilization::cCPUUtilization(const cTimingData& TimingData, Desktop& desktop)
    : m_TimingData(TimingData), m_Desktop(desktop) {}

double cCPUUtilization::PerfIDCPU(std::int32_t Index) const {
    if (Index < 0 || Index >= static_cast<std::int32_t>(m_PerfIDCPU.size()))
        throw SubscriptError("PerfIDCPU: index " + std::to_string(Index) + " out of range");
    return m_PerfIDCPU[static_cast<std::size_t>(Index)];
}

bool cCPUUtilization::CalculateCPU() {
    Reset();
    if (!(m_Interval > 0)) return Refuse(BadInterval);

    const double total = m_TimingData.TotalTime();
    if (!(total > 0) || m_TimingData.ExecThreadStateCount() <= 0) return true;

    // A trace shorter than one interval is one interval.
    const double length = MinDouble(m_Interval, total);
    const double intervals = std::floor(total / length);
    if (!(intervals <= MaxIntervals)) return Refuse(TooManyIntervals);
    m_IntervalData = PointTable(static_cast<std::int32_t>(intervals) + 1);

    Tally totals;
    totals.Boundary = length;
    if (!Walk(length, totals)) return Refuse(TooManyIntervals);

    const std::int32_t perfIDs = m_TimingData.PerfIDData().NumberOfPerfIDs();
    for (std::int32_t i = 0; i < perfIDs; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        m_PerfIDCPU[slot] = totals.BusyByPerfID[slot] / total;
    }
    m_MinCPU = m_IntervalCount == 0 ? 0 : totals.Lowest / length;
    m_MaxCPU = totals.Highest / length;
    m_AveCPU = totals.Busy / total;
    return true;
}

void cCPUUtilization::Reset() {
    m_IntervalData = PointTable();
    m_PerfIDCPU.fill(0);
    m_MinCPU = 0;
    m_MaxCPU = 0;
    m_AveCPU = 0;
    m_IntervalCount = 0;
}

bool cCPUUtilization::Refuse(const char* Text) {
    Reset();
    m_Desktop.MessageBox(Text, RefusalTitle, MsgIcon::Critical, MsgButtons::OK);
    return false;
}

// One pass over the execution thread. Each stretch from one state to the next
// is busy, charged to the PerfID that ran in it, or idle. False when the
// intervals would pass the limit.
bool cCPUUtilization::Walk(double Length, Tally& Totals) {
    const std::shared_ptr<const FlatChains> chains = FlatChains::Of(m_TimingData);
    const FlatChain thread = chains->ExecThread();
    const std::span<const std::uint8_t> codes = thread.Codes;
    double previousTime = 0;
    for (std::int32_t k = 0; k < thread.Size(); ++k) {
        // The first state of the thread ends no stretch.
        const bool busy = k > 0 && (codes[k] & FlatChains::IdleBit) == 0;
        const double time = thread.Time(k);
        if (busy) {
            // The PerfID running after the previous state.
            const std::size_t running = codes[k - 1] & FlatChains::RunningMask;
            if (running >= Totals.BusyByPerfID.size())
                throw SubscriptError("CalculateCPU: PerfID " + std::to_string(running) + " out of range");
            Totals.BusyByPerfID[running] += time - previousTime;
            Totals.Busy += time - previousTime;
        }
        if (time >= Totals.Boundary) {
            // The stretch reaches or crosses a boundary: its part before the
            // boundary completes the interval, the rest is carried on.
            if (busy) {
                Totals.Current += Totals.Boundary - previousTime;
                Totals.Carried = time - Totals.Boundary;
            }
            if (!CloseIntervals(time, Length, Totals)) return false;
        } else if (busy) {
            Totals.Current += time - previousTime;
        }
        previousTime = time;
    }
    return true;
}

// Records every interval that ends at or before Time; whole intervals covered
// by the carried busy time are full, the remainder starts the next one.
bool cCPUUtilization::CloseIntervals(double Time, double Length, Tally& Totals) {
    // Only a time beyond the trace's end (times out of order) can need more
    // rows than the table has; refuse before recording them.
    const double closing = std::floor((Time - Totals.Boundary) / Length) + 1;
    if (!(m_IntervalCount + closing <= MaxIntervals + 1.0)) return false;

    while (Time >= Totals.Boundary) {
        Totals.Highest = MaxDouble(Totals.Highest, Totals.Current);
        Totals.Lowest = MinDouble(Totals.Lowest, Totals.Current);
        const double percent = Totals.Current / Length * 100;
        if (m_IntervalCount < m_IntervalData.Rows())
            m_IntervalData.Set(m_IntervalCount, Totals.Boundary, percent);
        else
            m_IntervalData.Append(Totals.Boundary, percent);
        ++m_IntervalCount;
        Totals.Current = MinDouble(Totals.Carried, Length);
        Totals.Carried -= Totals.Current;
        Totals.Boundary += Length;
    }
    return true;
}
