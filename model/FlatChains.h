#pragma once

#include "model/FlatChain.h"
#include "model/cPerfIDData.h"
#include "platform/LargeArray.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

class cTimingData;

// The chains of a validated trace copied into flat columns (FlatChain), for
// the timeline, the analyses and the search, which all walk or search one
// chain at a time:
// - per PerfID, beside the trace's own list of its states, their edges and
//   their times;
// - the execution thread: its states, each with the PerfID running after it
//   and whether the processor was idle before it (their times are the
//   trace's);
// and of each chain every eighth time and where its times run backwards.
//
// Made in one pass over the trace as of its last Refresh, split over the
// cores, and shared: every holder of the same trace in the same generation
// gets the same copy. About 10 bytes per valid state and 6 per
// execution-thread state. A copy reads the trace it was made of, so it is
// used only while that trace lives.
class FlatChains {
public:
    // Points Held at the copy of the trace as it is now; true when that is
    // another copy than before. A copy of an older generation is let go
    // first; a new one is made only when no one holds it.
    static bool Follow(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData);
    static std::shared_ptr<const FlatChains> Of(const cTimingData& TimingData);

    // The valid states of a PerfID (0 to 64; anything else is a
    // SubscriptError); Codes are their edges, Times their times.
    FlatChain PerfID(std::int32_t PerfID) const;
    // The execution thread; Codes are the running PerfID (RunningMask) after
    // each state, plus IdleBit when the processor was idle before it.
    FlatChain ExecThread() const;
    static constexpr std::uint8_t IdleBit = 0x80;
    static constexpr std::uint8_t RunningMask = 0x7F;
    // Every PerfID the line of the execution thread can be on: those running
    // after one of its states, and the first state's own.
    const std::bitset<128>& ExecRows() const { return m_ExecRows; }

private:
    static constexpr std::size_t Slots = cPerfIDData::PerfIDSlots;
    static constexpr std::size_t Thread = Slots;  // the execution thread's chain
    static constexpr std::size_t Chains = Slots + 1;

    // The copied columns; each chain has its part of every column.
    struct Columns {
        LargeArray<double> Times;
        LargeArray<std::uint8_t> Edges;
        LargeArray<double> Samples;
        LargeArray<std::int32_t> ExecStates;
        LargeArray<std::uint8_t> ExecCodes;
        LargeArray<double> ExecSamples;
    };

    struct Source;
    struct PartResult;

    // Fills Recycled, the columns of a copy no longer needed, anew.
    FlatChains(const cTimingData& TimingData, Columns Recycled);
    bool IsOf(const cTimingData& TimingData) const;
    std::bitset<Slots> ThreadPerfIDs() const;
    void Copy(const std::bitset<Slots>& OnThread);
    void CopyPart(const Source& In, std::int32_t From, std::int32_t To, PartResult& Out);

    const cTimingData& m_Trace;
    std::uint64_t m_Generation;
    std::array<std::size_t, Slots + 1> m_Start{};        // of each PerfID's part of Times and Edges
    std::array<std::size_t, Slots + 1> m_SampleStart{};  // and of Samples
    Columns m_Columns;
    std::array<std::vector<std::int32_t>, Chains> m_RunEnds;
    std::bitset<128> m_ExecRows;
};
