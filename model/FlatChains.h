#pragma once

#include "model/FlatChain.h"
#include "model/cPerfIDData.h"
#include "platform/LargeArray.h"

#include <array>
#include <atomic>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class BackgroundJob;
class cTimingData;

// The chains of a validated trace copied into flat columns (FlatChain), for
// the timeline, the analyses and the search, which all walk or search one
// chain at a time:
// - per PerfID, beside the trace's own list of its states, their edges, and
//   their times for walks along whole chains;
// - the execution thread: its states, each with the PerfID running after it
//   and whether the processor was idle before it (their times are the
//   trace's);
// and of each chain every eighth time and where its times run backwards.
//
// Made in one pass over the trace as of its last Refresh, split over the
// cores, and shared: every holder of the same trace in the same generation
// gets the same copy. The PerfIDs' times follow in a second pass, on a
// thread of its own while the copy is already in use; the trace stops that
// thread before it changes (TraceReaders). About 2 bytes per valid state and
// 6 per execution-thread state, 8 more per valid state with the times. A
// copy reads the trace it was made of, so it is used only while that trace
// lives.
//
// A loader that validates a trace of its own and moves it into the trace
// once the load is done has its copy prepared from the trace it validated:
// that copy is taken for the trace when the trace holds the validated
// generation, and never otherwise.
class FlatChains {
public:
    // Points Held at the copy of the trace as it is now, ready for the
    // timeline (all but the times): made here when no one holds one, or
    // waited for while it is made in the background. True when that is
    // another copy than before. A copy of an older generation is let go
    // first.
    static bool Follow(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData);
    static std::shared_ptr<const FlatChains> Of(const cTimingData& TimingData);
    // Like Follow, but when a new copy is needed it is made on a thread of
    // its own: Follow and PerfIDWithTimes wait for as much of it as they
    // need. Validated: TimingData itself, or the trace a loader validated
    // and will move into it (the copy is then read from Validated, which
    // stops the thread before it changes).
    static void Prepare(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData);
    static void Prepare(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData,
                        const cTimingData& Validated);
    // Makes the rest of the copy (the times) on a thread of its own, unless
    // it is whole or being made.
    void Complete() const;
    // Whether the times are copied: PerfIDWithTimes then waits for nothing.
    bool TimesCopied() const { return m_Stage.load(std::memory_order_acquire) == Stage::Whole; }
    ~FlatChains();
    FlatChains(const FlatChains&) = delete;
    FlatChains& operator=(const FlatChains&) = delete;

    // The valid states of a PerfID (0 to 64; anything else is a
    // SubscriptError); Codes are their edges. Their times are the trace's.
    FlatChain PerfID(std::int32_t PerfID) const;
    // The same with the chain's own times (Times), for walks along many of
    // its states: waits until the times are copied.
    FlatChain PerfIDWithTimes(std::int32_t PerfID) const;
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

    // How far the copy is made.
    enum class Stage { Sized, Drawable, Whole };

    // A copy for TimingData of Validated's generation; sizes Recycled, the
    // columns of a copy no longer needed, for Validated's states (Copy and
    // CopyTimes then fill them).
    FlatChains(const cTimingData& TimingData, const cTimingData& Validated, Columns Recycled);
    // Follow and Prepare: points Held at the copy of TimingData as Validated
    // is now, and makes a new one when there is none, in the background or
    // all but its times here.
    static bool Share(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData,
                      const cTimingData& Validated, bool Background);
    bool IsOf(const cTimingData& TimingData, std::uint64_t Generation) const;
    static std::bitset<Slots> ThreadPerfIDs(const cTimingData& Trace);
    // Each makes its stage whole from Trace (the one the copy is of, or
    // the one validated for it), from nothing, and returns true; or returns
    // false early when Job is stopping.
    bool Copy(const cTimingData& Trace, const BackgroundJob* Job);
    void CopyPart(const Source& In, std::int32_t From, std::int32_t To, PartResult& Out);
    bool CopyTimes(const cTimingData& Trace, const BackgroundJob* Job);
    // Makes the stages after the current one from Trace on a thread of its
    // own, which Trace stops before it changes, for a caller that has set
    // m_JobEnded to false. Where no thread can be had, sets it back and
    // leaves the stages to the first wait.
    void StartJob(const cTimingData& Trace);
    void JobEnded();
    // A stage made on Job's thread.
    void Made(const BackgroundJob& Job, Stage Now);
    void Reached(Stage Now);
    // Tests: runs on the thread that makes a copy once it has made a stage,
    // before the stage counts, to stop or fail it at that point.
    friend struct FlatChainsStageMade;
    static inline std::function<void(const BackgroundJob& Job)> s_StageMade;
    // Waits until the copy has reached Needed, making what a stopped thread
    // left; throws (once) what made a thread fail.
    void Await(Stage Needed) const;
    // Stops the thread that makes the copy, if any.
    void StopJob();

    const cTimingData& m_Trace;
    std::uint64_t m_Generation;
    std::array<std::size_t, Slots + 1> m_Start{};        // of each PerfID's part of Times and Edges
    std::array<std::size_t, Slots + 1> m_SampleStart{};  // and of Samples
    std::bitset<Slots> m_OnThread;                       // the PerfIDs of the execution thread
    Columns m_Columns;
    std::array<std::vector<std::int32_t>, Chains> m_RunEnds;
    std::bitset<128> m_ExecRows;

    // How far the copy is made, and by whom (FlatChains_Stages.cpp).
    mutable std::atomic<Stage> m_Stage{Stage::Sized};
    mutable std::mutex m_StageLock;
    mutable std::condition_variable m_StageReached;
    mutable bool m_JobEnded = true;         // no thread makes the copy; with m_StageLock
    mutable std::exception_ptr m_Failure;   // what ended that thread early
    mutable std::shared_ptr<BackgroundJob> m_Job;
};
