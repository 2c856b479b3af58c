#include "platform/FileAttributes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr const char* AccessAcl = "system.posix_acl_access";
constexpr const char* DefaultAcl = "system.posix_acl_default";

// The bytes of an extended attribute (or of the list of names) that Get
// reads; nullopt when there is none or it cannot be read.
template <typename Getter>
std::optional<std::vector<char>> Read(Getter Get) {
    const ssize_t size = Get(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    const ssize_t read = size == 0 ? 0 : Get(bytes.data(), bytes.size());
    if (read < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(read));
    return bytes;
}

// An access control list as the system keeps it: a version (2), then
// entries of a tag, permissions (read 4, write 2, execute 1) and the id of a
// named user or group, in the order the system requires.
class AccessList {
public:
    enum Tag : std::uint16_t { Owner = 1, User = 2, Group = 4, NamedGroup = 8, Mask = 0x10, Others = 0x20 };

    // The list in Bytes; nullopt for bytes of another form.
    static std::optional<AccessList> Parse(const std::vector<char>& Bytes) {
        constexpr std::size_t Header = 4, EntrySize = 8;
        if (Bytes.size() < Header || (Bytes.size() - Header) % EntrySize != 0 || Number(Bytes, 0, 4) != Version)
            return std::nullopt;
        AccessList list;
        for (std::size_t at = Header; at < Bytes.size(); at += EntrySize)
            list.m_Entries.push_back({static_cast<std::uint16_t>(Number(Bytes, at, 2)),
                                      static_cast<std::uint16_t>(Number(Bytes, at + 2, 2)), Number(Bytes, at + 4, 4)});
        return list;
    }

    std::vector<char> Bytes() const {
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

    // The permission bits it stands for, as the system shows them: with a
    // mask, the group's bits are the mask.
    mode_t Mode() const { return Bits(Owner) << 6 | (Has(Mask) ? Bits(Mask) : Bits(Group)) << 3 | Bits(Others); }

    // The bits that grant no one more where the list itself cannot be kept:
    // the group gets what its entry gave it through the mask.
    mode_t ModeAlone() const {
        return Bits(Owner) << 6 | (Bits(Group) & (Has(Mask) ? Bits(Mask) : 7)) << 3 | Bits(Others);
    }

    // For a file whose group is no longer the old file's: the group's entry
    // gets no more than others have, nor than any named group has (one of
    // its members who is in the file's new group had that and not what
    // others have). The mask is then what the entries it limits still need,
    // never more than it was, so that no named entry gains by it.
    void CutGroup() {
        std::uint16_t group = Bits(Others);
        for (const Entry& e : m_Entries)
            if (e.Tag == NamedGroup) group &= e.Permissions;
        Set(Group, Bits(Group) & group);
        std::uint16_t needed = 0;
        for (const Entry& e : m_Entries)
            if (e.Tag == User || e.Tag == Group || e.Tag == NamedGroup) needed |= e.Permissions;
        if (Has(Mask)) Set(Mask, Bits(Mask) & needed);
    }

    // As the system makes it from a folder's default list for a new file
    // opened with Mode: the owner, others and the mask (or the group where
    // there is none) are limited by it.
    void CreateWith(mode_t Mode) {
        Set(Owner, Bits(Owner) & (Mode >> 6));
        Set(Has(Mask) ? Mask : Group, Bits(Has(Mask) ? Mask : Group) & (Mode >> 3));
        Set(Others, Bits(Others) & Mode);
    }

    // The same entries with no use of any of them but the owner's: the mask
    // and others empty.
    AccessList Shut() const {
        AccessList shut = *this;
        shut.Set(Has(Mask) ? Mask : Group, 0);
        shut.Set(Others, 0);
        return shut;
    }

private:
    static constexpr std::uint32_t Version = 2;

    struct Entry {
        std::uint16_t Tag;
        std::uint16_t Permissions;
        std::uint32_t Id;
    };

    static std::uint32_t Number(const std::vector<char>& Bytes, std::size_t At, int Size) {
        std::uint32_t value = 0;
        for (int i = Size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(Bytes[At + i]);
        return value;
    }

    bool Has(Tag T) const {
        for (const Entry& e : m_Entries)
            if (e.Tag == T) return true;
        return false;
    }
    // The permissions of the entry of tag T (one of those a list has once).
    std::uint16_t Bits(Tag T) const {
        for (const Entry& e : m_Entries)
            if (e.Tag == T) return e.Permissions & 7;
        return 0;
    }
    void Set(Tag T, mode_t Permissions) {
        for (Entry& e : m_Entries)
            if (e.Tag == T) e.Permissions = static_cast<std::uint16_t>(Permissions & 7);
    }

    std::vector<Entry> m_Entries;
};

// The access control list Get reads into List (nullopt for none); false
// when the file may have one that cannot be read or understood.
template <typename Getter>
bool ReadList(Getter Get, std::optional<AccessList>& List) {
    List.reset();
    const auto bytes = Read(Get);
    if (!bytes) return errno == ENODATA || errno == EOPNOTSUPP;
    List = AccessList::Parse(*bytes);
    return List.has_value();
}

bool Put(int Fd, const AccessList& List) {
    const std::vector<char> bytes = List.Bytes();
    return ::fsetxattr(Fd, AccessAcl, bytes.data(), bytes.size(), 0) == 0;
}

// Gives the file open as Fd the list, or no list: false when it could not
// and keeps the one it was made with.
//
// Some file systems (tmpfs) take the mode a list stands for a moment before
// the list: a file that had none would be open to its group's bits, the
// list's mask, in between. The list goes on shut first, so that its entries
// are there before its mask opens the mode.
bool SetList(int Fd, const std::optional<AccessList>& List) {
    if (List) return Put(Fd, List->Shut()) && Put(Fd, *List);
    return ::fremovexattr(Fd, AccessAcl) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
}

// The user extended attributes ("user.*") of the file at Path.
void CopyUserAttributes(const char* Path, int Fd) {
    const auto names = Read([&](char* list, std::size_t size) { return ::listxattr(Path, list, size); });
    if (!names) return;
    for (std::size_t at = 0; at < names->size();) {
        const std::string name(names->data() + at);
        at += name.size() + 1;
        if (!std::string_view(name).starts_with("user.")) continue;
        const auto value =
            Read([&](void* bytes, std::size_t size) { return ::getxattr(Path, name.c_str(), bytes, size); });
        if (value) ::fsetxattr(Fd, name.c_str(), value->data(), value->size(), 0);
    }
}

// The group's permission bits cut to those of others.
mode_t CutGroupBits(mode_t Mode) { return (Mode & ~S_IRWXG) | (Mode & (Mode & S_IRWXO) << 3); }

// The umask of this process, without changing it even for a moment where
// the system tells it.
mode_t Umask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

namespace FileAttributes {

void Keep(const SaveTarget& Target, int Fd) {
    // The owner first, while the file is private: changing it may clear the
    // set-id bits, which the mode then restores.
    const bool groupKept = ::fchown(Fd, Target.Owner, Target.Group) == 0 ||
                           ::fchown(Fd, static_cast<uid_t>(-1), Target.Group) == 0;
    const std::string path = Target.FullPath().string();
    std::optional<AccessList> list;
    if (!ReadList([&](void* bytes, std::size_t size) { return ::getxattr(path.c_str(), AccessAcl, bytes, size); },
                  list))
        return;  // what the old file allows is not known: it stays private
    if (list && !groupKept) list->CutGroup();
    // The list goes on before the mode, which would otherwise give the
    // owning group the list's mask for a moment. A file that is to have no
    // list first loses what the folder's default list gave it, whose mask
    // the mode would open just the same.
    mode_t permissions = 0;
    if (list && SetList(Fd, list))
        permissions = list->Mode();
    else if (SetList(Fd, std::nullopt))
        permissions = list ? list->ModeAlone() : groupKept ? Target.Mode & 0777 : CutGroupBits(Target.Mode & 0777);
    else
        return;
    ::fchmod(Fd, (Target.Mode & 07000) | permissions);
    CopyUserAttributes(path.c_str(), Fd);
}

void AsNewFile(int FolderFd, int Fd) {
    std::optional<AccessList> list;
    if (ReadList([&](void* bytes, std::size_t size) { return ::fgetxattr(FolderFd, DefaultAcl, bytes, size); }, list) &&
        list) {
        // As the system makes a file with the mode 0666 there; the list
        // carries its mode.
        list->CreateWith(0666);
        if (SetList(Fd, list)) return;
    }
    ::fchmod(Fd, 0666 & ~Umask());
}

}  // namespace FileAttributes
