#pragma once

#include "model/PointTable.h"

#include <array>
#include <cstdint>
#include <vector>

class cTimingData;

// Finds the pairs of the edge-pair statistics. Every state of a start chain
// (PerfID1's, from a first state on, below Limit) with Edge1 pairs with the
// first later state of PerfID2's chain, below Limit, with Edge2.
//
// Following a chain waits on memory at every link. So the start chain is cut
// into windows of nearby states, each window into parts that are walked in
// turns, which lets the reads of the parts overlap; each part has its own end
// cursor, which only moves forward. Joined in order, the parts give the pairs
// of one walk from the first state, in the same order.
class PairWalk {
public:
    PairWalk(const cTimingData& TimingData, std::int32_t Limit, std::int32_t Edge1,
             std::int32_t PerfID2, std::int32_t Edge2);

    void Run(std::int32_t FirstStart, std::int32_t PerfID1);

    // x the start's time, y the duration, in the order of the start states.
    const std::vector<PointTable::Point>& Pairs() const { return m_Pairs; }
    // Start-chain states walked, by edge.
    std::int32_t Rising() const { return m_Rising; }
    std::int32_t Falling() const { return m_Falling; }

private:
    static constexpr int PartCount = 16;
    static constexpr std::int64_t WindowStates = 1 << 18;

    struct Part {
        std::int32_t Start = 0;
        std::int32_t Stop = 0;
        std::int32_t End = 0;
        std::vector<PointTable::Point> Pairs;
    };

    void WalkWindow(std::int32_t WindowStart, std::int32_t WindowFirst, std::int32_t WindowEnd,
                    std::int32_t PerfID1);
    void Step(Part& Walker);
    std::int32_t FirstFrom(std::int64_t Index, std::int32_t PerfID) const;
    std::int32_t Next(std::int32_t State) const;

    const cTimingData& m_TimingData;
    std::int32_t m_Limit;
    std::int32_t m_Edge1;
    std::int32_t m_PerfID2;
    std::int32_t m_Edge2;
    bool m_EndsExist;
    std::array<Part, PartCount> m_Parts;
    std::vector<PointTable::Point> m_Pairs;
    std::int32_t m_Rising = 0;
    std::int32_t m_Falling = 0;
};
