/*
 * Checks that BackgroundWriter and WriteFormatted hand an AtomicFile every byte in order. The
 * fixture gives each test a fresh temp folder and removes it afterwards. WritePieces fills the
 * writer's buffer piece by piece and returns the same text, which is compared with what Read finds
 * after Commit. A FileSizeLimit shows that a failed write makes Commit fail and leaves the old
 * file in place.
 */
#include "platform/BackgroundWriter.h"

#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class BackgroundWriterTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_Dir); }
    void TearDown() override { fs::remove_all(m_Dir); }
    std::string Read() const {
        std::ifstream in(m_Path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes pieces of every length through blocks of BlockSize bytes.
    std::string WritePieces(std::size_t BlockSize, AtomicFile& file) {
        std::string expected;
        BackgroundWriter out(file, BlockSize);
        for (int i = 0; i < 20000; ++i) {
            // For i = 40 this gives "40", three 'o' and a newline; all 20,000 pieces come to
            // 468,720 bytes.
            const std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'a' + i % 26) + "\n";
            out.Buffer() += piece;
            out.Filled();
            expected += piece;
        }
        out.Finish();
        return expected;
    }

    fs::path m_Dir = fs::temp_directory_path() / "zvr_background_writer";
    fs::path m_Path = m_Dir / "out.txt";
};

TEST_F(BackgroundWriterTest, TheFileGetsEveryByteInOrder) {
    // A block of 1000 bytes is far below the total output, while 1u << 22 is larger than the whole
    // of it.
    for (const std::size_t blockSize : {1000u, 1u << 16, 1u << 22}) {
        AtomicFile file(m_Path);
        const std::string expected = WritePieces(blockSize, file);
        ASSERT_TRUE(file.Commit());
        // Comparing with == keeps a failure from printing both long strings; only the block size
        // is shown.
        EXPECT_TRUE(Read() == expected) << blockSize;
    }
}

// A write that fails on the writer's thread fails the commit.
TEST_F(BackgroundWriterTest, AFailedWriteFailsTheCommit) {
    { std::ofstream(m_Path) << "old"; }
    // The limit of 50,000 bytes is far below the 468,720 bytes that WritePieces produces.
    FileSizeLimit limit(50000);
    AtomicFile file(m_Path);
    WritePieces(4096, file);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Read(), "old");
}

// Items formatted in rounds on worker threads come out as one by one.
TEST_F(BackgroundWriterTest, FormattedItemsComeOutInOrder) {
    const auto format = [](std::string& out, std::size_t i) {
        out += std::to_string(i * 2654435761u % 1000003);
        out.append(i % 5, ';');
        out += "\r\n";
    };
    for (const std::size_t count : {0u, 1u, 70000u, 1300000u}) {
        std::string expected;
        for (std::size_t i = 0; i < count; ++i) format(expected, i);
        AtomicFile file(m_Path);
        WriteFormatted(file, count, format);
        ASSERT_TRUE(file.Commit());
        EXPECT_TRUE(Read() == expected) << count;
    }
}

}  // namespace
