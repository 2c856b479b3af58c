#pragma once

#include "platform/IniSectionIndex.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An INI (private-profile) file held in memory.
//
// Sections open with a "[name]" line and hold "key=value" lines. Section and
// key names match without regard to case, and the first match counts. Every
// other line (free text, lines before the first section) is kept byte for
// byte. Writing an existing key replaces its value in place, a new key goes
// after the last key of its section, a new section is appended at the end.
//
// The file is Windows-1252 text with CR LF line ends (LF alone is read too);
// names and values cross this interface as UTF-8. Values read end at a NUL
// character, have a CR inside them read as a blank and are trimmed of blanks
// and tabs; CR, LF and NUL in names and values written become blanks.
//
// The document keeps the file's bytes as they are, and where each section
// begins in them: a file takes little more memory than its size. Lines are
// found when a section is read or changed; a change moves the bytes after it
// (a new section is appended), as writing the file does anyway.
class IniDocument {
public:
    IniDocument() = default;

    // Parses the bytes of a file.
    static IniDocument Parse(std::string_view fileBytes);

    // Reads a file. A file that does not exist reads as an empty document
    // and is no failure; false (with the reason in *error) when an existing
    // file cannot be read.
    bool ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

    // Writes the whole document through a temporary file that replaces the
    // target only when every write succeeded; *error gets the system's reason.
    bool WriteFile(const std::filesystem::path& path, std::string* error = nullptr) const;

    // The file's bytes: Windows-1252, every line ended by CR LF.
    std::string FileBytes() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);

    bool HasSection(std::string_view section) const;
    // Whether any section has exactly this name, case included.
    bool HasSectionNamedExactly(std::string_view section) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Both return whether anything was removed.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    // Parses the bytes of a file, which it keeps.
    static IniDocument ParseOwned(std::string fileBytes);

    // A line of m_Text: its text [Begin, TextEnd) without the line end, and
    // Next, where the line after it begins. Eq is where the "=" of a key is.
    struct Line {
        std::size_t Begin;
        std::size_t TextEnd;
        std::size_t Next;
        std::size_t Eq = std::string::npos;
    };
    Line LineAt(std::size_t pos) const;

    // A section is its bracket line and the lines up to the next section;
    // `position` counts sections from 0 in file order.
    std::size_t Begin(std::size_t position) const { return m_Sections[position]; }
    std::size_t End(std::size_t position) const;
    std::string_view Name(std::size_t position) const;
    // Calls f(line, name) with each key line of a section until f returns true.
    template <class F>
    void ForEachKey(std::size_t position, F f) const;
    // The first key line of the name in a section; nullopt for none.
    std::optional<Line> FindKey(std::size_t position, std::string_view rawKey) const;
    // The first section of the name; IniSectionIndex::None for none.
    std::size_t FindSection(std::string_view rawName) const;

    void AppendSection(std::string_view rawName, std::string_view lines);
    // Replaces the bytes [from, to) of a section, which end at or before its end, by text.
    void Replace(std::size_t position, std::size_t from, std::size_t to, std::string_view text);
    void IndexSections();  // anew, from the names
    void IndexSections(const std::deque<std::uint32_t>& hashes);  // the hash of each section's name

    std::string m_Text;  // the file's bytes, every line ended by LF
    // Where each section begins in m_Text; a deque, so that a list of millions
    // grows without being copied.
    std::deque<std::size_t> m_Sections;
    IniSectionIndex m_Index;
};
