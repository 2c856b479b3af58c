/*
 * Opens a path for reading only after stat shows a regular file, then checks the opened descriptor
 * again. It records why a path was refused and whether the name is missing. The destructor closes
 * the descriptor unless TakeStream has handed it to a stream.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::RegularFile(const std::filesystem::path& Path) {
    m_Reason = RefusalOf(Path, m_Missing);
    if (!m_Reason.empty()) return;
    // Should the name have come to stand for something else meanwhile, the
    // open must not wait on it either.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_Missing = errno == ENOENT;
        m_Reason = std::strerror(errno);
        return;
    }
    struct stat st {};
    // Checked again on the descriptor, as the name may have changed between stat and open.
    m_Reason = ::fstat(fd, &st) == 0 ? Refusal(st.st_mode) : std::strerror(errno);
    if (!m_Reason.empty()) {
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_Fd = fd;
    m_Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

RegularFile::~RegularFile() {
    if (m_Fd >= 0) ::close(m_Fd);
}

std::FILE* RegularFile::TakeStream() {
    if (m_Fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(m_Fd, "rb");
    if (!stream) {
        m_Reason = std::strerror(errno);
        ::close(m_Fd);
    }
    // Cleared either way: the stream owns the descriptor, or it was closed.
    m_Fd = -1;
    return stream;
}

std::string RegularFile::Refusal(mode_t Mode) {
    if (S_ISREG(Mode)) return {};
    if (S_ISDIR(Mode)) return std::strerror(EISDIR);
    return "Not a regular file";
}

std::string RegularFile::RefusalOf(const std::filesystem::path& Path, bool& Missing) {
    struct stat st {};
    Missing = false;
    if (::stat(Path.c_str(), &st) == 0) return Refusal(st.st_mode);
    // ENOTDIR counts as missing: a component on the way is no folder.
    Missing = errno == ENOENT || errno == ENOTDIR;
    return std::strerror(errno);
}
