// The pieces every binary performance log shares: opening it and reading its
// blocks and its ring of entries.
#include "acquisition/cTextIF.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <utility>

#include <unistd.h>

cTextIF::BinaryFile cTextIF::OpenBinary(const std::string& Filename) const {
    std::error_code ec;
    // The error_code overload throws nothing: a missing path, a folder and a failed query all end
    // as "File not found".
    if (!std::filesystem::is_regular_file(Filename, ec)) throw ImportFailure("File not found");
    auto file = std::make_shared<const RegularFile>(Filename);
    if (!file->IsOpen()) throw ImportFailure(file->Reason());
    // The hook runs once the file is open and its size has been taken.
    if (m_SizeTaken) m_SizeTaken(Filename);
    return file;
}

void cTextIF::ReadAt(const RegularFile& File, std::uint64_t Offset, std::size_t Count, void* Out) {
    auto* const bytes = static_cast<char*>(Out);
    // pread may return fewer bytes than asked, so the read loops. EINTR is retried, and a return
    // of 0 means the end of the file came first.
    for (std::size_t got = 0; got < Count;) {
        const ssize_t n = ::pread(File.Fd(), bytes + got, Count - got, static_cast<off_t>(Offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw ImportFailure("Error Reading File");
        got += static_cast<std::size_t>(n);
    }
}

std::vector<unsigned char> cTextIF::ReadBlock(const RegularFile& File, std::uint64_t Offset, std::size_t Count) {
    std::vector<unsigned char> block(Count, 0);
    // Only the part within the file is read. For example, with a size of 100, Offset 64 and Count
    // 56, 36 bytes are read and the last 20 stay 0. An Offset at or past the end reads nothing.
    const std::uint64_t within = File.Size() > Offset ? std::min<std::uint64_t>(Count, File.Size() - Offset) : 0;
    ReadAt(File, Offset, static_cast<std::size_t>(within), block.data());
    return block;
}

cTextIF::RingReader cTextIF::FileRing(const BinaryFile& File, std::uint64_t Offset, PerfLogLayout Layout,
                                      bool BigEndian) const {
    // Read at given offsets: the walk reads on many threads at once.
    RingReader read = [File, Offset, Layout, BigEndian](std::int64_t First, std::size_t Count, PerfLogEntry* Out) {
        // The entry's raw bytes are read straight into Out at 64-bit offsets, so the reader keeps
        // no shared position between threads.
        ReadAt(*File, Offset + static_cast<std::uint64_t>(First) * PerfLog::EntrySize, Count * PerfLog::EntrySize,
               Out);  // decoded in place below
        PerfLog::DecodeInPlace(Out, Count, Layout, BigEndian);
    };
    // When set, m_RingReads wraps the file reader.
    return m_RingReads ? m_RingReads(std::move(read)) : read;
}

void cTextIF::CheckDataCount(std::int64_t Count) {
    if (Count < 0) throw ImportFailure("Data Count Is Negative");
}
