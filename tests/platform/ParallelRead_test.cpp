// The whole-file reader: it takes room for the size the file has, not for a
// doubling of it, and still reads a file that grew after its size was taken.
#include "platform/ParallelRead.h"

#include "platform/ParallelChunks.h"
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t KB = std::size_t{1} << 10;
constexpr std::size_t MB = std::size_t{1} << 20;
// The unit in which large arrays take memory.
constexpr std::size_t HugePage = 2 * MB;

class ParallelRead : public ::testing::Test {
protected:
    static fs::path PathOf(std::size_t Size) { return fs::temp_directory_path() / ("read_" + std::to_string(Size)); }
    // Writes the file of Size bytes, which differ from one place to the
    // next, at PathOf(Size); returns its bytes.
    static std::string Write(std::size_t Size) {
        std::string bytes(Size, '\0');
        for (std::size_t i = 0; i < Size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        std::ofstream(PathOf(Size), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(Size));
        return bytes;
    }

    static std::string Text(const LargeArray<char>& Bytes) { return {Bytes.data(), Bytes.size()}; }

    ParallelChunks m_Workers;
};

// Sizes just below a multiple of a huge page, where probing for growth with
// a megabyte more took twice the room, and exact multiples, tiny and empty
// files; also into an array that held a smaller file before.
TEST_F(ParallelRead, TakesRoomForTheFileAndOneByteMore) {
    const struct {
        std::size_t Size;
        std::size_t SizeBefore;  // of a file read into the same array first, if any
    } cases[] = {
        {0, 0},
        {1, 0},
        {4 * KB - 1, 0},
        {4 * KB, 0},
        {HugePage - 1, 0},
        {HugePage - 512 * KB, 0},
        {HugePage, 0},
        {HugePage + 1, 0},
        {40 * MB - 300 * KB, 0},
        {30 * MB, 20 * MB + 100 * KB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Size) + " bytes after " + std::to_string(c.SizeBefore));
        LargeArray<char> bytes;
        std::string reason;
        if (c.SizeBefore > 0) {
            Write(c.SizeBefore);
            ASSERT_TRUE(ReadFileInParallel(PathOf(c.SizeBefore), bytes, reason, m_Workers)) << reason;
        }
        const std::string file = Write(c.Size);
        ASSERT_TRUE(ReadFileInParallel(PathOf(c.Size), bytes, reason, m_Workers)) << reason;
        EXPECT_TRUE(Text(bytes) == file);
        EXPECT_LE(bytes.capacity(), c.Size + HugePage);
    }
}

// A file that grew after its size was taken (told the reader as smaller) is
// read whole, in room that follows its size.
TEST_F(ParallelRead, ReadsAFileThatGrewSinceItsSizeWasTaken) {
    const struct {
        std::size_t Told;
        std::size_t Size;
    } cases[] = {
        {0, 100},
        {0, 3 * MB + 5},
        {MB, 9 * MB - 1},
        {HugePage - 1, HugePage},
        {6 * MB - 10, 6 * MB + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Told) + " of " + std::to_string(c.Size) + " bytes");
        const std::string file = Write(c.Size);
        const RegularFile opened(PathOf(c.Size));
        ASSERT_TRUE(opened.IsOpen());
        LargeArray<char> bytes;
        ASSERT_TRUE(ReadAllInParallel(opened.Fd(), c.Told, bytes, m_Workers));
        EXPECT_TRUE(Text(bytes) == file);
        EXPECT_LE(bytes.capacity(), c.Size + HugePage);
    }
}

// A file the system gives no size (its size reads 0) is read to its end.
TEST_F(ParallelRead, ReadsAFileWithoutASizeToItsEnd) {
    const fs::path path = "/proc/version";
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << "no " << path;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(fs::file_size(path), 0u);
    LargeArray<char> bytes;
    std::string reason;
    ASSERT_TRUE(ReadFileInParallel(path, bytes, reason, m_Workers)) << reason;
    EXPECT_EQ(Text(bytes), text);
    EXPECT_FALSE(text.empty());
}

}  // namespace
