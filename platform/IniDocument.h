#pragma once

#include <cstdint>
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
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Both return whether anything was removed.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    // One line of a section, or a run of free-text lines (joined by CR LF).
    struct Line {
        std::string Text;       // raw bytes without the line end
        std::size_t NameStart;  // key lines: the trimmed name and the "="
        std::size_t NameEnd;
        std::size_t Eq;         // npos for free text
        bool IsKey() const { return Eq != std::string::npos; }
        std::string_view Name() const {
            return std::string_view(Text).substr(NameStart, NameEnd - NameStart);
        }
    };
    struct Section {
        std::string Header;     // the raw bracket line
        std::size_t NameStart;  // where in it the name is: raw bytes, trimmed
        std::size_t NameSize;
        std::vector<Line> Lines;
        std::string_view Name() const { return std::string_view(Header).substr(NameStart, NameSize); }
    };

    const Section* FindSection(std::string_view rawName) const;
    Section* FindSection(std::string_view rawName);
    static Line* FindKey(Section& section, std::string_view rawKey);
    static const Line* FindKey(const Section& section, std::string_view rawKey);
    static void AppendFree(std::vector<Line>& lines, std::string_view text);

    // The index of the sections: the first of each name, found by the hash
    // of its folded name, so that a lookup does not depend on how many
    // sections there are. Open addressing, at most two thirds full.
    struct IndexSlot {
        std::uint32_t Position = 0;  // in m_Sections + 1; 0 for a free slot
        std::uint32_t Hash = 0;      // the low bits of the name's hash
    };
    void IndexSections();                 // anew, over every section
    void IndexLastSection();              // after one was appended
    void Index(std::size_t position);     // unless a section of its name comes first
    // Where rawName is in m_Index, or the free slot where it would go.
    std::size_t FindSlot(std::string_view rawName, std::uint64_t hash) const;

    std::vector<Line> m_Preamble;  // free text before the first section
    std::vector<Section> m_Sections;
    std::vector<IndexSlot> m_Index;
};
