#pragma once

#include "ui/main/CommandContext.h"

#include <string>

// File > Open and File > Save: the data file ("*.zvr") that holds the notes,
// the PerfID table and the trace together.

// Offers to save a changed default PerfID setup and changed notes first,
// asks for a data file and reads all of it; only a file read whole replaces the notes, the table
// and the trace, and then titles the window after it, shows the whole trace
// and clears the search. A file that cannot be read is reported and changes
// nothing.
void FileOpen(const CommandContext& Context);
// Asks for a file name and writes the data file there, replacing an old file
// only when all of the new one was written; titles the window after it. A
// failure is reported and changes nothing. True when the file was written.
bool FileSave(const CommandContext& Context);

// When the notes were changed since the last Open or Save: asks whether to
// save them, and on Yes runs Save. False when the command that asks is to
// stop: the user cancelled, or the save did not happen.
bool OfferToSaveNotes(const CommandContext& Context);

// The model read from and written to one data file; false after a failure
// that was reported.
bool LoadDataFile(const CommandContext& Context, const std::string& File);
bool SaveDataFile(const CommandContext& Context, const std::string& File);
