#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, ConvertsBothWays) {
    struct Case { std::string utf8; std::string cp1252; };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},            // é
        {"\xE2\x82\xAC 5", "\x80 5"},                  // €
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},    // curly quotes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252::FromUtf8(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252::ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, UnrepresentableBecomesQuestionMark) {
    EXPECT_EQ(Cp1252::FromUtf8("a\xE4\xB8\xAD" "b"), "a?b");       // CJK
    EXPECT_EQ(Cp1252::FromUtf8("\xF0\x9F\x98\x80"), "?");          // emoji
}

// The five bytes Windows-1252 leaves undefined read as the control
// characters of the same number and are written back unchanged.
TEST(Cp1252, UndefinedBytesSurviveARoundTrip) {
    const std::string bytes = "a\x81" "b\x8D\x8F\x90\x9D" "c";
    EXPECT_EQ(Cp1252::FromUtf8(Cp1252::ToUtf8(bytes)), bytes);
    EXPECT_EQ(Cp1252::ToUtf8("\x81"), "\xC2\x81");
}
