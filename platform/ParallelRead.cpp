#include "platform/ParallelRead.h"

#include "platform/ParallelChunks.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size of the open file, which holds more than the Got bytes read: the
// size it has now, or half as much again when it has no size of its own.
std::size_t GrownSize(int Fd, std::size_t Got) {
    struct stat st {};
    if (::fstat(Fd, &st) == 0 && st.st_size > 0 && static_cast<std::size_t>(st.st_size) > Got)
        return static_cast<std::size_t>(st.st_size);
    return Got + Got / 2;
}

}  // namespace

bool ReadInParallel(int Fd, char* Out, std::size_t Size, std::size_t& Got, ParallelChunks& Workers) {
    constexpr std::size_t PieceSize = 4 << 20;
    struct Piece {
        std::size_t End = 0;  // where the bytes read from its start end
        bool Whole = false;
        int Error = 0;
    };
    std::vector<Piece> pieces(std::max<std::size_t>(1, (Size + PieceSize - 1) / PieceSize));
    Workers.ForEachItem(pieces.size(), [&](std::size_t p, std::size_t) {
        Piece& piece = pieces[p];
        const std::size_t end = std::min(Size, (p + 1) * PieceSize);
        std::size_t at = p * PieceSize;
        while (at < end) {
            const ssize_t n = ::pread(Fd, Out + at, end - at, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) piece.Error = errno;
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        piece.End = at;
        piece.Whole = at == end;
    });
    Got = 0;
    for (const Piece& piece : pieces) {
        if (piece.Error != 0) {
            errno = piece.Error;
            return false;
        }
        Got = piece.End;
        if (!piece.Whole) break;
    }
    return true;
}

bool ReadAllInParallel(int Fd, std::size_t Size, LargeArray<char>& Bytes, ParallelChunks& Workers) {
    // Room for the size the file had and one byte more, which tells whether
    // it grew since.
    Bytes.reserve(Size + 1);
    Bytes.ResizeForOverwrite(Size);
    std::size_t got = 0;
    bool ok = ReadInParallel(Fd, Bytes.data(), Size, got, Workers);
    // The rest of a file that grew since, or that has no size of its own:
    // into the room there is, and into more only once that is full.
    bool more = ok && got == Size;
    while (more) {
        if (got == Bytes.capacity()) Bytes.reserve(GrownSize(Fd, got) + 1);
        Bytes.ResizeForOverwrite(Bytes.capacity());
        const ssize_t n = ::pread(Fd, Bytes.data() + got, Bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        ok = n >= 0;
        more = n > 0;
        if (more) got += static_cast<std::size_t>(n);
    }
    Bytes.resize(got);
    return ok;
}

bool ReadFileInParallel(const std::filesystem::path& Path, LargeArray<char>& Bytes, std::string& Reason,
                        ParallelChunks& Workers, bool* Missing) {
    const RegularFile file(Path);
    if (Missing) *Missing = file.Missing();
    if (!file.IsOpen()) {
        Reason = file.Reason();
        return false;
    }
    if (ReadAllInParallel(file.Fd(), static_cast<std::size_t>(file.Size()), Bytes, Workers)) return true;
    Reason = std::strerror(errno);
    return false;
}
