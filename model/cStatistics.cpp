#include "model/cStatistics.h"

#include "model/FlatChain.h"
#include "model/FlatChains.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <algorithm>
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

namespace {

// The results of one walk, held where the compiler keeps them in registers
// and handed to the members at its end.
struct Tally {
    double Min;
    double Max;
    double Total;
    std::int32_t Count;

    void Add(double Start, double Duration, PointTable& Data) {
        Max = MaxDouble(Max, Duration);
        Min = MinDouble(Min, Duration);
        Data.Append(Start, Duration);
        Total += Duration;
        ++Count;
    }
};

// Starts at positions First .. End - 1 of Starts with edge Edge1, each paired
// with the first position of Ends after it, below EndsEnd, with edge Edge2.
// The end of a later start is never before the end of an earlier one, so the
// end cursor only moves forward. PastStart(end, start) moves the cursor past
// the positions of Ends at or before Starts' position start.
template <class MovePast>
void Pair(const FlatChain& Starts, std::int32_t First, std::int32_t End, std::int32_t Edge1, const FlatChain& Ends,
          std::int32_t EndsEnd, std::int32_t Edge2, MovePast PastStart, Tally& Found, PointTable& Data) {
    const std::uint8_t* const startCodes = Starts.Codes.data();
    const std::uint8_t* const endCodes = Ends.Codes.data();
    std::int32_t end = 0;
    for (std::int32_t start = First; start < End; ++start) {
        if (startCodes[start] != Edge1) continue;
        end = PastStart(end, start);
        while (end < EndsEnd && endCodes[end] != Edge2) ++end;
        if (end >= EndsEnd) return;  // no later start finds an end either
        Found.Add(Starts.Times[start], Ends.Times[end] - Starts.Times[start], Data);
    }
}

}  // namespace

// The starts are the states of PerfID1 from FirstStart on, the ends those of
// PerfID2, both below Limit. Every start walked counts by its edge (0 or 1).
void cStatistics::Walk(std::int32_t FirstStart, std::int32_t Limit, std::int32_t PerfID1,
                       std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2) {
    FlatChains::Follow(m_Chains, m_TimingData);
    const FlatChain starts = m_Chains->PerfIDWithTimes(PerfID1);
    const bool sameChain = PerfID2 == PerfID1;
    // An end PerfID outside the slots has no states.
    const FlatChain ends = sameChain ? starts
                           : PerfID2 >= 0 && PerfID2 < cPerfIDData::PerfIDSlots ? m_Chains->PerfIDWithTimes(PerfID2)
                                                                                : FlatChain{};
    const std::int32_t first = starts.FirstFrom(FirstStart);
    const std::int32_t startsEnd = std::max(first, starts.FirstFrom(Limit));
    const std::int32_t endsEnd = ends.FirstFrom(Limit);

    std::int32_t rising = 0;
    for (std::int32_t k = first; k < startsEnd; ++k) rising += starts.Codes[static_cast<std::size_t>(k)];
    m_RisingEdgeCount += rising;
    m_FallingEdgeCount += startsEnd - first - rising;

    m_StatData.Reserve(startsEnd - first);
    Tally found{m_MinTime, m_MaxTime, m_TotalTime, m_TotalCount};
    if (sameChain)
        // One chain: its positions are in the order of its states.
        Pair(starts, first, startsEnd, Edge1, ends, endsEnd, Edge2,
             [](std::int32_t end, std::int32_t start) { return std::max(end, start + 1); }, found, m_StatData);
    else
        Pair(starts, first, startsEnd, Edge1, ends, endsEnd, Edge2,
             [&](std::int32_t end, std::int32_t start) {
                 while (end < endsEnd && ends.States[end] <= starts.States[start]) ++end;
                 return end;
             },
             found, m_StatData);
    m_MinTime = found.Min;
    m_MaxTime = found.Max;
    m_TotalTime = found.Total;
    m_TotalCount = found.Count;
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
