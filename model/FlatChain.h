#pragma once

#include <cstdint>
#include <span>

// One chain of a validated trace (the states of a PerfID, or the execution
// thread) as flat columns in chain order, so that a walk along it reads
// contiguous memory and a search by time is a binary search instead of a
// walk along links. Made by FlatChains.
//
// Times need not be in order: the chain is cut into runs of non-decreasing
// times, and the searches never cross a run's end.
struct FlatChain {
    std::span<const std::int32_t> States;  // state indexes, ascending
    // PerfID chains: the edge. Execution thread: the PerfID running after the
    // state, plus FlatChains::IdleBit when the processor was idle before it.
    std::span<const std::uint8_t> Codes;
    // The chain's own times, or none: then the trace's times of its states.
    std::span<const double> Times;
    std::span<const double> TraceTimes;
    // Every SampleStep-th time, from the first: a first search that stays in
    // the cache.
    std::span<const double> Samples;
    static constexpr std::int32_t SampleStep = 8;
    // Last position of every run of non-decreasing times, ascending.
    std::span<const std::int32_t> RunEnds;

    std::int32_t Size() const { return static_cast<std::int32_t>(States.size()); }
    double Time(std::int32_t Pos) const {
        const auto k = static_cast<std::size_t>(Pos);
        return Times.empty() ? TraceTimes[static_cast<std::size_t>(States[k])] : Times[k];
    }
    // Position of the first state at or after State; Size() when none.
    std::int32_t FirstFrom(std::int32_t State) const;
    // Position of a state of the chain, or Size() when it is not in it.
    std::int32_t Find(std::int32_t State) const;
    // Last position of the run of non-decreasing times that holds Pos.
    std::int32_t RunEnd(std::int32_t Pos) const;
    // The last position q from Pos on, within Pos's run, with
    // Time(q) < Limit; Pos itself must qualify. Hint: the expected number
    // of such positions (the search starts there).
    std::int32_t LastBefore(std::int32_t Pos, double Limit, std::int32_t Hint = 1) const;
    // Starts fetching the block where LastBefore(Pos, Limit) will end, found
    // among the sampled times only; returns the block's first position.
    std::int32_t Prefetch(std::int32_t Pos, double Limit, std::int32_t Hint = 1) const;
};
