#include "platform/TemporaryFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_NamedOnly{false};

constexpr std::string_view Prefix = ".~zvr";
constexpr std::string_view Suffix = ".tmp";
constexpr std::size_t HexDigits = 16;
constexpr int Attempts = 100;
constexpr mode_t Private = S_IRUSR | S_IWUSR;

std::string NewName() {
    thread_local std::mt19937_64 random{(std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()};
    char digits[HexDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    return std::string(Prefix) + digits + std::string(Suffix);
}

// The lock that marks a temporary file as being written; false when another
// holds it. The system lets it go when its holder dies.
bool Lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The process id of "<Target>.~tmp<pid>", or 0 for a name of another form.
pid_t OldTemporaryPid(std::string_view Name, std::string_view Target) {
    constexpr std::string_view Mark = ".~tmp";
    if (!Name.starts_with(Target)) return 0;
    Name.remove_prefix(Target.size());
    if (!Name.starts_with(Mark)) return 0;
    Name.remove_prefix(Mark.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(Name.data(), Name.data() + Name.size(), pid);
    return ec == std::errc() && end == Name.data() + Name.size() && !Name.empty() && pid > 0 ? pid : 0;
}

// Whether St is a file a save of this user's may have left: a regular file
// of his own with no other name. Anything else is someone else's business.
bool IsOwnLoneFile(const struct stat& St) {
    return S_ISREG(St.st_mode) && St.st_uid == ::geteuid() && St.st_nlink == 1;
}

bool SameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

// Whether Name in the folder, not followed if it is a link, is such a file,
// which Seen then describes.
bool IsOwnLoneFile(int Folder, const char* Name, struct stat& Seen) {
    return ::fstatat(Folder, Name, &Seen, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnLoneFile(Seen);
}

// Name in the folder opened, when it is still the file Seen; -1 otherwise.
// Should the name stand for something else by now, the open neither follows
// a link nor waits on a FIFO. Its owner may have kept himself only write.
int OpenLeftover(int Folder, const char* Name, const struct stat& Seen) {
    constexpr int Flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = ::openat(Folder, Name, O_RDONLY | Flags);
    if (fd < 0 && errno == EACCES) fd = ::openat(Folder, Name, O_WRONLY | Flags);
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !IsOwnLoneFile(opened) || !SameFile(opened, Seen))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes Name from the folder when it is still the file Seen, as closely
// as the system lets a name be checked before it is removed.
void RemoveIfStill(int Folder, const char* Name, const struct stat& Seen) {
    struct stat now {};
    if (IsOwnLoneFile(Folder, Name, now) && SameFile(now, Seen)) ::unlinkat(Folder, Name, 0);
}

}  // namespace

void TemporaryFile::UseNamedFilesOnly(bool NamedOnly) { g_NamedOnly = NamedOnly; }

bool TemporaryFile::IsTemporaryName(std::string_view Name) {
    if (Name.size() != Prefix.size() + HexDigits + Suffix.size()) return false;
    if (!Name.starts_with(Prefix) || !Name.ends_with(Suffix)) return false;
    const std::string_view digits = Name.substr(Prefix.size(), HexDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool TemporaryFile::Create(int FolderFd) {
    Discard();
    m_Folder = FolderFd;
    if (!g_NamedOnly) {
        m_Fd = ::openat(FolderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, Private);
        if (m_Fd >= 0) {
            Lock(m_Fd);  // it has a temporary name for a moment before it replaces the target
            return true;
        }
    }
    return CreateNamed(FolderFd);
}

bool TemporaryFile::CreateNamed(int FolderFd) {
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string name = NewName();
        const int fd = ::openat(FolderFd, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, Private);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        // Another save's clean-up may have taken the file before the lock.
        struct stat st {};
        if (Lock(fd) && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_Fd = fd;
            m_Name = name;
            return true;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return false;
}

bool TemporaryFile::LinkUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(m_Fd);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string name = NewName();
        int linked = ::linkat(AT_FDCWD, self.c_str(), m_Folder, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT)  // no /proc: the direct way, where allowed
            linked = ::linkat(m_Fd, "", m_Folder, name.c_str(), AT_EMPTY_PATH);
        if (linked == 0) {
            m_Name = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

bool TemporaryFile::Replace(const std::string& Target) {
    if (m_Fd < 0) {
        errno = EBADF;
        return false;
    }
    if (m_Name.empty() && !LinkUnnamed()) return false;
    if (::renameat(m_Folder, m_Name.c_str(), m_Folder, Target.c_str()) != 0) return false;
    m_Name.clear();
    return true;
}

void TemporaryFile::Discard() {
    if (!m_Name.empty()) ::unlinkat(m_Folder, m_Name.c_str(), 0);
    m_Name.clear();
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
}

void TemporaryFile::RemoveLeftovers(int FolderFd, const std::string& Target) {
    const int listing = ::openat(FolderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        struct stat seen {};
        if (IsTemporaryName(name)) {
            if (!IsOwnLoneFile(FolderFd, entry->d_name, seen)) continue;
            const int fd = OpenLeftover(FolderFd, entry->d_name, seen);
            if (fd < 0) continue;
            // A living writer holds the lock; this one holds it until the name is gone.
            if (Lock(fd)) RemoveIfStill(FolderFd, entry->d_name, seen);
            ::close(fd);
        } else if (const pid_t pid = OldTemporaryPid(name, Target);
                   pid != 0 && !Runs(pid) && IsOwnLoneFile(FolderFd, entry->d_name, seen)) {
            ::unlinkat(FolderFd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}
