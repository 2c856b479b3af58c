#pragma once

#include <array>
#include <cstdint>
#include <vector>

class cTimingData;

// Reads the chain of one PerfID, window by window of state indexes, below a
// limit.
//
// Following a chain waits on memory at every link. So each window is cut into
// parts whose chains are followed in turns, which lets the reads of the parts
// overlap; joined in order, the parts give what one walk along the chain gives.
class ChainReader {
public:
    struct Entry {
        std::int32_t State;
        std::int32_t Edge;
        double Time;
    };

    ChainReader(const cTimingData& TimingData, std::int32_t PerfID, std::int32_t Limit)
        : m_TimingData(TimingData), m_PerfID(PerfID), m_Limit(Limit) {}

    // The chain's states from First (a state of the chain) on, below the first
    // state of the chain at or after WindowEnd, in chain order. WindowStart is
    // at most First.
    const std::vector<Entry>& ReadWindow(std::int32_t First, std::int32_t WindowStart,
                                         std::int32_t WindowEnd);

    // The first state of the chain at or after Index; the limit when none.
    std::int32_t FirstFrom(std::int64_t Index) const;
    // The state after State along the chain; the limit when none.
    std::int32_t Next(std::int32_t State) const;
    Entry Read(std::int32_t State) const;

private:
    static constexpr int PartCount = 16;

    struct Part {
        std::int32_t State = 0;
        std::int32_t Stop = 0;
        std::vector<Entry> Entries;
    };

    const cTimingData& m_TimingData;
    std::int32_t m_PerfID;
    std::int32_t m_Limit;
    std::array<Part, PartCount> m_Parts;
    std::vector<Entry> m_Window;
};
