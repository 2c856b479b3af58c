#include "WholeFile.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MaxLinks = 40;

// The rule that protects sticky folders everyone may write, such as /tmp.
bool MayFollow(const struct stat& Link, const struct stat& Folder)
{
    const bool shared = (Folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || Link.st_uid == ::geteuid() || Link.st_uid == Folder.st_uid;
}

// The file that Name stands for, its links followed; none when a link may
// not be followed or the links loop.
std::optional<fs::path> Followed(fs::path Name)
{
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat link {};
        if (::lstat(Name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return Name;
        const fs::path folder = Name.has_parent_path() ? Name.parent_path() : fs::path(".");
        struct stat dir {};
        std::error_code ec;
        const fs::path to = fs::read_symlink(Name, ec);
        if (ec || ::stat(folder.c_str(), &dir) != 0 || !MayFollow(link, dir))
            return std::nullopt;
        Name = to.is_absolute() ? to : folder / to;
    }
    return std::nullopt;
}

bool WriteAll(int Fd, const std::string& Text)
{
    for (std::size_t done = 0; done < Text.size();) {
        const ssize_t n = ::write(Fd, Text.data() + done, Text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The value of an extended attribute of Path, or the list of its names when
// Name is null; none when it cannot be read.
std::optional<std::string> Attribute(const fs::path& Path, const char* Name)
{
    const auto get = [&](char* bytes, std::size_t size) {
        return Name ? ::getxattr(Path.c_str(), Name, bytes, size) : ::listxattr(Path.c_str(), bytes, size);
    };
    const ssize_t size = get(nullptr, 0);
    if (size < 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t read = get(bytes.data(), bytes.size());
    if (read < 0)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(read));
    return bytes;
}

// The access control list and the user extended attributes of Path.
void CopyAttributes(const fs::path& Path, int Fd)
{
    const std::optional<std::string> names = Attribute(Path, nullptr);
    for (std::size_t at = 0; names && at < names->size();) {
        const std::string name = names->c_str() + at;
        at += name.size() + 1;
        if (name != "system.posix_acl_access" && !name.starts_with("user."))
            continue;
        if (const std::optional<std::string> value = Attribute(Path, name.c_str()))
            ::fsetxattr(Fd, name.c_str(), value->data(), value->size(), 0);
    }
}

// Gives the temporary file what the old one has; where the group cannot be
// kept, the group it has instead gets no more than everyone else.
void KeepAttributes(const fs::path& Old, const struct stat& St, int Fd)
{
    const bool groupKept = ::fchown(Fd, St.st_uid, St.st_gid) == 0 || ::fchown(Fd, static_cast<uid_t>(-1), St.st_gid) == 0;
    mode_t mode = St.st_mode & 07777;
    if (!groupKept)
        mode = (mode & ~S_IRWXG) | ((mode & S_IRWXO) << 3);
    ::fchmod(Fd, mode);
    CopyAttributes(Old, Fd);
}

} // namespace

WholeFileResult WriteWholeFile(const std::string& Name, const std::string& Text)
{
    const std::optional<fs::path> target = Followed(Name);
    if (!target)
        return WholeFileResult::NotOpened;
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return WholeFileResult::NotOpened;
    if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 ||
                   ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0))
        return WholeFileResult::NotOpened;

    // ".<name>.XXXXXX" beside it, private to its writer until it has the old
    // file's permissions.
    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
    std::string temp = (folder / ".").string();
    temp.append(target->filename().string()).append(".XXXXXX");
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return WholeFileResult::NotOpened;
    if (exists) {
        KeepAttributes(*target, old, fd);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    const bool written = WriteAll(fd, Text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target->c_str()) != 0) {
        ::unlink(temp.c_str());
        return WholeFileResult::NotWritten;
    }
    return WholeFileResult::Written;
}
