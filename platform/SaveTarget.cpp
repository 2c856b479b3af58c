#include "platform/SaveTarget.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

bool SaveTarget::Resolve(const fs::path& Path, SaveTarget& Target, std::string& Reason) {
    constexpr int MaxLinks = 40;  // as the system follows them
    fs::path path = Path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (links == MaxLinks) {
            Reason = std::strerror(ELOOP);
            return false;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }

    Target = SaveTarget{};
    Target.Folder = path.parent_path();
    if (Target.Folder.empty()) Target.Folder = ".";
    Target.Name = path.filename().string();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        Target.Exists = true;
        Target.IsRegular = S_ISREG(st.st_mode);
        Target.Mode = st.st_mode & 07777;
        Target.Owner = st.st_uid;
        Target.Group = st.st_gid;
        Target.Links = st.st_nlink;
    }
    return true;
}
