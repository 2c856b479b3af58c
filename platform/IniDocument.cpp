/*
 * Holds an INI file as lines: a preamble of free text, then sections, each with its raw header and
 * its lines. Key lines remember where their name and "=" sit, so a value can be replaced in place,
 * and FileBytes writes every other byte back as read. Names are converted to Windows-1252 and
 * trimmed, then sections are found through m_Index, an open-addressing hash table of positions in
 * m_Sections. Parse builds that table, IndexLastSection keeps it in step after an append, and
 * DeleteSection rebuilds it. Keys are found by scanning their section.
 */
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

// FNV-1a of the folded name: names that match hash alike.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= Cp1252::FoldByte(static_cast<unsigned char>(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// A name or value as it goes into the file: Windows-1252, on one line.
std::string ToFile(std::string_view utf8) {
    // The conversion comes first, then the replacement, so no byte of the result can break a line
    // on write: "a\nb" becomes "a b".
    std::string raw = Cp1252::FromUtf8(utf8);
    std::replace_if(raw.begin(), raw.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; },
                    ' ');
    return raw;
}

// Names are trimmed here just as Parse trims names it reads, so " Main " looks up the same section
// as "Main".
std::string NameToFile(std::string_view utf8) { return std::string(Trim(ToFile(utf8))); }

// "[name]" after optional blanks: the name, trimmed; nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view s = Trim(line);
    if (s.empty() || s.front() != '[') return std::nullopt;
    const std::size_t close = s.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the ']' is ignored: "[ Main ] x" gives "Main". Since s starts with '[', close is
    // at least 1.
    return Trim(s.substr(1, close - 1));
}

// Calls f with every line of the bytes, without its line end (LF or CR LF).
template <typename F>
void ForEachLine(std::string_view bytes, F f) {
    // A last line without LF is still visited, and a final LF adds no empty line: "a\r\nb\n" gives
    // "a" and "b".
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
    }
}

// Reads a whole file; a missing file is no failure and leaves *exists false.
bool ReadAll(const std::filesystem::path& path, std::string& bytes, bool& exists, std::string* error) {
    RegularFile file(path);
    exists = !file.Missing();
    if (!exists) return true;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The size is taken before the stream and serves only as a hint for reserving. The loop reads
    // until a short read, then ferror tells the end of the file from an error.
    const std::uint64_t size = file.Size();
    const std::unique_ptr<std::FILE, Closer> f(file.TakeStream());
    bool ok = f != nullptr;
    if (ok && size > 0) bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    while (ok) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.append(buffer, n);  // may run out of memory: the file is closed all the same
        if (n < sizeof buffer) {
            ok = !std::ferror(f.get());
            break;
        }
    }
    // When no stream could be opened, errno may not describe the failure, so the reason comes from
    // file.
    if (!ok && error) *error = f ? std::strerror(errno) : file.Reason();
    return ok;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument doc;
    std::size_t sections = 0;
    ForEachLine(bytes, [&](std::string_view line) { sections += SectionName(line).has_value(); });
    doc.m_Sections.reserve(sections);  // a file of many sections takes no more than they need
    // Lines go to the preamble until the first header appears.
    std::vector<Line>* lines = &doc.m_Preamble;
    ForEachLine(bytes, [&](std::string_view line) {
        if (const auto name = SectionName(line)) {
            // The offset of the trimmed name within the raw line lets Name() slice Header later.
            const auto start = static_cast<std::size_t>(name->data() - line.data());
            doc.m_Sections.push_back(Section{std::string(line), start, name->size(), {}});
            lines = &doc.m_Sections.back().Lines;
            return;
        }
        const std::size_t eq = line.find('=');
        // A "key=value" line before the first section is kept as free text in the preamble and is
        // never a key.
        if (eq == std::string_view::npos || doc.m_Sections.empty()) {
            AppendFree(*lines, line);
            return;
        }
        const std::string_view name = Trim(line.substr(0, eq));
        // For "  Width = 5", the name runs from 2 to 7 and Eq is 8. For "=x", the name is empty
        // and starts and ends at Eq.
        const std::size_t start = name.empty() ? eq : static_cast<std::size_t>(name.data() - line.data());
        lines->push_back(Line{std::string(line), start, start + name.size(), eq});
    });
    doc.IndexSections();
    return doc;
}

void IniDocument::AppendFree(std::vector<Line>& lines, std::string_view text) {
    // Consecutive free lines join into one Line, and FileBytes writes them back as separate lines.
    if (!lines.empty() && !lines.back().IsKey()) {
        lines.back().Text.append("\r\n").append(text);
        return;
    }
    lines.push_back(Line{std::string(text), 0, 0, std::string::npos});
}

bool IniDocument::ReadFile(const std::filesystem::path& path, std::string* error) {
    std::string bytes;
    bool exists = false;
    if (!ReadAll(path, bytes, exists, error)) return false;
    *this = exists ? Parse(bytes) : IniDocument();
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
    auto put = [&out](const std::string& text) { out.append(text).append("\r\n"); };
    for (const Line& line : m_Preamble) put(line.Text);
    for (const Section& section : m_Sections) {
        put(section.Header);
        for (const Line& line : section.Lines) put(line.Text);
    }
    return out;
}

void IniDocument::IndexSections() {
    // The size is the smallest power of two, from 8, that reaches 1.5 times the section count: 12
    // sections give 32. A power of two lets FindSlot wrap with a mask.
    std::size_t size = 8;
    while (2 * size < 3 * m_Sections.size()) size *= 2;
    m_Index.assign(size, IndexSlot{});
    for (std::size_t position = 0; position < m_Sections.size(); ++position) Index(position);
}

void IniDocument::Index(std::size_t position) {
    const std::uint64_t hash = NameHash(m_Sections[position].Name());
    IndexSlot& slot = m_Index[FindSlot(m_Sections[position].Name(), hash)];
    // A later section with the same name finds the first one's slot. It can never be looked up,
    // but FileBytes still writes it.
    if (slot.Position != 0) return;  // the first section of that name stays
    slot.Position = static_cast<std::uint32_t>(position + 1);
    slot.Hash = static_cast<std::uint32_t>(hash);
}

void IniDocument::IndexLastSection() {
    // The table is rebuilt once it would be more than two thirds full. A default-constructed
    // document has an empty index, so its first new section rebuilds it.
    if (2 * m_Index.size() < 3 * m_Sections.size())
        IndexSections();
    else
        Index(m_Sections.size() - 1);
}

std::size_t IniDocument::FindSlot(std::string_view rawName, std::uint64_t hash) const {
    // m_Index must not be empty. Linear probing always stops, because the table is never full.
    // Comparing the stored hash bits first skips most name comparisons.
    const std::size_t mask = m_Index.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const IndexSlot& slot = m_Index[at];
        if (slot.Position == 0) return at;
        if (slot.Hash == static_cast<std::uint32_t>(hash) && SameName(m_Sections[slot.Position - 1].Name(), rawName))
            return at;
    }
}

const IniDocument::Section* IniDocument::FindSection(std::string_view rawName) const {
    // A document never parsed or added to has no index.
    if (m_Index.empty()) return nullptr;
    const std::uint32_t position = m_Index[FindSlot(rawName, NameHash(rawName))].Position;
    return position == 0 ? nullptr : &m_Sections[position - 1];
}

IniDocument::Section* IniDocument::FindSection(std::string_view rawName) {
    return const_cast<Section*>(std::as_const(*this).FindSection(rawName));
}

const IniDocument::Line* IniDocument::FindKey(const Section& section, std::string_view rawKey) {
    for (const Line& line : section.Lines)
        if (line.IsKey() && SameName(line.Name(), rawKey)) return &line;
    return nullptr;
}

IniDocument::Line* IniDocument::FindKey(Section& section, std::string_view rawKey) {
    return const_cast<Line*>(FindKey(std::as_const(section), rawKey));
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(NameToFile(section));
    if (!s) return std::nullopt;
    // The first key of that name wins, and free-text lines are skipped.
    const Line* line = FindKey(*s, NameToFile(key));
    if (!line) return std::nullopt;
    // A value ends at a NUL character, as it does for the platform's reader,
    // and a CR inside it reads as the blank a write makes of it: what is read
    // is what a write of it keeps.
    std::string_view raw = std::string_view(line->Text).substr(line->Eq + 1);
    // For example, " 5\0x" after the "=" reads as "5".
    std::string value(raw.substr(0, raw.find('\0')));
    std::replace(value.begin(), value.end(), '\r', ' ');
    return Cp1252::ToUtf8(Trim(value));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string rawSection = NameToFile(section);
    const std::string rawKey = NameToFile(key);
    const std::string rawValue = ToFile(value);
    Section* s = FindSection(rawSection);
    if (!s) {
        // The name starts at 1 because the header is "[" + name + "]".
        m_Sections.push_back(Section{"[" + rawSection + "]", 1, rawSection.size(), {}});
        IndexLastSection();
        s = &m_Sections.back();
    }
    if (Line* line = FindKey(*s, rawKey)) {
        // Only the text after "=" is replaced, so "Width = 5" set to 7 becomes "Width =7".
        line->Text.replace(line->Eq + 1, std::string::npos, rawValue);
        return;
    }
    // A new key goes after the last key of its section, ahead of trailing free text.
    auto lastKey = std::find_if(s->Lines.rbegin(), s->Lines.rend(), [](const Line& l) { return l.IsKey(); });
    // With lines A, free text, B and more free text, the key goes right after B. In a section
    // without keys, it goes first, ahead of all its free text.
    const auto at = lastKey == s->Lines.rend() ? s->Lines.begin() : lastKey.base();
    s->Lines.insert(at, Line{rawKey + "=" + rawValue, 0, rawKey.size(), rawKey.size()});
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(NameToFile(section)) != nullptr;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(m_Sections.size());
    // Every section is listed in file order, including sections whose name repeats.
    for (const Section& section : m_Sections) names.push_back(Cp1252::ToUtf8(section.Name()));
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = FindSection(NameToFile(section)))
        for (const Line& line : s->Lines)
            if (line.IsKey()) names.push_back(Cp1252::ToUtf8(line.Name()));
    return names;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = FindSection(NameToFile(section));
    if (!s) return false;
    const Line* line = FindKey(*s, NameToFile(key));
    if (!line) return false;
    // The distance from the start of the vector gives the index to erase.
    s->Lines.erase(s->Lines.begin() + (line - s->Lines.data()));
    return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
    const Section* s = FindSection(NameToFile(section));
    if (!s) return false;
    // Erasing invalidates every Section pointer and every index slot, which is why the rebuild
    // follows.
    m_Sections.erase(m_Sections.begin() + (s - m_Sections.data()));
    IndexSections();  // positions moved, and a later section of the name may now be the first
    return true;
}
