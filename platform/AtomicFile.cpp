#include "platform/AtomicFile.h"

#include "platform/FileAttributes.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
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

}  // namespace

AtomicFile::AtomicFile(fs::path target) : m_Path(std::move(target)) {
    // First: a buffer that cannot be had leaves nothing opened or created.
    m_Buffer.reserve(BufferSize);
    try {
        Open();
    } catch (...) {
        // Out of memory on the way: the destructor will not run.
        Close();
        throw;
    }
}

void AtomicFile::Open() {
    std::string reason;
    if (!SaveTarget::Resolve(m_Path, m_Target, reason)) {
        m_Failed = true;
        m_Reason = reason;
        m_Error = "cannot write " + m_Path.string() + ": " + reason;
        return;
    }
    m_Folder = ::open(m_Target.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Folder < 0) {
        Fail("cannot create", m_Path, errno);
        return;
    }
    TemporaryFile::RemoveLeftovers(m_Folder, m_Target.Name);
    if (!m_Temp.Create(m_Folder)) {
        Fail("cannot create", m_Path, errno);
        return;
    }
    if (!m_Target.Exists) {
        FileAttributes::AsNewFile(m_Folder, m_Temp.Fd());
    } else if (!FileAttributes::Keep(m_Target, m_Temp.Fd())) {
        // Its owner would lose what he may do with it: refused as a file
        // the user may not write is.
        m_Temp.Discard();
        Fail("cannot write", m_Path, EPERM);
        return;
    }
}

AtomicFile::~AtomicFile() { Close(); }

void AtomicFile::Close() {
    m_Temp.Discard();
    if (m_Folder >= 0) ::close(m_Folder);
    m_Folder = -1;
}

void AtomicFile::Fail(const char* Doing, const fs::path& File, int Error) {
    // Failed before the texts are made: a file whose failure cannot even be
    // told for want of memory must not be committed either.
    const bool first = !m_Failed;
    m_Failed = true;
    if (first) {
        m_Reason = std::strerror(Error);
        m_Error = std::string(Doing) + " " + File.string() + ": " + m_Reason;
    }
}

bool AtomicFile::WriteOut(std::string_view bytes) {
    if (!WriteAll(m_Temp.Fd(), bytes)) {
        Fail("cannot write", m_Path, errno);
        return false;
    }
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

bool AtomicFile::Commit() {
    if (m_Failed || !IsOpen()) {
        if (!m_Failed) Fail("cannot write", m_Path, EBADF);
        return false;
    }
    if (!m_Buffer.empty() && !WriteOut(m_Buffer)) return false;
    m_Buffer.clear();
    if (::fsync(m_Temp.Fd()) != 0) {
        Fail("cannot write", m_Path, errno);
        return false;
    }
    if (!m_Temp.Replace(m_Target.Name)) {
        Fail("cannot replace", m_Path, errno);
        return false;
    }
    // The new name is on the disk only once the folder is. Folders that
    // cannot be flushed say so with something other than EIO.
    if (::fsync(m_Folder) != 0 && errno == EIO) {
        Fail("cannot write", m_Target.Folder, errno);
        return false;
    }
    m_Temp.Discard();
    return true;
}
