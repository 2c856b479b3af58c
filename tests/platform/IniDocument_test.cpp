/*
 * Tests IniDocument: Parse, lookup with Get, HasSection, SectionNames and KeyNames, edits with Set
 * and the Delete calls, and FileBytes, ReadFile and WriteFile. Names and values go in and out as
 * UTF-8, while FileBytes holds Windows-1252. Lookups fold case and take the first matching section
 * and key. Lines the edits don't touch come back byte for byte, and ReadBytes reads a written file
 * in binary so its CR LF pairs are compared as they are.
 */
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(IniDocument, LooksUpSectionsAndKeysRegardlessOfCaseFirstMatchWins) {
    const IniDocument doc = IniDocument::Parse(
        "[Alpha]\r\nKey=one\r\nkey=two\r\n[ALPHA]\r\nKey=three\r\nOther=x\r\n[\xC4rger]\r\nName=\xE9t\xE9\r\n");
    EXPECT_EQ(doc.Get("alpha", "KEY"), "one");
    // Other sits only in the second, upper-case section, which lookups never reach.
    EXPECT_EQ(doc.Get("aLpHa", "other"), std::nullopt);  // only the first "Alpha" counts
    EXPECT_EQ(doc.Get("\xC3\xA4RGER", "name"), "\xC3\xA9t\xC3\xA9");  // Windows-1252 letters fold too
    EXPECT_EQ(doc.Get("Beta", "Key"), std::nullopt);
    EXPECT_TRUE(doc.HasSection("ALPHA"));
    // Names keep their own spelling and file order, duplicates included, and come out as UTF-8.
    EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"Alpha", "ALPHA", "\xC3\x84rger"}));
    EXPECT_EQ(doc.KeyNames("alpha"), (std::vector<std::string>{"Key", "key"}));
}

TEST(IniDocument, TrimsNamesAndValuesAndReadsLfAlone) {
    const IniDocument doc = IniDocument::Parse("  [ Sec ]  \n  Key \t=  value with blanks \t\nEmpty=\nNoEnd=last");
    EXPECT_EQ(doc.Get("Sec", "Key"), "value with blanks");
    EXPECT_EQ(doc.Get("sec", " key "), "value with blanks");
    EXPECT_EQ(doc.Get("Sec", "Empty"), "");
    EXPECT_EQ(doc.Get("Sec", "NoEnd"), "last");
}

TEST(IniDocument, LinesThatAreNeitherSectionNorKeyAreNotKeys) {
    const IniDocument doc = IniDocument::Parse(
        "Loose=before any section\r\n[S]\r\nfree text\r\n[no close\r\nK=v\r\n");
    EXPECT_EQ(doc.SectionNames(), std::vector<std::string>{"S"});
    EXPECT_EQ(doc.KeyNames("S"), std::vector<std::string>{"K"});
}

TEST(IniDocument, WritesReplaceInPlaceAddToSectionAndAppendSections) {
    IniDocument doc = IniDocument::Parse(
        "; head comment\r\n[One]\r\nA = 1\r\nB=2\r\n\r\nfree text after keys\r\n[Two]\r\nC=3\r\n");
    // Only the text after = changes, so "A = 1" becomes "A =10".
    doc.Set("ONE", "a", "10");        // in place, the line's own name and blanks kept
    // The new key goes right after B=2, ahead of the blank line and the free text.
    doc.Set("one", "New", "n");       // after the last key of its section
    doc.Set("Three", "D", "4");       // a new section at the end
    doc.Set("Two", "C", "30");
    EXPECT_EQ(doc.FileBytes(),
              "; head comment\r\n[One]\r\nA =10\r\nB=2\r\nNew=n\r\n\r\nfree text after keys\r\n"
              "[Two]\r\nC=30\r\n[Three]\r\nD=4\r\n");
}

TEST(IniDocument, NewFileGetsSectionsInOrderOfWriting) {
    IniDocument doc;
    doc.Set("First", "K1", "v1");
    doc.Set("Second", "K2", "v2");
    doc.Set("First", "K3", "v3");
    // K3 joins First after K1, even though Second was written in between.
    EXPECT_EQ(doc.FileBytes(), "[First]\r\nK1=v1\r\nK3=v3\r\n[Second]\r\nK2=v2\r\n");
}

TEST(IniDocument, ForeignLinesSurviveByteForByte) {
    // Undefined Windows-1252 bytes, a lone CR and a section-like notes line
    // without a closing bracket must come back unchanged.
    const std::string text =
        "[Quevra]\r\nVersion=1\r\n[Notes]\r\n 11 \r\nab\x81\x8D\rc\r\n[Data\r\n"
        "[PerfID Table]\r\nVersion=1\r\n[Data]\r\n 1 \r\n 5 \r\n 0.5 \r\n";
    IniDocument doc = IniDocument::Parse(text);
    // Parsing alone changes nothing, not even the lone CR or the unclosed "[Data" line.
    EXPECT_EQ(doc.FileBytes(), text);
    doc.Set("PerfID Table", "Version", "2");
    std::string expected = text;
    // The first "Version=1" is followed by "[Notes]", so find picks the one under PerfID Table; 9
    // is the length of "Version=1".
    expected.replace(expected.find("Version=1\r\n[Data]"), 9, "Version=2");
    EXPECT_EQ(doc.FileBytes(), expected);
}

TEST(IniDocument, LfFileIsRewrittenWithCrLf) {
    IniDocument doc = IniDocument::Parse("[S]\nK=v\nfree\nmore free\n");
    doc.Set("S", "K", "w");
    // After a Set, the free lines also end in CR LF.
    EXPECT_EQ(doc.FileBytes(), "[S]\r\nK=w\r\nfree\r\nmore free\r\n");
}

TEST(IniDocument, LineBreaksAndNulInWrittenTextBecomeBlanks) {
    IniDocument doc;
    // The length 6 keeps the NUL: CR, LF and NUL each become one blank, giving "a  b c", while the
    // names lose the blanks from their line breaks.
    doc.Set("S\r\n", "K\n", std::string("a\r\nb\0c", 6));
    EXPECT_EQ(doc.FileBytes(), "[S]\r\nK=a  b c\r\n");
    EXPECT_EQ(doc.Get("S", "K"), "a  b c");
}

TEST(IniDocument, AValueReadIsWhatAWriteOfItKeeps) {
    // It ends at a NUL; a CR inside it is a blank.
    const IniDocument doc =
        IniDocument::Parse(std::string("[S]\r\nName=B \0\0xyz\r\nEmpty=\0x\r\nCr=a\rb\r\r\n", 38));
    EXPECT_EQ(doc.Get("S", "Name"), "B");
    EXPECT_EQ(doc.Get("S", "Empty"), "");
    // "a\rb\r" reads as "a b": the inner CR becomes a blank and the CR just before the line end
    // leaves nothing.
    EXPECT_EQ(doc.Get("S", "Cr"), "a b");
    IniDocument written;
    for (const char* key : {"Name", "Empty", "Cr"}) written.Set("S", key, *doc.Get("S", key));
    const IniDocument reread = IniDocument::Parse(written.FileBytes());
    for (const char* key : {"Name", "Empty", "Cr"}) EXPECT_EQ(reread.Get("S", key), doc.Get("S", key));
}

TEST(IniDocument, LongValuesAreNotCut) {
    IniDocument doc;
    const std::string value(300, 'x');
    doc.Set("S", "K", value);
    EXPECT_EQ(IniDocument::Parse(doc.FileBytes()).Get("S", "K"), value);
}

TEST(IniDocument, TextIsUtf8InsideAndWindows1252InTheFile) {
    IniDocument doc;
    doc.Set("S", "Name", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xE4\xB8\xAD");  // u-umlaut, sharp s, euro, CJK
    // The CJK character has no Windows-1252 byte and is stored as ?, so Get returns ? too.
    EXPECT_EQ(doc.FileBytes(), "[S]\r\nName=Gr\xFC\xDF \x80 ?\r\n");
    EXPECT_EQ(doc.Get("S", "Name"), "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC ?");
}

TEST(IniDocument, DeletesKeysAndSections) {
    IniDocument doc = IniDocument::Parse("[A]\r\nK=1\r\nL=2\r\n[B]\r\nM=3\r\n");
    EXPECT_TRUE(doc.DeleteKey("a", "k"));
    // Each delete reports false once nothing of that name is left.
    EXPECT_FALSE(doc.DeleteKey("a", "k"));
    EXPECT_TRUE(doc.DeleteSection("B"));
    EXPECT_FALSE(doc.DeleteSection("B"));
    EXPECT_EQ(doc.FileBytes(), "[A]\r\nL=2\r\n");
}

TEST(IniDocument, FindsTheFirstSectionOfANameAmongManyThroughEveryChange) {
    // Sections "S 0" to "S 2999", each followed by a second of its name in
    // upper case that never counts.
    std::string bytes;
    // This builds 6,000 sections, each "S i" followed by "s i".
    for (int i = 0; i < 3000; ++i)
        bytes += "[S " + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n[s " + std::to_string(i) +
                 "]\r\nK=second\r\n";
    IniDocument doc = IniDocument::Parse(bytes);
    const auto value = [&](int i) { return doc.Get("s " + std::to_string(i), "k").value_or("missing"); };
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(value(i), std::to_string(i)) << i;

    for (int i = 3000; i < 9000; ++i) doc.Set("S " + std::to_string(i), "K", std::to_string(i));  // grows
    doc.Set("s 5", "K", "first");  // an existing section, not a new one
    for (int i = 0; i < 9000; ++i) ASSERT_EQ(value(i), i == 5 ? "first" : std::to_string(i)) << i;

    // The lower-case "s 7" becomes the first match, and a second delete removes it too.
    EXPECT_TRUE(doc.DeleteSection("S 7"));  // its second now comes first
    EXPECT_EQ(value(7), "second");
    EXPECT_TRUE(doc.DeleteSection("S 7"));
    EXPECT_EQ(value(7), "missing");
    EXPECT_EQ(value(8), "8");
    EXPECT_EQ(value(8999), "8999");

    // The copy is separate, so later Sets on doc don't show in it.
    const IniDocument copy = doc;
    doc.Set("New", "K", "v");
    EXPECT_EQ(copy.Get("S 8998", "K"), "8998");
    EXPECT_EQ(copy.Get("New", "K"), std::nullopt);
    EXPECT_EQ(IniDocument().Get("S 1", "K"), std::nullopt);
}

TEST(IniDocument, ReadsAndWritesFiles) {
    const fs::path dir = fs::temp_directory_path() / "zvr_inidocument_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    IniDocument doc;
    std::string error;
    EXPECT_TRUE(doc.ReadFile(dir / "missing.ini", &error));  // a missing file is empty
    EXPECT_TRUE(doc.SectionNames().empty());
    doc.Set("S", "K", "v");
    ASSERT_TRUE(doc.WriteFile(dir / "a.ini", &error)) << error;
    EXPECT_EQ(ReadBytes(dir / "a.ini"), "[S]\r\nK=v\r\n");
    IniDocument again;
    ASSERT_TRUE(again.ReadFile(dir / "a.ini"));
    EXPECT_EQ(again.Get("s", "k"), "v");

    // Writing into a folder that doesn't exist fails and fills error.
    EXPECT_FALSE(doc.WriteFile(dir / "no such folder" / "b.ini", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(again.ReadFile(dir, &error));  // a folder is no file
    fs::remove_all(dir);
}
