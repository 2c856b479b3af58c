#include "model/cStatistics.h"

#include "model/FlatChains.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <cmath>

cStatistics::cStatistics(const cTimingData& TimingData) : m_TimingData(TimingData) {}

cStatistics::~cStatistics() = default;

std::string cStatistics::AveTime() const { return NumberFormat::General(m_AveTime); }

void cStatistics::CalculateStatistics(std::int32_t PerfID1, std::int32_t Edge1,
                                      std::int32_t PerfID2, std::int32_t Edge2) {
    Reset();
    Walk(0, m_TimingData.NumberOfStates(), PerfID1, Edge1, PerfID2, Edge2);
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

// The starts are the states of PerfID1 from FirstStart on, the ends those of
// PerfID2, both below Limit. The end of a later start is never before the end
// of an earlier one, so the end cursor only moves forward.
void cStatistics::Walk(std::int32_t FirstStart, std::int32_t Limit, std::int32_t PerfID1,
                       std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2) {
    FlatChains::Follow(m_Chains, m_TimingData);
    const FlatChain starts = m_Chains->PerfIDWithTimes(PerfID1);
    // An end PerfID outside the slots has no states.
    const FlatChain ends =
        PerfID2 >= 0 && PerfID2 < cPerfIDData::PerfIDSlots ? m_Chains->PerfIDWithTimes(PerfID2) : FlatChain{};
    const std::int32_t startsEnd = starts.FirstFrom(Limit);
    const std::int32_t endsEnd = ends.FirstFrom(Limit);
    std::int32_t end = 0;
    for (std::int32_t start = starts.FirstFrom(FirstStart); start < startsEnd; ++start) {
        const std::int32_t edge = starts.Codes[start];
        if (edge == EdgeType::Rising)
            ++m_RisingEdgeCount;
        else
            ++m_FallingEdgeCount;
        if (edge != Edge1) continue;
        while (end < endsEnd && (ends.States[end] <= starts.States[start] || ends.Codes[end] != Edge2)) ++end;
        if (end == endsEnd) continue;

        const double duration = ends.Times[end] - starts.Times[start];
        m_MaxTime = MaxDouble(m_MaxTime, duration);
        m_MinTime = MinDouble(m_MinTime, duration);
        m_StatData.Append(starts.Times[start], duration);
        m_TotalTime += duration;
        ++m_TotalCount;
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
