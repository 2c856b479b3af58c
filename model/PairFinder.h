#pragma once

#include "model/ChainReader.h"
#include "model/PointTable.h"

#include <cstdint>
#include <vector>

class cTimingData;

// Finds the pairs of the edge-pair statistics in one forward pass. The starts
// are the states of PerfID1's chain from a first state on, below Limit; each
// with Edge1 pairs with the first later state of PerfID2's chain, below
// Limit, with Edge2. Starts wait until that end comes along, so several may
// share one end, and the pairs come out in the order of their starts.
class PairFinder {
public:
    PairFinder(const cTimingData& TimingData, std::int32_t Limit, std::int32_t PerfID1,
               std::int32_t Edge1, std::int32_t PerfID2, std::int32_t Edge2);

    // Appends one row per pair to Pairs: x the start's time, y the duration.
    void Run(std::int32_t FirstStart, PointTable& Pairs);

    // Start-chain states walked, by edge.
    std::int32_t Rising() const { return m_Rising; }
    std::int32_t Falling() const { return m_Falling; }

private:
    // The chains are read window by window of this many state indexes.
    static constexpr std::int64_t WindowStates = 1 << 18;

    void Walked(const ChainReader::Entry& Start);
    void Reached(const ChainReader::Entry& End, PointTable& Pairs);

    const cTimingData& m_TimingData;
    std::int32_t m_Limit;
    std::int32_t m_PerfID1;
    std::int32_t m_Edge1;
    std::int32_t m_PerfID2;
    std::int32_t m_Edge2;
    bool m_EndsExist;
    std::vector<double> m_Waiting;  // times of the starts still without an end
    std::int32_t m_Rising = 0;
    std::int32_t m_Falling = 0;
};
