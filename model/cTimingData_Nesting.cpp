// Who holds the processor after each execution-thread state, and was it idle
// before it: the nesting of entries and exits in trace order, on a stack of at
// most cStack::MaxStackDepth entries (an entry beyond is not pushed, so its
// exit is reported), followed in the chunks of the validation at once.
#include "model/cStack.h"
#include "model/cTimingData.h"
#include "model/cTimingData_Findings.h"
#include "platform/ParallelChunks.h"

#include <array>

// What a chunk leaves of the stack it starts with: how many of its entries
// stay, and the PerfIDs the chunk pushed that stay above them.
struct cTimingData::Leftover {
    std::int64_t Kept = 0;
    NestingStack Pushed;
};

cTimingData::Findings cTimingData::FollowNesting(std::uint8_t* Nesting, const std::vector<StackDepthMap>& Maps,
                                                 ParallelChunks& Workers) {
    const std::size_t chunks = Maps.size();
    std::vector<std::int64_t> depths(chunks, 0);
    for (std::size_t c = 1; c < chunks; ++c) depths[c] = Maps[c - 1](depths[c - 1]);
    std::vector<Leftover> leftovers(chunks);
    ForEachChunk(Workers, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        leftovers[chunk] = LeftoverOf(Nesting, begin, end, depths[chunk]);
    });
    std::vector<NestingStack> stacks(chunks);
    for (std::size_t c = 1; c < chunks; ++c) {
        const NestingStack& before = stacks[c - 1];
        stacks[c].assign(before.begin(), before.begin() + leftovers[c - 1].Kept);
        stacks[c].insert(stacks[c].end(), leftovers[c - 1].Pushed.begin(), leftovers[c - 1].Pushed.end());
    }
    std::vector<Findings> found(chunks);
    ForEachChunk(Workers, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        found[chunk] = NestChunk(Nesting, begin, end, stacks[chunk]);
    });

    Findings nesting;
    for (const Findings& chunk : found) nesting.Append(chunk);
    return nesting;
}

cTimingData::Leftover cTimingData::LeftoverOf(const std::uint8_t* Nesting, std::size_t Begin, std::size_t End,
                                              std::int64_t Depth) {
    Leftover left{Depth, {}};
    for (std::size_t at = Begin; at < End; ++at) {
        const std::uint8_t state = Nesting[at];
        if (state & NotOnThread) continue;
        if (state & NestRising) {
            if (left.Kept + static_cast<std::int64_t>(left.Pushed.size()) < cStack::MaxStackDepth)
                left.Pushed.push_back(state & ~NestRising);
        } else if (!left.Pushed.empty()) {
            left.Pushed.pop_back();
        } else if (left.Kept > 0) {
            --left.Kept;
        }
    }
    return left;
}

// Follows the chunk from the stack it starts with; each state's byte becomes
// its running PerfID and idle flag. Written without a branch per state, which
// the random order of entries and exits would make a guess.
cTimingData::Findings cTimingData::NestChunk(std::uint8_t* Nesting, std::size_t Begin, std::size_t End,
                                             const NestingStack& Stack) {
    // Each invalid falling edge is written ahead into the next free place and
    // kept by moving on past it; the places grow as they fill.
    constexpr auto room = static_cast<std::uint32_t>(cErrorLog::MaxErrorLogEntries);
    Findings nesting;
    nesting.Kept.resize(64);
    Finding* places = nesting.Kept.data();  // locals: the bytes written below may alias any field
    std::size_t size = nesting.Kept.size();
    std::uint32_t kept = 0;
    std::int64_t errors = 0;
    // open[1] to open[depth] are the PerfIDs on the stack; the place above
    // the top is written ahead of every push.
    std::array<std::uint8_t, cStack::MaxStackDepth + 2> open{};
    std::copy(Stack.begin(), Stack.end(), open.begin() + 1);
    auto depth = static_cast<std::int32_t>(Stack.size());
    for (std::size_t at = Begin; at < End; ++at) {
        // Flags as 0 or 1, joined with bitwise operators.
        const std::uint32_t state = Nesting[at];
        const std::uint32_t onThread = (state & NotOnThread) == 0;
        const std::uint32_t rising = onThread & ((state & NestRising) != 0);
        const std::uint32_t empty = depth == 0;
        const std::uint32_t pop = onThread & (rising ^ 1) & (empty ^ 1);
        const std::uint32_t p = state & ~std::uint32_t{NestRising | NotOnThread};
        const std::uint32_t mismatch = pop & (open[depth] != p);
        places[kept] = {static_cast<std::int32_t>(at), Finding::InvalidFallingEdge, open[depth]};
        kept += mismatch & (kept < room);
        if (kept + 1 == size) [[unlikely]] {
            nesting.Kept.resize(size *= 2);
            places = nesting.Kept.data();
        }
        errors += mismatch;
        open[depth + 1] = static_cast<std::uint8_t>(p);
        depth += static_cast<std::int32_t>(rising & (depth < cStack::MaxStackDepth)) - static_cast<std::int32_t>(pop);
        // The PerfID itself after an entry or on an empty stack, else the top.
        const std::uint32_t top = open[depth];
        const std::uint32_t own = rising | (depth == 0);
        const std::uint32_t running = top ^ ((top ^ p) & (0u - own));
        Nesting[at] = static_cast<std::uint8_t>(running | (empty * NestIdle));
    }
    nesting.Kept.resize(kept);
    nesting.Errors = errors;
    return nesting;
}
