#pragma once

#include "platform/LargeArray.h"

#include <array>
#include <cstdint>
#include <span>

class cTimingData;

// The valid states of a trace by PerfID, in index order, as three columns:
// the state indexes (the trace's own groups), and copies of the times and
// edges. An analysis that walks one PerfID at a time then reads contiguous
// memory instead of jumping through the whole trace for each state.
//
// The copies are made in one pass over the trace on first use and kept until
// the trace is cleared or validated again; they take 9 bytes per valid state.
class PerfIDStates {
public:
    struct Group {
        std::span<const std::int32_t> States;
        std::span<const double> Times;
        std::span<const std::uint8_t> Edges;

        std::size_t Size() const { return States.size(); }
        // Position of the first state at or after State; Size() when none.
        std::size_t FirstFrom(std::int32_t State) const;
    };

    explicit PerfIDStates(const cTimingData& TimingData) : m_TimingData(TimingData) {}

    // PerfID 0 to 64; anything else is a SubscriptError.
    Group Of(std::int32_t PerfID);

private:
    static constexpr std::size_t PerfIDSlots = 65;

    void Copy();

    const cTimingData& m_TimingData;
    std::uint64_t m_Generation = 0;  // of the trace copied; none is 0
    std::array<std::size_t, PerfIDSlots + 1> m_Start{};
    LargeArray<double> m_Times;
    LargeArray<std::uint8_t> m_Edges;
};
