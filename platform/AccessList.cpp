/*
 * Parses and builds the bytes of a POSIX access list (a 4-byte little-endian version, then 8-byte
 * entries of tag, permissions and id), converts between it and plain mode bits, and rewrites it in
 * place when a file's group or owner changes or a new file is made. The public methods are built
 * on linear scans of m_Entries through Has, Bits and Set. Bits reads only the low three bits. Set
 * changes only entries already present, so a method that needs a mask the list lacks adds one
 * first.
 */
#include "platform/AccessList.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr std::uint32_t Version = 2;
constexpr std::size_t Header = 4;
constexpr std::size_t EntrySize = 8;
constexpr std::uint32_t NoId = 0xFFFFFFFF;  // of the entries that name no one

// The little-endian number of Size bytes at At.
std::uint32_t Number(const std::vector<char>& Bytes, std::size_t At, int Size) {
    std::uint32_t value = 0;
    // Reads from the last byte down, so bytes 02 00 00 00 give 2.
    for (int i = Size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(Bytes[At + i]);
    return value;
}

}  // namespace

std::optional<AccessList> AccessList::Parse(const std::vector<char>& Bytes) {
    // Only version 2 followed by whole entries is accepted; the 4 header bytes alone give a list
    // with no entries.
    if (Bytes.size() < Header || (Bytes.size() - Header) % EntrySize != 0 || Number(Bytes, 0, 4) != Version)
        return std::nullopt;
    AccessList list;
    for (std::size_t at = Header; at < Bytes.size(); at += EntrySize)
        list.m_Entries.push_back({static_cast<std::uint16_t>(Number(Bytes, at, 2)),
                                  static_cast<std::uint16_t>(Number(Bytes, at + 2, 2)), Number(Bytes, at + 4, 4)});
    return list;
}

AccessList AccessList::FromMode(mode_t Mode) {
    AccessList list;
    // Mode 0754 gives Owner 7, Group 5 and Others 4, none of them naming an id.
    list.m_Entries = {{Owner, static_cast<std::uint16_t>(Mode >> 6 & 7), NoId},
                      {Group, static_cast<std::uint16_t>(Mode >> 3 & 7), NoId},
                      {Others, static_cast<std::uint16_t>(Mode & 7), NoId}};
    return list;
}

std::vector<char> AccessList::Bytes() const {
    std::vector<char> bytes;
    const auto add = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    add(Version, 4);
    for (const Entry& e : m_Entries) {
        add(e.Tag, 2);
        add(e.Permissions, 2);
        add(e.Id, 4);
    }
    return bytes;
}

mode_t AccessList::Mode() const {
    // Owner 7, Group 6, Mask 5 and Others 4 give 0754; without the mask the result is 0764.
    return Bits(Owner) << 6 | (Has(Mask) ? Bits(Mask) : Bits(Group)) << 3 | Bits(Others);
}

mode_t AccessList::ModeAlone() const {
    // With the same entries the group shows 6 & 5 = 4, giving 0744.
    return Bits(Owner) << 6 | (Bits(Group) & (Has(Mask) ? Bits(Mask) : 7)) << 3 | Bits(Others);
}

void AccessList::CutGroup() {
    // Group 6, Others 4 and no named group leave the group at 4; a mask of 7 over a named user
    // with 5 then becomes 5 | 4 = 5.
    std::uint16_t group = Bits(Others);
    for (const Entry& e : m_Entries)
        if (e.Tag == NamedGroup) group &= e.Permissions;
    Set(Group, Bits(Group) & group);
    std::uint16_t needed = 0;
    for (const Entry& e : m_Entries)
        if (e.Tag == User || e.Tag == Group || e.Tag == NamedGroup) needed |= e.Permissions;
    if (Has(Mask)) Set(Mask, Bits(Mask) & needed);
}

void AccessList::PassOwnership(uid_t Former, uid_t New, mode_t NewBits) {
    const std::uint16_t mask = Has(Mask) ? Bits(Mask) : 7;
    const std::uint16_t former = Bits(Owner);
    // Entries naming either user are dropped, so each user is left with at most one entry after
    // the push below.
    std::erase_if(m_Entries, [&](const Entry& e) { return e.Tag == User && (e.Id == Former || e.Id == New); });
    for (Entry& e : m_Entries)
        if (UnderMask(e.Tag)) e.Permissions &= mask;
    Set(Owner, NewBits);
    m_Entries.push_back({User, former, Former});
    // Set changes only entries that are present, so a mask is added before its bits are computed.
    if (!Has(Mask)) m_Entries.push_back({Mask, 0, NoId});
    std::uint16_t needed = 0;
    for (const Entry& e : m_Entries)
        if (UnderMask(e.Tag)) needed |= e.Permissions;
    Set(Mask, needed);
    // In the order the system keeps: by tag, then by the id named.
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b) { return std::tie(a.Tag, a.Id) < std::tie(b.Tag, b.Id); });
}

std::optional<mode_t> AccessList::PlainMode(uid_t Named, std::optional<bool> InGroup) const {
    std::optional<std::uint16_t> named;
    for (const Entry& e : m_Entries) {
        // A named group, or a named user other than Named, cannot be expressed in mode bits.
        if (e.Tag == NamedGroup || (e.Tag == User && e.Id != Named)) return std::nullopt;
        if (e.Tag == User) named = e.Permissions & 7;
    }
    const std::uint16_t group = Bits(Group) & (Has(Mask) ? Bits(Mask) : 7);
    const bool mayBeIn = !InGroup || *InGroup;
    const bool mayBeOut = !InGroup || !*InGroup;
    // With InGroup unset, Named's bits must equal both the masked group's bits and others' bits;
    // with true, only the group's; with false, only others'.
    if (named && ((mayBeIn && group != *named) || (mayBeOut && Bits(Others) != *named))) return std::nullopt;
    return Bits(Owner) << 6 | group << 3 | Bits(Others);
}

void AccessList::CreateWith(mode_t Mode) {
    // With a mask, the group's own entry is left as it was.
    const Tag group = Has(Mask) ? Mask : Group;
    Set(Owner, Bits(Owner) & (Mode >> 6));
    Set(group, Bits(group) & (Mode >> 3));
    Set(Others, Bits(Others) & Mode);
}

AccessList AccessList::Shut() const {
    AccessList shut = *this;
    shut.Set(Has(Mask) ? Mask : Group, 0);
    shut.Set(Others, 0);
    return shut;
}

bool AccessList::Has(Tag T) const {
    for (const Entry& e : m_Entries)
        if (e.Tag == T) return true;
    return false;
}

std::uint16_t AccessList::Bits(Tag T) const {
    for (const Entry& e : m_Entries)
        if (e.Tag == T) return e.Permissions & 7;
    return 0;
}

void AccessList::Set(Tag T, mode_t Permissions) {
    for (Entry& e : m_Entries)
        if (e.Tag == T) e.Permissions = static_cast<std::uint16_t>(Permissions & 7);
}
