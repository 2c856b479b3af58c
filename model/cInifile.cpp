/*
 * Reads and writes an INI file through a parsed copy that is kept between calls and parsed again
 * only when the path or the file's stamp changes. Every change goes through Write, which gets the
 * copy, applies the change, writes the whole file and re-stamps the copy. Reads go through
 * Document only.
 */
#include "model/cInifile.h"

#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace {

// Example: {"A", "B"} gives "A\0B\0"; an empty list gives an empty string.
std::string JoinWithNul(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out.append(name).push_back('\0');
    return out;
}

}  // namespace

// A file that cannot be stat'ed has no stamp, and Document takes that as a missing file.
std::optional<cInifile::Stamp> cInifile::StampOfFile() const {
    struct stat st {};
    if (::stat(m_Path.c_str(), &st) != 0) return std::nullopt;
    return Stamp{static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

IniDocument* cInifile::Document(std::string* error) const {
    const std::optional<Stamp> stamp = StampOfFile();
    // A missing file matches a cached missing file (both stamps are empty), so the cached empty
    // document is reused.
    if (m_Document && m_DocumentPath == m_Path && m_DocumentStamp == stamp) return &*m_Document;
    // The cache is dropped before reading, so a failed read leaves none behind.
    m_Document.reset();
    IniDocument document;
    if (stamp && !document.ReadFile(m_Path, error)) return nullptr;
    m_Document = std::move(document);
    m_DocumentPath = m_Path;
    m_DocumentStamp = stamp;
    return &*m_Document;
}

template <typename Change>
void cInifile::Write(Change change) {
    m_LastReturnCode = 0;
    m_LastError.clear();
    if (m_Path.empty()) {
        m_LastError = "no file name";
        return;
    }
    IniDocument* document = Document(&m_LastError);
    if (!document) return;
    // A change that reports nothing changed, such as deleting a missing key, leaves the file
    // untouched and still counts as a success.
    if (change(*document)) {
        if (!document->WriteFile(m_Path, &m_LastError)) {
            m_Document.reset();  // holds a change the file does not
            return;
        }
        // Re-stamped after its own write, so the next read keeps this document instead of parsing
        // the file again.
        m_DocumentStamp = StampOfFile();
    }
    m_LastReturnCode = 1;
}

std::string cInifile::Value() const {
    if (const IniDocument* document = Document())
        if (auto value = document->Get(m_Section, m_Key)) return *value;
    return m_Default;
}

void cInifile::SetValue(const std::string& sValue) {
    std::string value = sValue;
    std::erase(value, '\0');
    Write([&](IniDocument& document) {
        document.Set(m_Section, m_Key, value);
        return true;
    });
}

void cInifile::DeleteKey() {
    Write([&](IniDocument& document) { return document.DeleteKey(m_Section, m_Key); });
}

void cInifile::DeleteSection() {
    Write([&](IniDocument& document) { return document.DeleteSection(m_Section); });
}

std::string cInifile::INISection() const {
    const IniDocument* document = Document();
    return document ? JoinWithNul(document->KeyNames(m_Section)) : std::string();
}

void cInifile::SetINISection(const std::string&) { DeleteSection(); }

std::string cInifile::Sections() const {
    const IniDocument* document = Document();
    return document ? JoinWithNul(document->SectionNames()) : std::string();
}

void cInifile::EnumerateCurrentSection(std::vector<std::string>& sKey, std::int32_t& iCount) const {
    const IniDocument* document = Document();
    sKey = document ? document->KeyNames(m_Section) : std::vector<std::string>();
    iCount = static_cast<std::int32_t>(sKey.size());
}

void cInifile::EnumerateAllSections(std::vector<std::string>& sSections, std::int32_t& iCount) const {
    const IniDocument* document = Document();
    sSections = document ? document->SectionNames() : std::vector<std::string>();
    // Empty section names are dropped here, so the count can be lower than the number of names
    // Sections returns.
    std::erase(sSections, std::string());
    iCount = static_cast<std::int32_t>(sSections.size());
}

std::int32_t cInifile::CLngDefault(const std::string& sString, std::int32_t lDefault) {
    const std::optional<double> value = NumberFormat::ParseDouble(sString);
    if (!value) return lDefault;
    // Rounds to nearest in the current mode, which is halves to even by default: "2.5" gives 2 and
    // "3.5" gives 4. The negated test also sends NaN to lDefault, since NaN fails both
    // comparisons.
    const double rounded = std::nearbyint(*value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        return lDefault;
    return static_cast<std::int32_t>(rounded);
}
