#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

AtomicFile::AtomicFile(std::filesystem::path target) : m_Target(std::move(target)) {
    m_Temp = m_Target;
    m_Temp += ".~tmp" + std::to_string(::getpid());
    m_File = std::fopen(m_Temp.c_str(), "wb");
    if (!m_File) {
        Fail("cannot create " + m_Temp.string());
        return;
    }
    std::setvbuf(m_File, nullptr, _IOFBF, 1 << 20);
}

AtomicFile::~AtomicFile() {
    if (m_File) std::fclose(m_File);
    if (!m_Committed) {
        std::error_code ec;
        std::filesystem::remove(m_Temp, ec);
    }
}

void AtomicFile::Fail(const std::string& what) {
    if (!m_Failed) {
        m_Reason = std::strerror(errno);
        m_Error = what + ": " + m_Reason;
    }
    m_Failed = true;
}

void AtomicFile::Write(std::string_view bytes) {
    if (m_Failed || !m_File) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_File) != bytes.size())
        Fail("cannot write " + m_Temp.string());
}

bool AtomicFile::Commit() {
    if (!m_File || m_Failed) {
        if (!m_Failed) Fail("cannot write " + m_Target.string());
        return false;
    }
    const bool flushed = std::fflush(m_File) == 0 && ::fsync(::fileno(m_File)) == 0;
    const bool closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    if (!flushed || !closed) {
        Fail("cannot write " + m_Temp.string());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(m_Temp, m_Target, ec);
    if (ec) {
        m_Failed = true;
        m_Reason = ec.message();
        m_Error = "cannot replace " + m_Target.string() + ": " + m_Reason;
        return false;
    }
    m_Committed = true;
    return true;
}
