#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Sample traces of every kind the program imports, for its "data" folder:
// text listings (one line per state, blank and comma delimited; four lines
// per state), ZUL 4.2.1+ and PLD binary logs, the older MVK, PLD 3.3 and
// PLD 4.1 logs and a KRV file. All but the four-line listing carry the same
// generated trace, whose PerfIDs are those of TraceGenerator::FillTable; the
// four-line listing carries 8-bit values of PerfIDs of their own.
class cPerfIDData;

namespace SampleFiles {

// Fills Table with the PerfIDs of every sample, each in a colour that shows
// clearly on the black trace surface.
void FillSampleTable(cPerfIDData& Table);

// Writes the samples into Folder (created when missing) and returns the
// paths written. Throws std::runtime_error when a file cannot be written.
std::vector<std::filesystem::path> WriteAll(const std::filesystem::path& Folder);

// Writes "Sample.PerfIDSetup" into SetupFolder (the table of the samples) and "Sample.zvr" into DataFolder (notes, that table and the sample
// trace); returns the paths written. Throws std::runtime_error on failure.
std::vector<std::filesystem::path> WriteSetupAndDataFile(const std::filesystem::path& SetupFolder,
                                                         const std::filesystem::path& DataFolder);

// Writes the settings file Settings ("ZVR.ini") naming Setup as the default
// PerfID setup, unless Settings exists already: a user's settings are kept.
// False when it could not be written.
bool WriteSettings(const std::filesystem::path& Settings, const std::filesystem::path& Setup);

}  // namespace SampleFiles
