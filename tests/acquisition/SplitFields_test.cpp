/*
 * Tests the field splitter and the in-memory line reader. SplitFields fills at most as many views
 * as the span has room for and returns how many it filled. With a blank delimiter, runs of blanks
 * count as one and outer blanks are dropped, but tabs are not blanks. Other delimiters keep empty
 * fields and the blanks around them. TextLines settles one line separator for the whole text
 * before handing out lines, and it counts them as it goes.
 */
#include "acquisition/SplitFields.h"
#include "acquisition/TextLines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The span is cut to maxFields of the eight slots, so maxFields must not exceed 8; only the first
// n views are copied out.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter, int maxFields) {
    std::array<std::string_view, 8> fields;
    const int n = SplitFields(text, delimiter, std::span(fields.data(), maxFields));
    return {fields.begin(), fields.begin() + n};
}

struct SplitCase {
    const char* Text;
    const char* Delimiter;
    int MaxFields;
    std::vector<std::string> Expected;
};

TEST(SplitFields, CutsAsTheListingsNeed) {
    // Empty or all-blank text still gives one empty field. A line with more fields than room keeps
    // each slot to its own field: "extra" and "2 us" end without the rest of the line.
    const SplitCase cases[] = {
        {"", " ", 5, {""}},
        {"     ", " ", 5, {""}},
        {"1 ABCD 10 us", " ", 5, {"1", "ABCD", "10", "us"}},
        {"  1    ABCD   10  us  ", " ", 5, {"1", "ABCD", "10", "us"}},
        {"1 0000abcd 2.5 ms extra words", " ", 5, {"1", "0000abcd", "2.5", "ms", "extra"}},
        {"a b c", " ", 1, {"a"}},
        {"1,,2 us", ",", 3, {"1", "", "2 us"}},
        {"1 , ABCD ,  2 us", ",", 3, {"1 ", "ABCD ", "2 us"}},
        {"1,ABCD,2 us,more,fields", ",", 3, {"1", "ABCD", "2 us"}},
        {"1,ABCD,", ",", 3, {"1", "ABCD", ""}},
        {"a,b", ",", 6, {"a", "b"}},
        {"\t1\t", " ", 5, {"\t1\t"}},
        {"x<>y<>z", "<>", 6, {"x", "y", "z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.Text, c.Delimiter, c.MaxFields), c.Expected) << '"' << c.Text << '"';
}

std::vector<std::string> Lines(std::string_view text) {
    TextLines lines(text);
    std::vector<std::string> out;
    std::string_view line;
    while (lines.Next(line)) {
        out.emplace_back(line);
        // LineNumber counts from one and always equals the number of lines handed out so far.
        EXPECT_EQ(lines.LineNumber(), static_cast<int>(out.size()));
    }
    return out;
}

TEST(TextLines, PicksOneSeparatorForTheWholeText) {
    EXPECT_EQ(Lines("a\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    // A separator at the very end closes the last line without adding an empty one after it.
    EXPECT_EQ(Lines("a\rb\rc\r"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Lines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    // One CR LF anywhere: lone LFs and CRs stay inside the lines.
    EXPECT_EQ(Lines("a\nb\r\nc\rd"), (std::vector<std::string>{"a\nb", "c\rd"}));
    // LF without CR LF: CRs stay in the lines.
    EXPECT_EQ(Lines("a\r\rb\nc"), (std::vector<std::string>{"a\r\rb", "c"}));
    // Empty text gives no lines, yet two bare CR LFs give two empty lines.
    EXPECT_EQ(Lines(""), (std::vector<std::string>{}));
    EXPECT_EQ(Lines("\r\n\r\n"), (std::vector<std::string>{"", ""}));
}

}  // namespace
