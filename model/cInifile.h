#pragma once

#include "platform/IniDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FormWindow;

// Access to one INI file: set Path and Section, then per item Key (and
// Default for a read) and read or write Value. A missing file, section or key
// reads as Default; a write that fails leaves LastReturnCode at 0, with the
// reason in LastError. Setting Path, Section, Key or Default does not touch
// the file.
//
// The file is parsed once and kept while it stays unchanged on disk, so
// reading many keys does not read the file again; every write rewrites the
// whole file through a temporary file, so a failed write leaves it as it was.
class cInifile {
public:
    // Result of the last write or delete: nonzero on success.
    std::int32_t LastReturnCode() const { return m_LastReturnCode; }
    bool Success() const { return m_LastReturnCode != 0; }
    // Why the last write or delete failed; empty after a success.
    const std::string& LastError() const { return m_LastError; }

    const std::string& Default() const { return m_Default; }
    void SetDefault(const std::string& sDefault) { m_Default = sDefault; }
    const std::string& Path() const { return m_Path; }
    void SetPath(const std::string& sPath) { m_Path = sPath; }
    const std::string& Key() const { return m_Key; }
    void SetKey(const std::string& sKey) { m_Key = sKey; }
    const std::string& Section() const { return m_Section; }
    void SetSection(const std::string& sSection) { m_Section = sSection; }

    // The value of Key in Section, trimmed of blanks; Default when the file,
    // the section or the key is missing or the file cannot be read.
    std::string Value() const;
    // Writes Key=sValue in Section (NUL characters removed), creating the
    // file, the section or the key as needed.
    void SetValue(const std::string& sValue);

    void DeleteKey();
    void DeleteSection();

    // The key names of Section, each followed by a NUL character.
    std::string INISection() const;
    // Removes Section with all its keys (the text is not used).
    void SetINISection(const std::string& sSection);

    // The section names of the file in file order, each followed by a NUL
    // character; empty when the file is missing or has no section.
    std::string Sections() const;

    // The key names of Section, and the section names of the file, as lists.
    void EnumerateCurrentSection(std::vector<std::string>& sKey, std::int32_t& iCount) const;
    void EnumerateAllSections(std::vector<std::string>& sSections, std::int32_t& iCount) const;

    // Stores the window's placement in Section: "Maximised" ("1" or "0")
    // and, unless it is maximised, "Left", "Top", "Width" and "Height" in
    // twips. A minimised window stores nothing. Key is kept; a failed write
    // leaves LastReturnCode at 0.
    void SaveFormPosition(FormWindow& frmThis);
    // Restores a placement stored by SaveFormPosition: missing keys keep the
    // window's current values, the size is raised to the minimum, and the
    // window is kept 4 pixels inside the screen, narrowed where it does not
    // fit; it is moved only when it then still has the minimum size, and
    // maximised when "Maximised" is a nonzero number. Key and Default are
    // kept; a window that cannot be moved leaves LastReturnCode at 0.
    void LoadFormPosition(FormWindow& frmThis, std::int32_t lMinWidth, std::int32_t lMinHeight);

    // The text as a 32-bit integer (blanks around it allowed, a fraction
    // rounded halves to even), or lDefault when it does not convert.
    static std::int32_t CLngDefault(const std::string& sString, std::int32_t lDefault);

private:
    // Identity of the file on disk: every write replaces it by a new file.
    struct Stamp {
        std::uint64_t Inode = 0;
        std::int64_t Size = 0;
        std::int64_t Seconds = 0;
        std::int64_t Nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    // The parsed file, read again only when the file changed on disk; null
    // (with the reason in *error) when an existing file cannot be read.
    IniDocument* Document(std::string* error = nullptr) const;
    // Applies a change to the file; the change returns whether anything changed.
    template <typename Change>
    void Write(Change change);
    std::optional<Stamp> StampOfFile() const;

    std::string m_Path;
    std::string m_Key;
    std::string m_Section;
    std::string m_Default;
    std::int32_t m_LastReturnCode = 0;
    std::string m_LastError;

    mutable std::optional<IniDocument> m_Document;
    mutable std::string m_DocumentPath;
    mutable std::optional<Stamp> m_DocumentStamp;  // none: the file did not exist
};
