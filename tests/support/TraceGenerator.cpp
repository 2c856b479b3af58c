/*
 * Builds reproducible traces for a PerfID table. FillTable gives PerfID p the entry ID 0x100 + p
 * and marks exits with bit 31. Generate draws timed entry and exit values for the same IDs from a
 * SplitMix64 stream seeded by the spec. It keeps a stack of open PerfIDs so that each exit closes
 * the innermost entry, apart from injected faults. AddTo then loads its result into the timing
 * data.
 */
#include "TraceGenerator.h"

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <algorithm>
#include <string>

namespace {

// SplitMix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_State(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    // Uses modulo, so n must be positive; Generate never passes less than 1.
    std::int32_t Below(std::int32_t n) { return static_cast<std::int32_t>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_State;
};

std::int32_t EntryOf(std::int32_t p) { return 0x100 + p; }
// p = 2 gives entry 0x102 and exit 0x80000102.
std::int32_t ExitOf(std::int32_t p) { return static_cast<std::int32_t>(0x80000100u + static_cast<std::uint32_t>(p)); }

}  // namespace

namespace TraceGenerator {

void FillTable(cPerfIDData& table, std::int32_t PerfIDs) {
    table.Reset();
    table.SetAutoHide(true);
    table.SetAutoSetBitForExit(true);
    table.SetBitToSetForExit(31);
    for (std::int32_t p = 0; p < PerfIDs; ++p) {
        table.Add(p);
        table.SetName(p, "PerfID " + std::to_string(p));
        table.SetEntryID(p, EntryOf(p));
        table.SetCalcCpu(p, p % 4 != 3);
        table.SetColor(p, static_cast<std::int32_t>((p * 0x3F1Du + 0x40) & 0xFFFFFF));
    }
}

std::vector<TraceState> Generate(const TraceSpec& spec) {
    Random random(spec.Seed);
    // With RareShare set and two or more PerfIDs, the last one is left out of ordinary draws;
    // common stays at least 1, so Below(common) is always valid.
    const std::int32_t perfIDs = std::max(1, spec.PerfIDs);
    const bool rare = spec.RareShare > 0 && perfIDs > 1;
    const std::int32_t common = rare ? perfIDs - 1 : perfIDs;
    std::vector<TraceState> states;
    states.reserve(static_cast<std::size_t>(std::max(0, spec.States)));
    std::vector<std::int32_t> stack;
    double time = 0;
    const auto onStack = [&](std::int32_t p) {
        return std::find(stack.begin(), stack.end(), p) != stack.end();
    };
    // Each pass adds one state, and open entries are not closed at the end, so the trace can stop
    // at any depth.
    while (static_cast<std::int32_t>(states.size()) < spec.States) {
        // Mostly short steps in quarter microseconds, now and then an idle gap.
        time += random.Uniform() < 0.02 ? 1000.0 + random.Below(9000)
                                        : 0.25 * (1 + random.Below(80));
        // Subtracts 0.25 to 100 µs, often more than the forward step just added, so times can
        // decrease.
        if (spec.BackwardsRate > 0 && random.Uniform() < spec.BackwardsRate)
            time -= 0.25 * (1 + random.Below(400));
        std::int32_t value;
        // Fault values bypass the stack: a repeated entry is not pushed and a stray exit pops
        // nothing.
        if (random.Uniform() < spec.FaultRate) {
            switch (random.Below(3)) {
            case 0: value = 0x7F000000 | random.Below(0x10000); break;        // no PerfID
            case 1: value = EntryOf(stack.empty() ? random.Below(common) : stack.back()); break;
            default: value = ExitOf(random.Below(common)); break;              // maybe the wrong one
            }
        } else if (!stack.empty() &&
                   (static_cast<std::int32_t>(stack.size()) >= spec.MaxDepth || random.Uniform() < 0.5)) {
            value = ExitOf(stack.back());
            stack.pop_back();
        } else {
            std::int32_t p = rare && random.Uniform() < spec.RareShare ? perfIDs - 1 : random.Below(common);
            // Up to four redraws look for a PerfID not yet open; if the last draw is still open,
            // the top entry is exited instead, so no PerfID is open twice.
            for (int tries = 0; onStack(p) && tries < 4; ++tries) p = random.Below(common);
            if (onStack(p)) {
                value = ExitOf(stack.back());
                stack.pop_back();
            } else {
                value = EntryOf(p);
                stack.push_back(p);
            }
        }
        states.push_back({value, time});
    }
    return states;
}

void AddTo(cTimingData& timing, const std::vector<TraceState>& states) {
    timing.Clear();
    timing.Reserve(static_cast<std::int32_t>(states.size()));
    for (const TraceState& state : states) timing.Add(state.data, state.Time, 0);
}

}  // namespace TraceGenerator
