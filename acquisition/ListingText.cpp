#include "acquisition/ListingText.h"

#include "acquisition/TextLines.h"
#include "platform/ParallelChunks.h"
#include "platform/ParallelRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t PartSize = 4 << 20;
constexpr std::size_t MaxParts = 256;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    ~FileDescriptor() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

}  // namespace

bool ListingText::Read(const std::string& Filename, std::string& Description, ParallelChunks& Workers) {
    m_Parts.clear();
    if (!ReadFile(Filename, Description, Workers)) return false;

    const std::string_view bytes = Bytes();
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos)
        m_Separator = "\r";
    else
        m_Separator = lf > 0 && bytes[lf - 1] == '\r' ? "\r\n" : "\n";
    if (!CutAndCount(Workers)) {
        m_Separator = "\r\n";
        CutAndCount(Workers);
    }
    return true;
}

bool ListingText::ReadFile(const std::string& Filename, std::string& Description, ParallelChunks& Workers) {
    const FileDescriptor file(::open(Filename.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        Description = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        Description = std::strerror(EISDIR);
        return false;
    }
    std::size_t got = 0;
    m_Bytes.ResizeForOverwrite(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    bool ok = ReadInParallel(file.Get(), m_Bytes.data(), m_Bytes.size(), got, Workers);
    // The rest of a file that grew since, or that has no size of its own.
    while (ok && got == m_Bytes.size()) {
        m_Bytes.ResizeForOverwrite(got + (1 << 20));
        const ssize_t n = ::pread(file.Get(), m_Bytes.data() + got, m_Bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        ok = n >= 0;
        if (n > 0) got += static_cast<std::size_t>(n);
        else break;
    }
    m_Bytes.resize(got);
    if (!ok) Description = std::strerror(errno);
    return ok;
}

bool ListingText::CutAndCount(ParallelChunks& Workers) {
    const std::string_view bytes = Bytes();
    const std::size_t count = std::clamp<std::size_t>(bytes.size() / PartSize, 1, MaxParts);
    m_Parts.assign(count, Part{});
    std::size_t begin = 0;
    for (std::size_t p = 0; p < count; ++p) {
        std::size_t end = bytes.size();
        const std::size_t nominal = std::max(begin, bytes.size() / count * (p + 1));
        if (p + 1 < count && nominal < bytes.size()) {
            const std::size_t at = FindSeparator(bytes.substr(nominal), m_Separator);
            if (at != std::string_view::npos) end = nominal + at + m_Separator.size();
        }
        m_Parts[p].Text = bytes.substr(begin, end - begin);
        begin = end;
    }
    // Where separators are far apart the last parts come out empty.
    while (m_Parts.size() > 1 && m_Parts.back().Text.empty()) m_Parts.pop_back();

    // Each part's separators; at LF, a CR before any LF means a CR LF.
    const char last = m_Separator.back();
    const bool watchForCr = m_Separator == "\n";
    std::atomic<bool> crLf{false};
    std::atomic<std::size_t> next{0};
    Workers.ForEach(m_Parts.size(), 1, [&](std::size_t, std::size_t, std::size_t) {
        for (std::size_t p; (p = next++) < m_Parts.size();) {
            const std::string_view text = m_Parts[p].Text;
            const char* const base = bytes.data();
            std::int64_t lines = 0;
            for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(
                                                    at, last, static_cast<std::size_t>(text.data() + text.size() - at))));
                 ++at) {
                if (m_Separator.size() == 1 || (at != base && at[-1] == '\r')) ++lines;
                if (watchForCr && at != base && at[-1] == '\r') crLf = true;
            }
            m_Parts[p].Lines = lines;
        }
    });
    if (crLf) return false;

    // The last line of the file may be unended.
    if (!bytes.empty() && !bytes.ends_with(m_Separator)) ++m_Parts.back().Lines;
    for (std::size_t p = 1; p < m_Parts.size(); ++p) m_Parts[p].FirstLine = m_Parts[p - 1].FirstLine + m_Parts[p - 1].Lines;
    return true;
}

void ListingText::Release() {
    m_Parts.clear();
    m_Bytes.Release();
}

std::string_view ListingText::LineAt(std::string_view Text, std::size_t& At) const {
    const std::string_view rest = Text.substr(At);
    const std::size_t length = FindSeparator(rest, m_Separator);
    if (length == std::string_view::npos) {
        At = Text.size();
        return rest;
    }
    At += length + m_Separator.size();
    return rest.substr(0, length);
}
