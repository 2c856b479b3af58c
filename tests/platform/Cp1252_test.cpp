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

// Names compare without regard to case by one rule: the letters that
// Windows-1252 holds fold to lower case, in the file's bytes and in UTF-8.
TEST(Cp1252, NamesEqualWithoutRegardToCase) {
    const struct {
        const char* Utf8A;
        const char* Utf8B;
        bool Same;
    } cases[] = {
        {"Idle Task", "IDLE task", true},
        {"\xC3\x89" "clair", "\xC3\xA9" "CLAIR", true},   // É, é
        {"\xC5\xA0" "um", "\xC5\xA1" "UM", true},         // Š, š
        {"\xC5\x92" "uvre", "\xC5\x93" "uvre", true},     // Œ, œ
        {"\xC5\xBD", "\xC5\xBE", true},                   // Ž, ž
        {"\xC5\xB8", "\xC3\xBF", true},                   // Ÿ, ÿ
        {"\xC3\x97", "\xC3\xB7", false},                  // ×, ÷ are no letters
        {"\xC3\x9F", "SS", false},                        // ß stays one letter
        {"\xCE\xA9", "\xCF\x89", false},                  // Ω, ω: not in Windows-1252
        {"ab", "abc", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Utf8A) + " / " + c.Utf8B);
        EXPECT_EQ(Cp1252::EqualNoCaseUtf8(c.Utf8A, c.Utf8B), c.Same);
        const std::string a = Cp1252::FromUtf8(c.Utf8A), b = Cp1252::FromUtf8(c.Utf8B);
        if (Cp1252::ToUtf8(a) == c.Utf8A && Cp1252::ToUtf8(b) == c.Utf8B) {  // both held by Windows-1252
            EXPECT_EQ(Cp1252::EqualNoCase(a, b), c.Same);
        }
    }
}
