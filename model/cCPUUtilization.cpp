#include "model/cCPUUtilization.h"

#include "model/Errors.h"
#include "model/Module1.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"

#include <cmath>
#include <string>

namespace {

// The largest double written with 15 significant digits: the start value of
// the lowest interval, so that any interval replaces it.
constexpr double NoMinimum = 1.79769313486231E+308;

const char* const RefusalTitle = "CPU Utilization Error";

}  // namespace

cCPUUtilization::cCPUUtilization(const cTimingData& TimingData, Desktop& desktop)
    : m_TimingData(TimingData), m_Desktop(desktop) {}

double cCPUUtilization::PerfIDCPU(std::int32_t Index) const {
    if (Index < 0 || Index >= static_cast<std::int32_t>(m_PerfIDCPU.size()))
        throw SubscriptError("PerfIDCPU: index " + std::to_string(Index) + " out of range");
    return m_PerfIDCPU[static_cast<size_t>(Index)];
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

// Records the interval that ends at Boundary; false when the table is full.
bool cCPUUtilization::CloseInterval(double Boundary, double Busy, double Length) {
    const double percent = Busy / Length * 100;
    if (m_IntervalCount < m_IntervalData.Rows()) {
        m_IntervalData.Set(m_IntervalCount, Boundary, percent);
    } else {
        if (m_IntervalCount > MaxIntervals) return false;
        m_IntervalData.Append(Boundary, percent);
    }
    ++m_IntervalCount;
    return true;
}

bool cCPUUtilization::CalculateCPU() {
    static const char* const BadInterval =
        "ERROR: The CPU Utilization Interval must be greater than 0!     ";
    static const char* const TooManyIntervals =
        "ERROR: The Trace needs more than 10000000 CPU Utilization Intervals!     ";

    Reset();
    if (!(m_Interval > 0)) return Refuse(BadInterval);

    const cTimingData& trace = m_TimingData;
    const double total = trace.TotalTime();
    if (!(total > 0) || trace.ExecThreadStateCount() <= 0) return true;

    const double length = MinDouble(m_Interval, total);
    const double intervals = std::floor(total / length);
    if (!(intervals <= MaxIntervals)) return Refuse(TooManyIntervals);
    m_IntervalData = PointTable(static_cast<std::int32_t>(intervals) + 1);

    std::array<double, 65> busyByPerfID{};
    double busyTotal = 0;
    double busy = 0;     // busy time of the current interval
    double carried = 0;  // busy time past the boundary, for the intervals after it
    double highest = 0;
    double lowest = NoMinimum;
    double boundary = length;  // end of the current interval

    const std::int32_t none = trace.NumberOfStates();
    // Chain links lead to higher indexes; one that does not (a trace added to
    // since its last Refresh) ends the walk instead of going round.
    const auto next = [&trace, none](std::int32_t state) {
        const std::int32_t following = trace.NextStateByExecThread(state);
        return following > state ? following : none;
    };
    for (std::int32_t state = trace.FirstStateByExecThread(); state < none; state = next(state)) {
        const std::int32_t previous = trace.PrevStateByExecThread(state);
        const bool isBusy = !trace.IdleTime(state) && previous < state;
        const double time = trace.Time(state);
        const double previousTime = isBusy ? trace.Time(previous) : 0;
        if (isBusy) {
            const std::int32_t running = trace.LastRunningPerfID(state);
            if (running < 0 || running >= static_cast<std::int32_t>(busyByPerfID.size()))
                throw SubscriptError("CalculateCPU: PerfID " + std::to_string(running) +
                                     " out of range");
            busyByPerfID[static_cast<size_t>(running)] += time - previousTime;
            busyTotal += time - previousTime;
        }
        if (time >= boundary) {
            if (isBusy) {
                busy += boundary - previousTime;
                carried = time - boundary;
            }
            // Only a time beyond the trace's end (times out of order) can
            // need more rows than the table has; refuse before closing them.
            const double closing = std::floor((time - boundary) / length) + 1;
            if (!(m_IntervalCount + closing <= MaxIntervals + 1.0)) return Refuse(TooManyIntervals);
            while (time >= boundary) {
                highest = MaxDouble(highest, busy);
                lowest = MinDouble(lowest, busy);
                if (!CloseInterval(boundary, busy, length)) return Refuse(TooManyIntervals);
                busy = MinDouble(carried, length);
                carried -= busy;
                boundary += length;
            }
        } else if (isBusy) {
            busy += time - previousTime;
        }
    }

    const std::int32_t perfIDs = trace.PerfIDData().NumberOfPerfIDs();
    for (std::int32_t i = 0; i < perfIDs; ++i)
        m_PerfIDCPU[static_cast<size_t>(i)] = busyByPerfID[static_cast<size_t>(i)] / total;
    m_MinCPU = m_IntervalCount == 0 ? 0 : lowest / length;
    m_MaxCPU = highest / length;
    m_AveCPU = busyTotal / total;
    return true;
}
