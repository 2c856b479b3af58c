#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

// An access control list as the system keeps it in the extended attribute
// "system.posix_acl_access": a version (2), then entries of a tag,
// permissions (read 4, write 2, execute 1) and the id of a named user or
// group, in the order the system requires.
class AccessList {
public:
    enum Tag : std::uint16_t { Owner = 1, User = 2, Group = 4, NamedGroup = 8, Mask = 0x10, Others = 0x20 };

    // The list in Bytes; nullopt for bytes of another form.
    static std::optional<AccessList> Parse(const std::vector<char>& Bytes);
    // The list a file without one has: its owner's, group's and others' bits.
    static AccessList FromMode(mode_t Mode);
    std::vector<char> Bytes() const;

    // The permission bits it stands for, as the system shows them: with a
    // mask, the group's bits are the mask.
    mode_t Mode() const;

    // The bits that grant no one more where the list itself cannot be kept:
    // the group gets what its entry gave it through the mask.
    mode_t ModeAlone() const;

    // For a file whose group is no longer the old file's: the group's entry
    // gets no more than others have, nor than any named group has (one of
    // its members who is in the file's new group had that and not what
    // others have). The mask is then what the entries it limits still need,
    // never more than it was, so that no named entry gains by it.
    void CutGroup();

    // For a file whose owner is no longer the old file's (only the
    // superuser may give a file away): the new owner's entry is the access
    // he had, NewBits; the former owner gets an entry of his name with the
    // bits his owner's entry gave him. Every entry the mask limits keeps
    // only what it let through, and the mask is then what those entries
    // need, so that no one gains by its widening for the former owner.
    void PassOwnership(uid_t Former, uid_t New, mode_t NewBits);

    // The permission bits that give everyone what the list gives him,
    // where they can: the list names no one but Named, whose entry gives
    // him what the group's bits (where InGroup may be true) and others'
    // bits (where it may be false) do. nullopt where only the list can.
    std::optional<mode_t> PlainMode(uid_t Named, std::optional<bool> InGroup) const;

    // As the system makes it from a folder's default list for a new file
    // opened with Mode: the owner, others and the mask (or the group where
    // there is none) are limited by it.
    void CreateWith(mode_t Mode);

    // The same entries with no use of any of them but the owner's: the mask
    // and others empty.
    AccessList Shut() const;

private:
    struct Entry {
        std::uint16_t Tag;
        std::uint16_t Permissions;
        std::uint32_t Id;
    };

    static bool UnderMask(std::uint16_t T) { return T == User || T == Group || T == NamedGroup; }

    bool Has(Tag T) const;
    // The permissions of the entry of tag T (one of those a list has once).
    std::uint16_t Bits(Tag T) const;
    void Set(Tag T, mode_t Permissions);

    std::vector<Entry> m_Entries;
};
