#include "platform/FileAttributes.h"

#include "platform/AccessList.h"
#include "platform/UserAccess.h"

#include <cerrno>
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

// Gives the file open as Fd the list, or where Plain holds them the
// permission bits alone, with Special (the set-id and sticky bits); false
// when it could not, and the file keeps the permissions it was made with.
//
// The list goes on before the mode, which would otherwise give the owning
// group the list's mask for a moment. A file that is to have no list first
// loses what the folder's default list gave it, whose mask the mode would
// open just the same.
bool Apply(int Fd, const AccessList& List, std::optional<mode_t> Plain, mode_t Special) {
    if (!(Plain ? SetList(Fd, std::nullopt) : SetList(Fd, List))) return false;
    ::fchmod(Fd, Special | (Plain ? *Plain : List.Mode()));
    return true;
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

bool Keep(const SaveTarget& Target, int Fd) {
    // The owner first, while the file is private: changing it may clear the
    // set-id bits, which the mode then restores.
    if (::fchown(Fd, Target.Owner, Target.Group) != 0) ::fchown(Fd, static_cast<uid_t>(-1), Target.Group);
    struct stat made {};
    if (::fstat(Fd, &made) != 0) return false;
    const bool ownerKept = made.st_uid == Target.Owner;
    const std::string path = Target.FullPath().string();
    std::optional<AccessList> list;
    // What the old file allows is not known: the file stays private, which
    // leaves its owner what he had only if he still owns it.
    if (!ReadList([&](void* bytes, std::size_t size) { return ::getxattr(path.c_str(), AccessAcl, bytes, size); },
                  list))
        return ownerKept;
    AccessList access = list ? *list : AccessList::FromMode(Target.Mode);
    if (made.st_gid != Target.Group) access.CutGroup();
    const mode_t special = Target.Mode & 07000;
    if (!ownerKept) {
        access.PassOwnership(Target.Owner, made.st_uid, UserAccess::AtOnce(path));
        if (!Apply(Fd, access, access.PlainMode(Target.Owner, UserAccess::InGroup(Target.Owner, made.st_gid)),
                   special))
            return false;
    } else if (!Apply(Fd, access, list ? std::nullopt : std::optional(access.ModeAlone()), special) &&
               !Apply(Fd, access, access.ModeAlone(), special)) {
        return true;  // private: its owner keeps what he had
    }
    CopyUserAttributes(path.c_str(), Fd);
    return true;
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
