#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Builds text listings for tests, benchmarks and sample files.
namespace ListingWriter {

struct State {
    std::int32_t Value = 0;
    double DeltaUs = 0;  // time since the previous state
};

// One line per state: count, hexadecimal value, time since the previous
// state in microseconds. Delimiter " " or ","; in the comma form the time
// and its unit share the last column.
std::string OneLinePerState(const std::vector<State>& States, const std::string& Delimiter,
                            const std::string& LineEnd = "\r\n");

// Four lines per state (8-bit values): count, two data bits, sync flag (1 on
// a state's first line), time since the previous line in microseconds.
// Each state's lines are LineStepUs apart; States[i].DeltaUs is the time
// from the previous state's last line to this state's sync line.
std::string FourLinesPerState(const std::vector<State>& States, const std::string& Delimiter, double LineStepUs,
                              const std::string& LineEnd = "\r\n");

// Count states alternating between entry and exit markers of four PerfIDs
// (entry 0x1001.., exit 0x80001001..), StepUs apart.
std::vector<State> SampleStates(std::int32_t Count, double StepUs);

bool WriteFile(const std::filesystem::path& Path, const std::string& Text);

}  // namespace ListingWriter
