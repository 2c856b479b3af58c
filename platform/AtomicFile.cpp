#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t BufferSize = 1 << 20;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Copies Size bytes from the start of one file over the start of another.
bool CopyBytes(int from, int to, off_t size, std::string& buffer) {
    buffer.resize(BufferSize);
    for (off_t offset = 0; offset < size;) {
        const auto chunk = static_cast<std::size_t>(std::min<off_t>(size - offset, BufferSize));
        const ssize_t got = ::pread(from, buffer.data(), chunk, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;  // shorter than what was written to it
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), offset + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
        offset += got;
    }
    return true;
}

}  // namespace

AtomicFile::AtomicFile(fs::path target) : m_Path(std::move(target)) {
    std::string reason;
    if (!SaveTarget::Resolve(m_Path, m_Target, reason)) {
        m_Failed = true;
        m_Reason = reason;
        m_Error = "cannot write " + m_Path.string() + ": " + reason;
        return;
    }
    m_Folder = ::open(m_Target.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Folder < 0) {
        Fail("cannot create " + m_Path.string(), errno);
        return;
    }
    TemporaryFile::RemoveLeftovers(m_Folder, m_Target.Name);
    if (!m_Temp.Create(m_Folder, 0666)) {
        Fail("cannot create " + m_Path.string(), errno);
        return;
    }
    if (m_Target.Exists) {
        // The owner first: changing it may clear the set-id bits. Only the
        // superuser may give a file away; others keep their own.
        [[maybe_unused]] const int owned = ::fchown(m_Temp.Fd(), m_Target.Owner, m_Target.Group);
        ::fchmod(m_Temp.Fd(), m_Target.Mode);
    }
    m_Buffer.reserve(BufferSize);
}

AtomicFile::~AtomicFile() {
    m_Temp.Discard();
    if (m_Folder >= 0) ::close(m_Folder);
}

void AtomicFile::Fail(const std::string& what, int error) {
    if (!m_Failed) {
        m_Reason = std::strerror(error);
        m_Error = what + ": " + m_Reason;
    }
    m_Failed = true;
}

bool AtomicFile::WriteOut(std::string_view bytes) {
    if (!WriteAll(m_Temp.Fd(), bytes)) {
        Fail("cannot write " + m_Path.string(), errno);
        return false;
    }
    m_Size += static_cast<off_t>(bytes.size());
    return true;
}

void AtomicFile::Write(std::string_view bytes) {
    if (m_Failed || !IsOpen()) return;
    if (m_Buffer.size() + bytes.size() <= BufferSize) {
        m_Buffer.append(bytes);
        return;
    }
    if (!WriteOut(m_Buffer)) return;
    m_Buffer.clear();
    if (bytes.size() >= BufferSize)
        WriteOut(bytes);
    else
        m_Buffer.append(bytes);
}

bool AtomicFile::CopyOverTarget() {
    const int fd = ::openat(m_Folder, m_Target.Name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail("cannot replace " + m_Path.string(), errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    // Space for the new bytes before the first old one is overwritten.
    if (ok && m_Size > st.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, m_Size) != 0)
        ok = errno == EOPNOTSUPP || errno == ENOSYS;
    if (!ok) {
        Fail("cannot replace " + m_Path.string(), errno);
        [[maybe_unused]] const int released = ::ftruncate(fd, st.st_size);
        ::close(fd);
        return false;
    }
    ok = CopyBytes(m_Temp.Fd(), fd, m_Size, m_Buffer) && ::ftruncate(fd, m_Size) == 0 && ::fsync(fd) == 0;
    if (!ok) Fail("cannot write " + m_Path.string(), errno);
    ::close(fd);
    return ok;
}

bool AtomicFile::Commit() {
    if (m_Failed || !IsOpen()) {
        if (!m_Failed) Fail("cannot write " + m_Path.string(), EBADF);
        return false;
    }
    if (!m_Buffer.empty() && !WriteOut(m_Buffer)) return false;
    m_Buffer.clear();
    if (::fsync(m_Temp.Fd()) != 0) {
        Fail("cannot write " + m_Path.string(), errno);
        return false;
    }
    if (m_Target.Links > 1 && m_Target.IsRegular) {
        if (!CopyOverTarget()) return false;
    } else {
        if (!m_Temp.Replace(m_Target.Name)) {
            Fail("cannot replace " + m_Path.string(), errno);
            return false;
        }
        // The new name is on the disk only once the folder is. Folders that
        // cannot be flushed say so with something other than EIO.
        if (::fsync(m_Folder) != 0 && errno == EIO) {
            Fail("cannot write " + m_Target.Folder.string(), errno);
            return false;
        }
    }
    m_Temp.Discard();
    return true;
}
