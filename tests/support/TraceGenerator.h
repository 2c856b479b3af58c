#pragma once

#include <cstdint>
#include <vector>

class cPerfIDData;
class cTimingData;

// Deterministic traces for tests and benchmarks: entries and exits of
// properly nested PerfIDs with idle gaps, sprinkled with a few faults
// (values matching no PerfID, duplicate entries, exits of the wrong PerfID).
// The same spec always gives the same trace.
struct TraceSpec {
    std::int32_t States = 1000;   // number of states
    std::int32_t PerfIDs = 8;     // PerfIDs of the table, 1 to 64
    std::uint64_t Seed = 1;
    std::int32_t MaxDepth = 6;    // deepest nesting of entries
    double FaultRate = 0.0005;    // share of states that are faults
    double RareShare = 0;         // share of states of the last PerfID (0: as common as the others)
    double BackwardsRate = 0;     // share of states whose time runs backwards
};

struct TraceState {
    std::int32_t data;
    double Time;  // absolute, microseconds
};

namespace TraceGenerator {

// Replaces the table by PerfIDs entries "PerfID 0", "PerfID 1" ...: entry ID
// 0x100 + p, exit ID with bit 31 set, CalcCpu for all but every fourth
// (p % 4 == 3), visible, auto-hide on.
void FillTable(cPerfIDData& table, std::int32_t PerfIDs);

// The states of a trace for a table made by FillTable with spec.PerfIDs.
std::vector<TraceState> Generate(const TraceSpec& spec);

// Clears the trace and adds the states with absolute times (no Refresh).
void AddTo(cTimingData& timing, const std::vector<TraceState>& states);

}  // namespace TraceGenerator
