#include "acquisition/ListingText.h"
#include "acquisition/TextLines.h"
#include "platform/ParallelChunks.h"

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

// The lines of every part in turn; each part's first line follows the lines
// of the parts before it, and the count is the whole file's.
std::vector<std::string> FromFile(const fs::path& path) {
    ParallelChunks workers;
    ListingText text;
    std::string description;
    EXPECT_TRUE(text.Read(path.string(), description, workers)) << description;
    std::vector<std::string> out;
    for (const ListingText::Part& part : text.Parts()) {
        EXPECT_EQ(part.FirstLine, static_cast<std::int64_t>(out.size()));
        std::size_t at = 0;
        while (at < part.Text.size()) out.emplace_back(text.LineAt(part.Text, at));
        EXPECT_EQ(part.FirstLine + part.Lines, static_cast<std::int64_t>(out.size()));
    }
    EXPECT_EQ(text.LineCount(), static_cast<std::int64_t>(out.size()));
    return out;
}

class ListingTextTest : public ::testing::Test {
protected:
    void SetUp() override { m_Path = fs::temp_directory_path() / ("zvr_listingtext_" + std::to_string(::getpid())); }
    void TearDown() override { fs::remove(m_Path); }
    void Write(const std::string& text) { std::ofstream(m_Path, std::ios::binary) << text; }
    fs::path m_Path;
};

TEST_F(ListingTextTest, PartsCutLinesAsTheWholeTextDoes) {
    std::mt19937 random(5);
    // Lines of every length, some far longer than a part, ended by
    // separators chosen per case; the texts run over several parts.
    for (const char* separators : {"\r\n", "\n", "\r", "\n\r\n"}) {
        std::string text;
        const std::string pick = separators;
        while (text.size() < (9u << 20)) {
            const std::size_t length = random() % 50 == 0 ? random() % (5u << 20) : random() % 200;
            text.append(length, static_cast<char>('a' + random() % 26));
            if (pick == "\n\r\n")
                text += random() % 2 ? "\r\n" : "\n";  // mixed: CR LF rules, lone LFs stay in lines
            else
                text += pick;
        }
        text += "last line without end";
        Write(text);
        EXPECT_EQ(FromFile(m_Path), InMemory(text)) << testing::PrintToString(pick);
    }
}

TEST_F(ListingTextTest, SmallCases) {
    const char* cases[] = {"", "one", "a\r\nb", "a\r", "\r\n", "\n\n\n", "x\ry\nz", "x\ny\r\n", "\r\r\n",
                           "a\r\rb\r", "\r\r\r", "\ra\r\r"};
    for (const char* text : cases) {
        Write(text);
        EXPECT_EQ(FromFile(m_Path), InMemory(text)) << testing::PrintToString(std::string(text));
    }
}

// The separator is settled by a CR LF anywhere, though the lines up to it are
// ended by LF alone: in the first line, deep in the file, on either side of
// where the parts are cut, or as the very last bytes. Lone CRs settle nothing.
TEST_F(ListingTextTest, ACrLfAnywhereMakesItTheSeparator) {
    const std::size_t part = 4 << 20;
    for (const std::size_t at : {std::size_t{3}, part - 1, part + 100, 3 * part, 5 * part}) {
        for (const bool last : {false, true}) {
            std::string text;
            while (text.size() < at) text += "li\rne\n";
            text.resize(at);
            text += last ? "\r\n" : "\r\nend\r";
            Write(text);
            const auto lines = FromFile(m_Path);
            ASSERT_EQ(lines.size(), last ? 1u : 2u) << at;
            EXPECT_EQ(lines.back(), last ? text.substr(0, at) : "end\r");
            EXPECT_EQ(lines, InMemory(text));
        }
    }
    std::string text;
    while (text.size() < 3 * part) text += "line\rwith CRs\n";
    text += "\rend\r";
    Write(text);
    EXPECT_EQ(FromFile(m_Path), InMemory(text));
    EXPECT_EQ(InMemory(text).back(), "\rend\r");
}

TEST_F(ListingTextTest, AFileThatCannotBeOpenedSaysWhy) {
    ParallelChunks workers;
    ListingText text;
    std::string description;
    EXPECT_FALSE(text.Read((m_Path / "missing").string(), description, workers));
    EXPECT_FALSE(description.empty());
    EXPECT_FALSE(text.Read(fs::temp_directory_path().string(), description, workers));
    EXPECT_EQ(description, "Is a directory");
}

}  // namespace
