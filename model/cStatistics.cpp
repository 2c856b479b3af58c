#include "model/cStatistics.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/ChainSegment.h"
#include "model/cTimingData.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest double written with 15 significant digits: the start value of
// the minimum, so that any duration replaces it.
constexpr double NoMinimum = 1.79769313486231E+308;

// Ends are states of a PerfID slot with a falling or rising edge.
bool EndsCanExist(std::int32_t PerfID, std::int32_t Edge) {
    return PerfID >= 0 && PerfID <= 64 && (Edge == EdgeType::Falling || Edge == EdgeType::Rising);
}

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
    m_StatData = PointTable();
}

// The starts are the states of PerfID1's chain from FirstStart while below
// Limit. A start with Edge1 pairs with the first later state of PerfID2's
// chain, below Limit, with Edge2: the end cursor only moves forward.
void cStatistics::Walk(std::int32_t FirstStart, std::int32_t Limit, std::int32_t PerfID1,
                       std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2) {
    ChainSegment startChain(m_TimingData, PerfID1);
    startChain.Read(FirstStart, Limit);
    const std::vector<ChainSegment::Entry>& starts = startChain.Entries();

    ChainSegment endChain(m_TimingData, PerfID2);
    const std::vector<ChainSegment::Entry>* ends = &starts;
    if (PerfID2 != PerfID1) {
        ends = &endChain.Entries();
        const auto lastStart = std::find_if(starts.rbegin(), starts.rend(),
                                            [Edge1](const auto& start) { return start.Edge == Edge1; });
        if (EndsCanExist(PerfID2, Edge2) && lastStart != starts.rend()) {
            // The ends up to the last start, and the first end after it.
            endChain.Read(m_TimingData.FindState(FirstStart, 0, PerfID2, EdgeType::AnyEdge),
                          std::min(Limit, lastStart->State + 1));
            endChain.ExtendToEdge(Edge2, Limit);
        }
    }

    std::size_t end = 0;
    for (const ChainSegment::Entry& start : starts) {
        if (start.Edge == Edge1) {
            while (end < ends->size() &&
                   ((*ends)[end].State <= start.State || (*ends)[end].Edge != Edge2))
                ++end;
            if (end < ends->size()) Record(start.Time, (*ends)[end].Time - start.Time);
        }
        if (start.Edge == EdgeType::Rising)
            ++m_RisingEdgeCount;
        else if (start.Edge == EdgeType::Falling)
            ++m_FallingEdgeCount;
    }
}

void cStatistics::Record(double StartTime, double Duration) {
    m_MaxTime = MaxDouble(m_MaxTime, Duration);
    m_MinTime = MinDouble(m_MinTime, Duration);
    m_StatData.Append(StartTime, Duration);
    m_TotalTime += Duration;
    ++m_TotalCount;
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
