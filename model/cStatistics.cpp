#include "model/cStatistics.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cTimingData.h"

#include <cmath>

namespace {

// The largest double written with 15 significant digits: the start value of
// the minimum, so that any duration replaces it.
constexpr double NoMinimum = 1.79769313486231E+308;

constexpr std::int32_t LastPerfIDSlot = 64;

}  // namespace

std::string cStatistics::AveTime() const { return NumberFormat::General(m_AveTime); }

void cStatistics::CalculateStatistics(std::int32_t PerfID1, std::int32_t Edge1,
                                      std::int32_t PerfID2, std::int32_t Edge2) {
    Reset();
    const std::int32_t limit = m_TimingData.NumberOfStates();
    // A PerfID without states has no meaningful first state.
    const std::int32_t first = m_TimingData.PerfIDStateCount(PerfID1) > 0
                                   ? m_TimingData.FirstStateByPerfID(PerfID1)
                                   : limit;
    Walk(first, limit, Edge1, PerfID2, Edge2);
    Finish();
}

void cStatistics::CalculateStatisticsM2M(double StartTime, double EndTime, std::int32_t PerfID1,
                                         std::int32_t Edge1, std::int32_t PerfID2,
                                         std::int32_t Edge2) {
    Reset();
    const std::int32_t limit = m_TimingData.FindTime(EndTime);
    const std::int32_t first = m_TimingData.FindTimeByPerfID(StartTime, PerfID1);
    Walk(first, limit, Edge1, PerfID2, Edge2);
    Finish();
}

void cStatistics::Reset() {
    m_MinTime = NoMinimum;
    m_MaxTime = 0;
    m_AveTime = 0;
    m_TotalTime = 0;
    m_TotalCount = 0;
    m_RisingEdgeCount = 0;
    m_FallingEdgeCount = 0;
    m_StandardDeviation = 0;
    m_StatData = PointTable();
}

// Walks the start candidates along PerfID1's chain from FirstStart while
// below Limit. The end of a pair is the first state of PerfID2's chain after
// the start, below Limit, with Edge2. Starts come in increasing index order,
// so the end cursor only ever moves forward along PerfID2's chain.
void cStatistics::Walk(std::int32_t FirstStart, std::int32_t Limit, std::int32_t Edge1,
                       std::int32_t PerfID2, std::int32_t Edge2) {
    const cTimingData& trace = m_TimingData;
    const bool endsExist = PerfID2 >= 0 && PerfID2 <= LastPerfIDSlot &&
                           (Edge2 == EdgeType::Falling || Edge2 == EdgeType::Rising) &&
                           trace.PerfIDStateCount(PerfID2) > 0;
    std::int32_t end = endsExist ? trace.FirstStateByPerfID(PerfID2) : Limit;

    // Chain links lead to higher indexes; one that does not (a trace added to
    // since its last Refresh) ends the walk instead of going round.
    const auto next = [&trace, Limit](std::int32_t state) {
        const std::int32_t following = trace.NextStateByPerfID(state);
        return following > state ? following : Limit;
    };
    for (std::int32_t start = FirstStart; start < Limit; start = next(start)) {
        const std::int32_t edge = trace.Edge(start);
        if (edge == Edge1) {
            while (end < Limit && (end <= start || trace.Edge(end) != Edge2)) end = next(end);
            if (end < Limit) {
                const double startTime = trace.Time(start);
                const double duration = trace.Time(end) - startTime;
                m_MaxTime = MaxDouble(m_MaxTime, duration);
                m_MinTime = MinDouble(m_MinTime, duration);
                m_StatData.Append(startTime, duration);
                m_TotalTime += duration;
                ++m_TotalCount;
            }
        }
        if (edge == EdgeType::Rising)
            ++m_RisingEdgeCount;
        else if (edge == EdgeType::Falling)
            ++m_FallingEdgeCount;
    }
}

void cStatistics::Finish() {
    if (m_TotalCount >= 1) m_AveTime = m_TotalTime / m_TotalCount;
    if (m_TotalCount >= 2) {
        double squares = 0;
        for (const PointTable::Point& pair : m_StatData.Points()) {
            const double deviation = pair.Y - m_AveTime;
            squares += deviation * deviation;
        }
        m_StandardDeviation = std::sqrt(squares / (m_TotalCount - 1));
    }
    if (m_TotalCount == 0) m_MinTime = 0;
}
