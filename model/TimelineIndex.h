#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

class cPerfIDData;
class cTimingData;

// One chain of the trace (the states of a PerfID, or the execution thread)
// copied into flat arrays in chain order, so that drawing can find the
// states of a pixel column by binary search instead of following links.
// Times need not be in order: the chain is cut into runs of non-decreasing
// times, and searches never cross a run's end.
struct TimelineChain {
    std::vector<std::int32_t> State;  // state indexes, ascending
    std::vector<double> Time;
    // PerfID chains: the edge. Execution thread: CurrRunningPerfID, plus
    // IdleBit when the processor was idle before the state.
    std::vector<std::uint8_t> Code;
    // Last position of every run of non-decreasing times, ascending.
    std::vector<std::int32_t> RunEnds;
    // Every SampleStep-th time, for a first search that stays in the cache.
    std::vector<double> Sample;
    static constexpr std::int32_t SampleStep = 8;

    static constexpr std::uint8_t IdleBit = 0x80;

    std::int32_t Size() const { return static_cast<std::int32_t>(State.size()); }
    // Last position of the run of non-decreasing times that holds Pos.
    std::int32_t RunEnd(std::int32_t Pos) const;
    // Position of a state of the chain, or Size() when it is not in it.
    std::int32_t Find(std::int32_t StateIndex) const;
    // The last position q from Pos on, within Pos's run, with
    // Time[q] < Limit; Pos itself must qualify. Hint: the expected number
    // of such positions (the search starts there).
    std::int32_t LastBefore(std::int32_t Pos, double Limit, std::int32_t Hint = 1) const;
    // Starts fetching the block where LastBefore(Pos, Limit) will end, found
    // among the sampled times only; returns the block's first position.
    std::int32_t Prefetch(std::int32_t Pos, double Limit, std::int32_t Hint = 1) const;

    // Empties the chain, keeping its storage, and makes room for Count states.
    void Restart(std::int32_t Count);
    void Append(std::int32_t StateIndex, double StateTime, std::uint8_t StateCode);
    void Finish();
};

// The chains of the trace as of its last Refresh, rebuilt when the trace or
// the PerfID table it was validated against look different.
class TimelineIndex {
public:
    // Rebuilds unless the trace and table still match the last build.
    void Update(const cTimingData& TimingData, const cPerfIDData& PerfIDData);
    // Forces a rebuild at the next Update.
    void Invalidate() { m_Signature.clear(); }

    const TimelineChain& PerfID(std::int32_t Index) const { return m_PerfIDs.at(Index); }
    const TimelineChain& ExecThread() const { return m_ExecThread; }
    // The PerfIDs that the execution thread's states name as running.
    const std::bitset<128>& ExecPerfIDs() const { return m_ExecPerfIDs; }

private:
    static std::vector<double> Signature(const cTimingData& TimingData,
                                         const cPerfIDData& PerfIDData);
    void Build(const cTimingData& TimingData);

    std::vector<double> m_Signature;
    std::vector<TimelineChain> m_PerfIDs = std::vector<TimelineChain>(65);
    TimelineChain m_ExecThread;
    std::bitset<128> m_ExecPerfIDs;
};
