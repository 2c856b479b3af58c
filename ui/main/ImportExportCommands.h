#pragma once

#include "ui/main/CommandContext.h"

#include <span>
#include <string>

class cTextIF;

// The File menu's import commands: each offers to save changed notes first,
// asks for a file, remembers its path, asks whether to reload the last
// default PerfID setup whenever the table is not the default setup (also
// when there was none: the question then names no file and Yes loads
// nothing), hands the file to its importer, then titles the window after the
// file, shows the whole new trace and clears the search.
struct ImportCommand {
    const char* MenuItem;
    const char* DlgTitle;
    const char* Description;  // of the file kind in the dialog's filter
    const char* Pattern;
    const char* DefaultExt;
    void (cTextIF::*Import)(const std::string& Filename);
};

// The File menu's export commands: each asks for a file name and writes the
// trace there as a listing with its delimiter.
struct ExportCommand {
    const char* MenuItem;
    const char* Filter;
    int FilterIndex;
    const char* DefaultExt;
    const char* Delimiter;
};

// In menu order.
std::span<const ImportCommand> ImportCommands();
std::span<const ExportCommand> ExportCommands();

void RunImport(const CommandContext& Context, const ImportCommand& Command);
void RunExport(const CommandContext& Context, const ExportCommand& Command);
