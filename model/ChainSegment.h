#pragma once

#include <array>
#include <cstdint>
#include <vector>

class cTimingData;

// A stretch of one PerfID's chain read into an array: its states in chain
// order from a first state on, while below a limit, each with edge and time.
//
// Following a chain waits on memory at every link. So the stretch is cut into
// windows of nearby states and each window into parts whose chains are
// followed in turns: the reads of the parts overlap. Joined in order, the
// parts give the states one walk along the chain gives.
class ChainSegment {
public:
    struct Entry {
        std::int32_t State;
        std::int32_t Edge;
        double Time;
    };

    ChainSegment(const cTimingData& TimingData, std::int32_t PerfID)
        : m_TimingData(TimingData), m_PerfID(PerfID) {}

    // Reads the chain from First, a state of the PerfID (or none), while below
    // Limit, replacing what was read before.
    void Read(std::int32_t First, std::int32_t Limit);
    // Reads on along the chain while below Limit, up to and including the
    // first state with the edge.
    void ExtendToEdge(std::int32_t Edge, std::int32_t Limit);

    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    static constexpr int PartCount = 16;
    static constexpr std::int64_t WindowStates = 1 << 18;

    struct Part {
        std::int32_t State = 0;
        std::int32_t Stop = 0;
        std::vector<Entry> Entries;
    };

    void ReadWindow(std::int32_t WindowStart, std::int32_t WindowFirst, std::int32_t WindowEnd);
    void Append(std::int32_t State, std::vector<Entry>& Entries) const;
    std::int32_t FirstFrom(std::int64_t Index) const;
    std::int32_t Next(std::int32_t State) const;

    const cTimingData& m_TimingData;
    std::int32_t m_PerfID;
    std::int32_t m_Limit = 0;  // of the current read
    std::array<Part, PartCount> m_Parts;
    std::vector<Entry> m_Entries;
};
