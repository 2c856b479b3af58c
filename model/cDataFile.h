#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class cNotes;
class cPerfIDData;
class cTimingData;
class Desktop;

// A data file ("*.zvr") holds one piece of work, in this order: the section
// "Quevra" with its "Version", the notes block ("[Notes]", the length of the
// text, the text), the PerfID sections of a setup file and the data block
// ("[Data]", the number of states, then per state its value and its time).
// The blocks are plain lines; numbers are number fields (" 18 ", "-5 ").
//
// The file is read in that order: the notes are taken by their length, so
// no notes text is ever read as a section or a marker, and the first "[Data]"
// line after the notes starts the states.
class cDataFile {
public:
    // Writes the notes, the table and the trace into Filename through a
    // temporary file that replaces it only when everything was written.
    // Afterwards the notes and the trace are not dirty and the table is not
    // the default setup. A failure is shown in an "Open File" box, changes
    // nothing and returns false.
    static bool Save(const std::string& Filename, cNotes& Notes, cPerfIDData& PerfIDData,
                     cTimingData& TimingData);

    // Reads the whole file into new objects and validates the new trace
    // against the new table (which may show the validation's summary box);
    // TimingData's Readers are told of the new trace before that box, as of
    // a validation of TimingData itself.
    // Only when all of the file was read are Notes, PerfIDData and TimingData
    // replaced: the table is then neither the default setup nor dirty, its
    // SetupFilename stays, and TimingData is bound to PerfIDData. Otherwise an
    // "Open File" box tells why, nothing changes and the result is false:
    // also for a file none of whose lines is a marker ("[Quevra]", "[Notes]",
    // "[PerfID Table]", "[Data]"), which is no data file, and when memory
    // runs out. Stored values the table cannot hold are replaced by defaults
    // and named in one warning.
    static bool Load(const std::string& Filename, cNotes& Notes, cPerfIDData& PerfIDData,
                     cTimingData& TimingData);

    // The blocks one at a time, for SaveData and LoadData of the notes and
    // the trace: each appends its block to the file, or reads the file in
    // order and takes its block, with the same messages (and LoadData tells
    // TimingData's Readers as Load does).
    static bool AppendNotes(const std::string& Filename, cNotes& Notes);
    static bool LoadNotes(const std::string& Filename, cNotes& Notes);
    static bool AppendData(const std::string& Filename, cTimingData& TimingData);
    static bool LoadData(const std::string& Filename, cTimingData& TimingData);
};
