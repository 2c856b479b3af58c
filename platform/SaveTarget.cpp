#include "platform/SaveTarget.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& Path) {
    fs::path folder = Path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Whether the file may be written by this user.
bool MayWrite(const fs::path& Path, mode_t Mode, std::string& Reason) {
    if (::faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        Reason = std::strerror(errno);
        return false;
    }
    if ((Mode & 0222) == 0) {
        Reason = std::strerror(EACCES);
        return false;
    }
    return true;
}

}  // namespace

bool SaveTarget::MayFollow(uid_t LinkOwner, uid_t FolderOwner, mode_t FolderMode, uid_t User) {
    const bool shared = (FolderMode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || LinkOwner == User || LinkOwner == FolderOwner;
}

bool SaveTarget::Resolve(const fs::path& Path, SaveTarget& Target, std::string& Reason) {
    constexpr int MaxLinks = 40;  // as the system follows them
    fs::path path = Path;
    for (int links = 0;; ++links) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (links == MaxLinks) {
            Reason = std::strerror(ELOOP);
            return false;
        }
        struct stat folder {};
        if (::stat(FolderOf(path).c_str(), &folder) == 0 &&
            !MayFollow(link.st_uid, folder.st_uid, folder.st_mode, ::geteuid())) {
            Reason = std::strerror(EACCES);
            return false;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }

    Target = SaveTarget{};
    Target.Folder = FolderOf(path);
    Target.Name = path.filename().string();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    Target.Exists = true;
    Target.Mode = st.st_mode & 07777;
    Target.Owner = st.st_uid;
    Target.Group = st.st_gid;
    Reason = RegularFile::Refusal(st.st_mode);
    return Reason.empty() && MayWrite(path, Target.Mode, Reason);
}
