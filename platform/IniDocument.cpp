#include "platform/IniDocument.h"

#include "platform/AtomicFile.h"
#include "platform/Blanks.h"
#include "platform/Cp1252.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using Blanks::Trim;

bool SameName(std::string_view a, std::string_view b) { return Cp1252::EqualNoCase(a, b); }

// A name or value as it goes into the file: Windows-1252, on one line.
std::string ToFile(std::string_view utf8) {
    std::string raw = Cp1252::FromUtf8(utf8);
    std::replace_if(raw.begin(), raw.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; },
                    ' ');
    return raw;
}

std::string NameToFile(std::string_view utf8) { return std::string(Trim(ToFile(utf8))); }

// "[name]" after optional blanks, up to the first "]": the name, trimmed;
// nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::size_t open = 0;
    while (open < line.size() && Blanks::IsBlank(line[open])) ++open;
    if (open == line.size() || line[open] != '[') return std::nullopt;
    const std::size_t close = line.find(']', open);
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(open + 1, close - open - 1));
}

// Reads a whole file; a missing file is no failure and leaves *exists false.
bool ReadAll(const std::filesystem::path& path, std::string& bytes, bool& exists, std::string* error) {
    RegularFile file(path);
    exists = !file.Missing();
    if (!exists) return true;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::uint64_t size = file.Size();
    const std::unique_ptr<std::FILE, Closer> f(file.TakeStream());
    bool ok = f != nullptr;
    if (ok) bytes.reserve(static_cast<std::size_t>(size) + 1);  // and the LF that ParseOwned may add
    char buffer[1 << 16];
    while (ok) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.append(buffer, n);  // may run out of memory: the file is closed all the same
        if (n < sizeof buffer) {
            ok = !std::ferror(f.get());
            break;
        }
    }
    if (!ok && error) *error = f ? std::strerror(errno) : file.Reason();
    return ok;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) { return ParseOwned(std::string(bytes)); }

IniDocument IniDocument::ParseOwned(std::string bytes) {
    IniDocument doc;
    doc.m_Text = std::move(bytes);
    if (!doc.m_Text.empty() && doc.m_Text.back() != '\n') doc.m_Text.push_back('\n');
    const std::string_view text = doc.m_Text;
    std::deque<std::uint32_t> hashes;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t next = text.find('\n', pos) + 1;
        if (const auto name = SectionName(text.substr(pos, next - 1 - pos))) {
            doc.m_Sections.push_back(pos);
            hashes.push_back(IniSectionIndex::Hash(*name));
        }
        pos = next;
    }
    doc.IndexSections(hashes);
    return doc;
}

bool IniDocument::ReadFile(const std::filesystem::path& path, std::string* error) {
    std::string bytes;
    bool exists = false;
    if (!ReadAll(path, bytes, exists, error)) return false;
    *this = ParseOwned(std::move(bytes));
    return true;
}

bool IniDocument::WriteFile(const std::filesystem::path& path, std::string* error) const {
    AtomicFile file(path);
    file.Write(FileBytes());
    if (file.Commit()) return true;
    if (error) *error = file.Reason();
    return false;
}

std::string IniDocument::FileBytes() const {
    std::string out;
    out.reserve(m_Text.size());
    for (std::size_t pos = 0; pos < m_Text.size();) {
        const Line line = LineAt(pos);
        out.append(m_Text, pos, line.TextEnd - pos).append("\r\n");
        pos = line.Next;
    }
    return out;
}

IniDocument::Line IniDocument::LineAt(std::size_t pos) const {
    const std::size_t lf = m_Text.find('\n', pos);  // every line has one
    const std::size_t end = lf > pos && m_Text[lf - 1] == '\r' ? lf - 1 : lf;
    return Line{pos, end, lf + 1};
}

std::size_t IniDocument::End(std::size_t position) const {
    return position + 1 < m_Sections.size() ? m_Sections[position + 1] : m_Text.size();
}

std::string_view IniDocument::Name(std::size_t position) const {
    const std::size_t begin = Begin(position);
    return *SectionName(std::string_view(m_Text).substr(begin, LineAt(begin).TextEnd - begin));
}

template <class F>
void IniDocument::ForEachKey(std::size_t position, F f) const {
    const std::string_view text(m_Text);
    const std::size_t end = End(position);
    for (std::size_t pos = LineAt(Begin(position)).Next; pos < end;) {
        Line line = LineAt(pos);
        pos = line.Next;
        const std::string_view lineText = text.substr(line.Begin, line.TextEnd - line.Begin);
        const std::size_t eq = lineText.find('=');
        if (eq == std::string_view::npos) continue;  // free text
        line.Eq = line.Begin + eq;
        if (f(line, Trim(lineText.substr(0, eq)))) return;
    }
}

std::optional<IniDocument::Line> IniDocument::FindKey(std::size_t position, std::string_view rawKey) const {
    std::optional<Line> found;
    ForEachKey(position, [&](const Line& line, std::string_view name) {
        if (name.size() == rawKey.size() && SameName(name, rawKey)) found = line;
        return found.has_value();
    });
    return found;
}

std::size_t IniDocument::FindSection(std::string_view rawName) const {
    return m_Index.Find(IniSectionIndex::Hash(rawName),
                        [&](std::size_t position) { return SameName(Name(position), rawName); });
}

void IniDocument::IndexSections() {
    std::deque<std::uint32_t> hashes(m_Sections.size());
    for (std::size_t position = 0; position < m_Sections.size(); ++position)
        hashes[position] = IniSectionIndex::Hash(Name(position));
    IndexSections(hashes);
}

void IniDocument::IndexSections(const std::deque<std::uint32_t>& hashes) {
    m_Index.Build(hashes, [this](std::size_t a, std::size_t b) { return SameName(Name(a), Name(b)); });
}

void IniDocument::AppendSection(std::string_view rawName, std::string_view lines) {
    m_Sections.push_back(m_Text.size());
    m_Text.append("[").append(rawName).append("]\r\n").append(lines);
    // The name as it will be read: up to the first "]".
    const std::size_t position = m_Sections.size() - 1;
    const std::string_view name = Name(position);
    if (!m_Index.Append(position, m_Sections.size(), IniSectionIndex::Hash(name),
                        [&](std::size_t other) { return SameName(Name(other), name); }))
        IndexSections();
}

void IniDocument::Replace(std::size_t position, std::size_t from, std::size_t to, std::string_view text) {
    m_Text.replace(from, to - from, text);
    for (std::size_t later = position + 1; later < m_Sections.size(); ++later)
        m_Sections[later] = m_Sections[later] - (to - from) + text.size();
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const std::size_t s = FindSection(NameToFile(section));
    if (s == IniSectionIndex::None) return std::nullopt;
    const std::optional<Line> line = FindKey(s, NameToFile(key));
    if (!line) return std::nullopt;
    // A value ends at a NUL character, as it does for the platform's reader,
    // and a CR inside it reads as the blank a write makes of it: what is read
    // is what a write of it keeps.
    const std::string_view raw = std::string_view(m_Text).substr(line->Eq + 1, line->TextEnd - line->Eq - 1);
    std::string value(raw.substr(0, raw.find('\0')));
    std::replace(value.begin(), value.end(), '\r', ' ');
    return Cp1252::ToUtf8(Trim(value));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string rawSection = NameToFile(section);
    const std::string rawKey = NameToFile(key);
    const std::string rawValue = ToFile(value);
    const std::string keyLine = rawKey + "=" + rawValue + "\r\n";
    const std::size_t s = FindSection(rawSection);
    if (s == IniSectionIndex::None) {
        AppendSection(rawSection, keyLine);
        return;
    }
    if (const std::optional<Line> line = FindKey(s, rawKey)) {
        Replace(s, line->Eq + 1, line->TextEnd, rawValue);
        return;
    }
    // A new key goes after the last key of its section, ahead of trailing free text.
    std::size_t at = LineAt(Begin(s)).Next;
    ForEachKey(s, [&](const Line& line, std::string_view) {
        at = line.Next;
        return false;
    });
    Replace(s, at, at, keyLine);
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(NameToFile(section)) != IniSectionIndex::None;
}

bool IniDocument::HasSectionNamedExactly(std::string_view section) const {
    // Such a section matches without regard to case too, so none comes before
    // the first section that does.
    const std::string rawName = NameToFile(section);
    std::size_t position = FindSection(rawName);
    if (position == IniSectionIndex::None) return false;
    for (; position < m_Sections.size(); ++position)
        if (Name(position) == rawName) return true;
    return false;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(m_Sections.size());
    for (std::size_t position = 0; position < m_Sections.size(); ++position)
        names.push_back(Cp1252::ToUtf8(Name(position)));
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const std::size_t s = FindSection(NameToFile(section));
    if (s != IniSectionIndex::None)
        ForEachKey(s, [&](const Line&, std::string_view name) {
            names.push_back(Cp1252::ToUtf8(name));
            return false;
        });
    return names;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const std::size_t s = FindSection(NameToFile(section));
    if (s == IniSectionIndex::None) return false;
    const std::optional<Line> line = FindKey(s, NameToFile(key));
    if (!line) return false;
    Replace(s, line->Begin, line->Next, "");
    return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
    const std::size_t s = FindSection(NameToFile(section));
    if (s == IniSectionIndex::None) return false;
    Replace(s, Begin(s), End(s), "");
    m_Sections.erase(m_Sections.begin() + static_cast<std::ptrdiff_t>(s));
    IndexSections();  // positions moved, and a later section of the name may now be the first
    return true;
}
