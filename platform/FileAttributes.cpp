#include "platform/FileAttributes.h"

#include <cstdio>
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

bool IsKept(std::string_view Name) { return Name == AccessAcl || Name.starts_with("user."); }

// The access control list and the user attributes of the file at Path.
void CopyExtendedAttributes(const char* Path, int Fd) {
    const auto names = Read([&](char* list, std::size_t size) { return ::listxattr(Path, list, size); });
    if (!names) return;
    for (std::size_t at = 0; at < names->size();) {
        const std::string name(names->data() + at);
        at += name.size() + 1;
        if (!IsKept(name)) continue;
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

void Keep(const SaveTarget& Target, int Fd) {
    // The owner first, while the file is private: changing it may clear the
    // set-id bits, which the mode then restores.
    const bool groupKept = ::fchown(Fd, Target.Owner, Target.Group) == 0 ||
                           ::fchown(Fd, static_cast<uid_t>(-1), Target.Group) == 0;
    mode_t mode = Target.Mode;
    if (!groupKept) mode = (mode & ~S_IRWXG) | ((mode & S_IRWXO) << 3);
    // Nothing of the folder's default list stays that the old file lacks.
    ::fremovexattr(Fd, AccessAcl);
    ::fchmod(Fd, mode);
    CopyExtendedAttributes(Target.FullPath().c_str(), Fd);
}

void AsNewFile(int FolderFd, int Fd) {
    const auto acl = Read([&](void* bytes, std::size_t size) { return ::fgetxattr(FolderFd, DefaultAcl, bytes, size); });
    struct stat st {};
    if (acl && ::fsetxattr(Fd, AccessAcl, acl->data(), acl->size(), 0) == 0 && ::fstat(Fd, &st) == 0) {
        // As the system makes a file with the mode 0666 there.
        ::fchmod(Fd, st.st_mode & 0666);
        return;
    }
    ::fchmod(Fd, 0666 & ~Umask());
}

}  // namespace FileAttributes
