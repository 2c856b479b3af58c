#include "platform/SaveTarget.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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

// Path as the system walks it, part by part and every link followed, so
// that a link on the way to the folder is judged like the last one. Past
// the first part that is missing or no folder the rest is kept as it is: the
// save then fails with the system's reason.
bool FollowLinks(const fs::path& Path, fs::path& Followed, std::string& Reason) {
    constexpr int MaxLinks = 40;  // as the system follows them
    std::error_code ec;
    const fs::path whole = fs::absolute(Path, ec);
    if (ec) {
        Reason = ec.message();
        return false;
    }
    std::deque<fs::path> rest(whole.begin(), whole.end());
    Followed.clear();
    for (int links = 0; !rest.empty();) {
        const fs::path part = rest.front();
        rest.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == part.root_path() || part == "..") {
            Followed = part == ".." ? Followed.parent_path() : part;
            continue;
        }
        const fs::path next = Followed / part;
        struct stat link {};
        const bool found = ::lstat(next.c_str(), &link) == 0;
        if (!found || !S_ISLNK(link.st_mode)) {
            Followed = next;
            if (!found || !S_ISDIR(link.st_mode))
                for (; !rest.empty(); rest.pop_front()) Followed /= rest.front();
            continue;
        }
        if (++links > MaxLinks) {
            Reason = std::strerror(ELOOP);
            return false;
        }
        struct stat folder {};
        if (::stat(Followed.c_str(), &folder) == 0 &&
            !SaveTarget::MayFollow(link.st_uid, folder.st_uid, folder.st_mode, ::geteuid())) {
            Reason = std::strerror(EACCES);
            return false;
        }
        const fs::path to = fs::read_symlink(next, ec);
        if (ec) {
            Followed = next;
            continue;
        }
        rest.insert(rest.begin(), to.begin(), to.end());
    }
    return true;
}

}  // namespace

bool SaveTarget::MayFollow(uid_t LinkOwner, uid_t FolderOwner, mode_t FolderMode, uid_t User) {
    const bool shared = (FolderMode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || LinkOwner == User || LinkOwner == FolderOwner;
}

bool SaveTarget::Resolve(const fs::path& Path, SaveTarget& Target, std::string& Reason) {
    fs::path path;
    if (!FollowLinks(Path, path, Reason)) return false;
    Target = SaveTarget{};
    Target.Folder = path.parent_path();
    Target.Name = path.filename().string();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;  // the save says why, if it cannot make it
    Target.Exists = true;
    Target.Mode = st.st_mode & 07777;
    Target.Owner = st.st_uid;
    Target.Group = st.st_gid;
    Reason = RegularFile::Refusal(st.st_mode);
    return Reason.empty() && MayWrite(path, Target.Mode, Reason);
}
