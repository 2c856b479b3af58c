#include "model/cStatistics.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/PairFinder.h"
#include "model/cTimingData.h"

#include <cmath>

namespace {

// The largest double written with 15 significant digits: the start value of
// the minimum, so that any duration replaces it.
constexpr double NoMinimum = 1.79769313486231E+308;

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
    Walk(first, limit, PerfID1, Edge1, PerfID2, Edge2);
    Finish();
}

void cStatistics::CalculateStatisticsM2M(double StartTime, double EndTime, std::int32_t PerfID1,
                                         std::int32_t Edge1, std::int32_t PerfID2,
                                         std::int32_t Edge2) {
    Reset();
    const std::int32_t limit = m_TimingData.FindTime(EndTime);
    const std::int32_t first = m_TimingData.FindTimeByPerfID(StartTime, PerfID1);
    Walk(first, limit, PerfID1, Edge1, PerfID2, Edge2);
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
    m_StatData.Clear();  // keeps its capacity for the next calculation
}

void cStatistics::Walk(std::int32_t FirstStart, std::int32_t Limit, std::int32_t PerfID1,
                       std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2) {
    PairFinder finder(m_TimingData, Limit, PerfID1, Edge1, PerfID2, Edge2);
    finder.Run(FirstStart, m_StatData);
    m_RisingEdgeCount = finder.Rising();
    m_FallingEdgeCount = finder.Falling();
    for (const PointTable::Point& pair : m_StatData.Points()) {
        m_MaxTime = MaxDouble(m_MaxTime, pair.Y);
        m_MinTime = MinDouble(m_MinTime, pair.Y);
        m_TotalTime += pair.Y;
    }
    m_TotalCount = m_StatData.Rows();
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
