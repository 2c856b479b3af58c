#include "model/FlatChain.h"

#include <algorithm>

std::int32_t FlatChain::FirstFrom(std::int32_t State) const {
    return static_cast<std::int32_t>(std::lower_bound(States.begin(), States.end(), State) - States.begin());
}

std::int32_t FlatChain::Find(std::int32_t State) const {
    const std::int32_t pos = FirstFrom(State);
    return pos < Size() && States[static_cast<std::size_t>(pos)] == State ? pos : Size();
}

namespace {

// The last index in [Lo, Hi] where Fits holds, or Lo - 1; Fits must hold on
// a prefix of the range. The search starts at Guess and widens its steps.
template <typename Pred>
std::int32_t LastTrue(std::int32_t Lo, std::int32_t Hi, std::int32_t Guess, Pred Fits) {
    if (Lo > Hi) return Lo - 1;
    Guess = std::clamp(Guess, Lo, Hi);
    std::int32_t good;  // Fits holds here (or Lo - 1)
    std::int32_t bad;   // Fits fails here (or Hi + 1)
    if (Fits(Guess)) {
        good = Guess;
        bad = Hi + 1;
        for (std::int64_t step = 1; good < Hi; step *= 2) {
            const auto probe = static_cast<std::int32_t>(std::min<std::int64_t>(good + step, Hi));
            if (!Fits(probe)) {
                bad = probe;
                break;
            }
            good = probe;
        }
    } else {
        bad = Guess;
        good = Lo - 1;
        for (std::int64_t step = 1; bad > Lo; step *= 2) {
            const auto probe = static_cast<std::int32_t>(std::max<std::int64_t>(bad - step, Lo));
            if (Fits(probe)) {
                good = probe;
                break;
            }
            bad = probe;
        }
    }
    while (bad - good > 1) {
        const std::int32_t mid = good + (bad - good) / 2;
        if (Fits(mid))
            good = mid;
        else
            bad = mid;
    }
    return good;
}

}  // namespace

std::int32_t FlatChain::RunEnd(std::int32_t Pos) const {
    return *std::lower_bound(RunEnds.begin(), RunEnds.end(), Pos);
}

std::int32_t FlatChain::LastBefore(std::int32_t Pos, double Limit, std::int32_t Hint) const {
    const std::int32_t runEnd = RunEnd(Pos);
    // Within a run the times below Limit form a prefix. Find the block first
    // among the sampled times, then the position within the block.
    const std::int64_t guess = std::int64_t{Pos} + std::max(Hint, 1) - 1;
    const std::int32_t kLo = (Pos + SampleStep - 1) / SampleStep;
    const std::int32_t kHi = runEnd / SampleStep;
    const std::int32_t k = LastTrue(kLo, kHi, static_cast<std::int32_t>(guess / SampleStep),
                                    [&](std::int32_t i) { return Samples[static_cast<std::size_t>(i)] < Limit; });
    const std::int32_t lo = k >= kLo ? k * SampleStep : Pos;
    const std::int32_t hi = k < kHi ? std::min(runEnd, (k + 1) * SampleStep - 1) : runEnd;
    // At most SampleStep positions: their times are read all at once, not
    // one after the other (the execution thread's each cost a trip to memory).
    std::int32_t below = 0;
    for (std::int32_t i = lo; i <= hi; ++i) below += Time(i) < Limit ? 1 : 0;
    return lo + below - 1;
}

std::int32_t FlatChain::Prefetch(std::int32_t Pos, double Limit, std::int32_t Hint) const {
    if (Pos < 0 || Pos >= Size()) return Pos;
    const std::int32_t kLo = Pos / SampleStep;
    const std::int32_t kHi = static_cast<std::int32_t>(Samples.size()) - 1;
    const std::int64_t guess = std::int64_t{Pos} + std::max(Hint, 1) - 1;
    const std::int32_t k = std::max(
        kLo, LastTrue(kLo, kHi, static_cast<std::int32_t>(std::min<std::int64_t>(guess / SampleStep, kHi)),
                      [&](std::int32_t i) { return Samples[static_cast<std::size_t>(i)] < Limit; }));
    const std::int32_t block = k * SampleStep;
    const auto at = static_cast<std::size_t>(block);
    __builtin_prefetch(Times.empty() ? static_cast<const void*>(&States[at]) : &Times[at]);
    return block;
}
