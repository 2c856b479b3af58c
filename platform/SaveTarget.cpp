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

}  // namespace

bool SaveTarget::MayFollow(uid_t LinkOwner, uid_t FolderOwner, mode_t FolderMode, uid_t User) {
    const bool shared = (FolderMode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || LinkOwner == User || LinkOwner == FolderOwner;
}

bool SaveTarget::Resolve(const fs::path& Path, SaveTarget& Target, std::string& Reason) {
    constexpr int MaxLinks = 40;  // as the system follows them
    std::error_code ec;
    const fs::path whole = fs::absolute(Path, ec);
    if (ec) {
        Reason = ec.message();
        return false;
    }
    // Walked part by part, as the system does, so that a link on the way to
    // the folder is judged like the last one.
    std::deque<fs::path> rest(whole.begin(), whole.end());
    fs::path path;  // what is walked so far, links followed
    for (int links = 0; !rest.empty();) {
        const fs::path part = rest.front();
        rest.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == part.root_path() || part == "..") {
            path = part == ".." ? path.parent_path() : part;
            continue;
        }
        struct stat link {};
        const fs::path next = path / part;
        const bool found = ::lstat(next.c_str(), &link) == 0;
        if (!found || !S_ISLNK(link.st_mode)) {
            path = next;
            // Past what is no folder, the system tells why the save cannot go there.
            if (!found || !S_ISDIR(link.st_mode))
                for (; !rest.empty(); rest.pop_front()) path /= rest.front();
            continue;
        }
        if (++links > MaxLinks) {
            Reason = std::strerror(ELOOP);
            return false;
        }
        struct stat folder {};
        if (::stat(path.c_str(), &folder) == 0 && !MayFollow(link.st_uid, folder.st_uid, folder.st_mode, ::geteuid())) {
            Reason = std::strerror(EACCES);
            return false;
        }
        const fs::path to = fs::read_symlink(next, ec);
        if (ec) {
            path = next;
            continue;
        }
        rest.insert(rest.begin(), to.begin(), to.end());
    }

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
