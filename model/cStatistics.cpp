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
    Calculate(0, m_TimingData.NumberOfStates(), PerfID1, Edge1, PerfID2, Edge2);
}

void cStatistics::CalculateStatisticsM2M(double StartTime, double EndTime, std::int32_t PerfID1,
                                         std::int32_t Edge1, std::int32_t PerfID2,
                                         std::int32_t Edge2) {
    const std::int32_t limit = m_TimingData.FindTime(EndTime);
    const std::int32_t first = m_TimingData.FindTimeByPerfID(StartTime, PerfID1);
    Calculate(first, limit, PerfID1, Edge1, PerfID2, Edge2);
}

namespace {

// The pairs of one calculation along the flat chains: the starts at
// positions First .. StartsEnd - 1 of Starts with edge Edge1, each paired
// with the first position of Ends after it, below EndsEnd, with edge Edge2.
// The end of a later start is never before the end of an earlier one, so the
// end cursor only moves forward.
struct PairWalk {
    FlatChain Starts;
    FlatChain Ends;  // Starts itself when both PerfIDs are one
    bool OneChain;
    std::int32_t First;
    std::int32_t StartsEnd;
    std::int32_t EndsEnd;
    std::int32_t Edge1;
    std::int32_t Edge2;

    // Every start walked counts by its edge (0 or 1).
    std::int32_t RisingEdges() const {
        std::int32_t rising = 0;
        for (std::int32_t k = First; k < StartsEnd; ++k) rising += Starts.Codes[static_cast<std::size_t>(k)];
        return rising;
    }

    // Found(start's time, duration) for each pair, in the order of the starts.
    template <class Sink>
    void ForEach(Sink Found) const {
        if (OneChain)  // its positions are in the order of its states
            Walk([](std::int32_t end, std::int32_t start) { return std::max(end, start + 1); }, Found);
        else
            Walk(
                [this](std::int32_t end, std::int32_t start) {
                    while (end < EndsEnd && Ends.States[end] <= Starts.States[start]) ++end;
                    return end;
                },
                Found);
    }

    // PastStart(end, start) moves the end cursor past the positions of Ends
    // at or before Starts' position start.
    template <class MovePast, class Sink>
    void Walk(MovePast PastStart, Sink Found) const {
        const std::uint8_t* const startCodes = Starts.Codes.data();
        const std::uint8_t* const endCodes = Ends.Codes.data();
        std::int32_t end = 0;
        for (std::int32_t start = First; start < StartsEnd; ++start) {
            if (startCodes[start] != Edge1) continue;
            end = PastStart(end, start);
            while (end < EndsEnd && endCodes[end] != Edge2) ++end;
            if (end >= EndsEnd) return;  // no later start finds an end either
            Found(Starts.Times[start], Ends.Times[end] - Starts.Times[start]);
        }
    }
};

}  // namespace

// The starts are the states of PerfID1 from FirstStart on, the ends those of
// PerfID2, both below Limit. The results are kept in locals, where the
// compiler holds them in registers, and handed to the members at the end.
void cStatistics::Calculate(std::int32_t FirstStart, std::int32_t Limit, std::int32_t PerfID1,
                            std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2) {
    Reset();
    FlatChains::Follow(m_Chains, m_TimingData);
    PairWalk pairs;
    pairs.Starts = m_Chains->PerfIDWithTimes(PerfID1);
    pairs.OneChain = PerfID2 == PerfID1;
    // An end PerfID outside the slots has no states.
    pairs.Ends = pairs.OneChain ? pairs.Starts
                 : PerfID2 >= 0 && PerfID2 < cPerfIDData::PerfIDSlots ? m_Chains->PerfIDWithTimes(PerfID2)
                                                                      : FlatChain{};
    pairs.First = pairs.Starts.FirstFrom(FirstStart);
    pairs.StartsEnd = std::max(pairs.First, pairs.Starts.FirstFrom(Limit));
    pairs.EndsEnd = pairs.Ends.FirstFrom(Limit);
    pairs.Edge1 = Edge1;
    pairs.Edge2 = Edge2;

    m_RisingEdgeCount = pairs.RisingEdges();
    m_FallingEdgeCount = pairs.StartsEnd - pairs.First - m_RisingEdgeCount;

    const bool keep = m_KeepPairs;
    if (keep) m_StatData.Reserve(pairs.StartsEnd - pairs.First);
    double minimum = NoMinimum;
    double maximum = 0;
    double total = 0;
    std::int32_t count = 0;
    pairs.ForEach([&](double Start, double Duration) {
        maximum = MaxDouble(maximum, Duration);
        minimum = MinDouble(minimum, Duration);
        if (keep) m_StatData.Append(Start, Duration);
        total += Duration;
        ++count;
    });
    m_MinTime = count == 0 ? 0 : minimum;
    m_MaxTime = maximum;
    m_TotalTime = total;
    m_TotalCount = count;

    if (count >= 1) m_AveTime = total / count;
    if (count >= 2) {
        double squares = 0;
        const auto add = [&](double Duration) {
            const double deviation = Duration - m_AveTime;
            squares += deviation * deviation;
        };
        if (keep)
            for (const PointTable::Point& pair : m_StatData.Points()) add(pair.Y);
        else
            pairs.ForEach([&](double, double Duration) { add(Duration); });
        m_StandardDeviation = std::sqrt(squares / (count - 1));
    }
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
