#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Sample traces of every kind the program imports, for its "data" folder:
// text listings (one line per state, blank and comma delimited; four lines
// per state), ZUL 4.2.1+ and PLD binary logs, the older MVK, PLD 3.3 and
// PLD 4.1 logs and a KRV file. All but the four-line listing carry the same
// generated trace, whose PerfIDs are those of TraceGenerator::FillTable.
namespace SampleFiles {

// Writes the samples into Folder (created when missing) and returns the
// paths written. Throws std::runtime_error when a file cannot be written.
std::vector<std::filesystem::path> WriteAll(const std::filesystem::path& Folder);

}  // namespace SampleFiles
