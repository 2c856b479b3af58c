/*
 * Checks that TextFileLines, which reads a file block by block, yields the same lines and line
 * numbers as TextLines gives for the whole text held in memory. Random texts of over 9 MiB use one
 * separator style each. Their lines reach up to 5 MiB, so lines and CR LF pairs straddle block
 * borders. Small edge texts, a CR LF placed before, past or across a block border, and files that
 * cannot be opened are covered separately.
 */
#include "acquisition/TextFileLines.h"
#include "acquisition/TextLines.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> InMemory(const std::string& text) {
    TextLines lines(text);
    std::vector<std::string> out;
    std::string_view line;
    while (lines.Next(line)) out.emplace_back(line);
    return out;
}

std::vector<std::string> FromFile(const fs::path& path) {
    TextFileLines lines;
    std::string description;
    EXPECT_TRUE(lines.Open(path.string(), description)) << description;
    std::vector<std::string> out;
    std::string_view line;
    while (lines.Next(line)) {
        out.emplace_back(line);
        EXPECT_EQ(lines.LineNumber(), static_cast<std::int64_t>(out.size()));
    }
    return out;
}

class TextFileLinesTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    void SetUp() override { m_Path = fs::temp_directory_path() / ("zvr_textfilelines_" + std::to_string(::getpid())); }
    void TearDown() override { fs::remove(m_Path); }
    // Binary mode writes the separators byte for byte, so the file matches the string it is
    // compared against.
    void Write(const std::string& text) { std::ofstream(m_Path, std::ios::binary) << text; }
    fs::path m_Path;
};

TEST_F(TextFileLinesTest, BlocksCutLinesAsTheWholeTextDoes) {
    std::mt19937 random(5);
    // Lines of every length, some far longer than a read block, ended by
    // separators chosen per case; the texts run over several blocks.
    for (const char* separators : {"\r\n", "\n", "\r", "\n\r\n"}) {
        std::string text;
        const std::string pick = separators;
        while (text.size() < (9u << 20)) {
            // About one line in fifty is up to 5 MiB long, longer than a read block; the rest are
            // under 200 characters.
            const std::size_t length = random() % 50 == 0 ? random() % (5u << 20) : random() % 200;
            text.append(length, static_cast<char>('a' + random() % 26));
            if (pick == "\n\r\n")
                text += random() % 2 ? "\r\n" : "\n";  // mixed: CR LF rules, lone LFs stay in lines
            else
                text += pick;
        }
        // The text ends without a separator, so the reader must still hand out the last unfinished
        // line.
        text += "last line without end";
        Write(text);
        EXPECT_EQ(FromFile(m_Path), InMemory(text)) << testing::PrintToString(pick);
    }
}

TEST_F(TextFileLinesTest, SmallCases) {
    const char* cases[] = {"", "one", "a\r\nb", "a\r", "\r\n", "\n\n\n", "x\ry\nz", "x\ny\r\n", "\r\r\n"};
    for (const char* text : cases) {
        Write(text);
        EXPECT_EQ(FromFile(m_Path), InMemory(text)) << testing::PrintToString(std::string(text));
    }
}

// The separator is settled by a CR LF anywhere: past the first read block,
// or split across two blocks.
TEST_F(TextFileLinesTest, ACrLfAnywhereMakesItTheSeparator) {
    const std::size_t block = 1 << 22;
    for (const std::size_t at : {block - 1, block + 100, 3 * block}) {
        std::string text;
        while (text.size() < at) text += "line\n";
        text.resize(at);
        text += "\r\nend\r";
        Write(text);
        const auto lines = FromFile(m_Path);
        // Only CR LF separates, so everything before it, LFs included, is one line, and the
        // trailing CR stays in "end\r".
        ASSERT_EQ(lines.size(), 2u) << at;
        EXPECT_EQ(lines[1], "end\r");
        EXPECT_EQ(lines, InMemory(text));
    }
}

TEST_F(TextFileLinesTest, AFileThatCannotBeOpenedSaysWhy) {
    TextFileLines lines;
    std::string description;
    EXPECT_FALSE(lines.Open((m_Path / "missing").string(), description));
    EXPECT_FALSE(description.empty());
    // A directory cannot be opened as a file, and the expected description is the exact text "Is a
    // directory".
    EXPECT_FALSE(lines.Open(fs::temp_directory_path().string(), description));
    EXPECT_EQ(description, "Is a directory");
}

}  // namespace
