#pragma once

#include "model/PointTable.h"

#include <array>
#include <cstdint>
#include <vector>

class cTimingData;

// One stretch of a PairWalk: the start states from Start while below Stop,
// the pairs they formed in order, and the edges walked.
struct WalkPart {
    std::int32_t Start = 0;
    std::int32_t Stop = 0;
    std::int32_t End = 0;  // end cursor: only moves forward
    std::vector<PointTable::Point> Pairs;  // x the start's time, y the duration
    std::int32_t Rising = 0;
    std::int32_t Falling = 0;
};

// Finds the pairs of the edge-pair statistics. Every state of a start chain
// (PerfID1's, from a first state on, below Limit) with Edge1 pairs with the
// first later state of PerfID2's chain, below Limit, with Edge2.
//
// Following a chain waits on memory at every link, so the start chain is cut
// at even index steps into parts that are walked in turns: the reads of the
// parts overlap. Each part has its own end cursor. Joined in order, the parts
// give the pairs of one walk from the first state.
class PairWalk {
public:
    static constexpr int PartCount = 16;

    PairWalk(const cTimingData& TimingData, std::int32_t Limit, std::int32_t Edge1,
             std::int32_t PerfID2, std::int32_t Edge2);

    void Run(std::int32_t FirstStart, std::int32_t PerfID1);
    const std::array<WalkPart, PartCount>& Parts() const { return m_Parts; }

private:
    void Split(std::int32_t FirstStart, std::int32_t PerfID1);
    void Step(WalkPart& Part);
    std::int32_t Next(std::int32_t State) const;

    const cTimingData& m_TimingData;
    std::int32_t m_Limit;
    std::int32_t m_Edge1;
    std::int32_t m_PerfID2;
    std::int32_t m_Edge2;
    bool m_EndsExist;
    std::array<WalkPart, PartCount> m_Parts;
};
