#pragma once

#include <functional>
#include <new>
#include <string>

class AtomicFile;
class Desktop;
class IniDocument;

// The messages about the program's own files, shown in boxes titled
// "Open File" by every reader and writer of them. Each text ends in five
// blanks.
namespace FileMessages {

inline constexpr const char* Title = "Open File";

// "Error Opening File <file>, <reason>": a file that cannot be opened or
// created.
std::string OpenError(const std::string& Filename, const std::string& Reason);
// "Error Reading File <file>, <reason>": a file that cannot be read or does
// not hold what it should.
std::string ReadError(const std::string& Filename, const std::string& Reason);
// "Error Writing File <file>, <reason>": a file whose new content could not
// be written whole; the old one stays.
std::string WriteError(const std::string& Filename, const std::string& Reason);
// The failure of a save through File: OpenError when its new content could
// not even be started, WriteError otherwise.
std::string SaveError(const std::string& Filename, const AtomicFile& File);
// Writes Ini whole in place of Filename; false, with the text of the box
// (SaveError) in Failure, when it could not.
bool SaveIni(const IniDocument& Ini, const std::string& Filename, std::string& Failure);
// Stored setup values that did not fit and were replaced.
std::string SetupWarning(const std::string& Filename, const std::string& Problems);

// Shows Text in the "Open File" box with the critical icon and OK.
void Show(Desktop& desktop, const std::string& Text);

// Runs Load and gives its result; when memory runs out on the way, the
// "Open File" box says so (ReadError with "Out Of Memory") and the result is
// false. Load replaces what it loads only at its end.
template <typename Loader>
bool LoadWithinMemory(Desktop& desktop, const std::string& Filename, Loader Load) {
    try {
        return Load();
    } catch (const std::bad_alloc&) {
        Show(desktop, ReadError(Filename, "Out Of Memory"));
        return false;
    }
}

// The road of every setup loader: reads the INI file Filename whole and
// hands it to Use, whose result it gives. An empty name or one that names
// nothing gives false and shows nothing; a file that cannot be read (or is
// not a regular file) gives false after the box (OpenError), and so does
// running out of memory (LoadWithinMemory). Use replaces what it loads only
// at its end, so a file refused leaves everything as it was.
bool LoadIni(Desktop& desktop, const std::string& Filename, const std::function<bool(const IniDocument&)>& Use);

}  // namespace FileMessages
