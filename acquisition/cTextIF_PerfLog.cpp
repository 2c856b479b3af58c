// The pieces every binary performance log shares: opening it and reading its
// blocks and its ring of entries.
#include "acquisition/cTextIF.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include <unistd.h>

std::uint64_t cTextIF::OpenBinary(const std::string& Filename, std::ifstream& File) {
    const std::filesystem::path path(Filename);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ImportFailure("File not found");
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) throw ImportFailure(ec.message());
    errno = 0;
    File.open(path, std::ios::binary);
    if (!File.is_open())
        throw ImportFailure(errno ? std::strerror(errno) : "Cannot Open File");
    return size;
}

std::vector<unsigned char> cTextIF::ReadBlock(std::ifstream& File, std::uint64_t Offset,
                                              std::size_t Count) {
    std::vector<unsigned char> block(Count, 0);
    File.clear();
    File.seekg(static_cast<std::streamoff>(Offset));
    if (File) File.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(Count));
    if (File.bad()) throw ImportFailure("Error Reading File");
    File.clear();
    return block;
}

cTextIF::RingReader cTextIF::FileRing(const std::string& Filename, std::uint64_t Offset, PerfLogLayout Layout,
                                      bool BigEndian) const {
    // A descriptor of its own, read at given offsets: the walk reads on many threads at once.
    const auto file = std::make_shared<const RegularFile>(Filename);
    if (!file->IsOpen()) throw ImportFailure(file->Reason());
    RingReader read = [file, Offset, Layout, BigEndian](std::int64_t First, std::size_t Count, PerfLogEntry* Out) {
        auto* const bytes = reinterpret_cast<char*>(Out);  // decoded in place below
        const std::size_t size = Count * PerfLog::EntrySize;
        const auto at = static_cast<off_t>(Offset + static_cast<std::uint64_t>(First) * PerfLog::EntrySize);
        for (std::size_t got = 0; got < size;) {
            const ssize_t n = ::pread(file->Fd(), bytes + got, size - got, at + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw ImportFailure("Error Reading File");
            got += static_cast<std::size_t>(n);
        }
        PerfLog::DecodeInPlace(Out, Count, Layout, BigEndian);
    };
    return m_RingReads ? m_RingReads(std::move(read)) : read;
}

void cTextIF::CheckDataCount(std::int64_t Count) {
    if (Count < 0) throw ImportFailure("Data Count Is Negative");
}
