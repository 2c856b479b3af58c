/*
 * Checks cErrorLog through its public calls. Add stores entries and counts them by type, and the
 * accessors throw SubscriptError outside the stored range. Clear resets both entries and counts,
 * and Export writes a fixed CRLF report. Each test gets a fresh log bound to a RecordingDesktop,
 * whose Boxes list records every message box the log raises, plus a per-process temporary folder
 * that SetUp creates and TearDown removes. The export tests compare whole files byte for byte, so
 * any change to the report's layout, padding or encoding must be mirrored here.
 */
#include "model/Errors.h"
#include "model/cErrorLog.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the CRLF line ends and single-byte characters reach the comparison
// exactly as written.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing, or deleting, each other's folder.
        folder = fs::temp_directory_path() / ("errorlog_test_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    RecordingDesktop desktop;
    // Declared after desktop, so desktop is already constructed when the log's initializer takes
    // it.
    cErrorLog log{desktop};
    fs::path folder;
};

// The texts are padded to seven characters so the message column of the export lines up; the
// out-of-range values 3 and -1 both give the padded question mark.
TEST_F(ErrorLogTest, TypeTextsAreSevenCharacters) {
    EXPECT_EQ(cErrorLog::ErrorTypeDesc(0), "ERROR  ");
    EXPECT_EQ(cErrorLog::ErrorTypeDesc(1), "WARNING");
    EXPECT_EQ(cErrorLog::ErrorTypeDesc(2), "INFO   ");
    EXPECT_EQ(cErrorLog::ErrorTypeDesc(3), "?      ");
    EXPECT_EQ(cErrorLog::ErrorTypeDesc(-1), "?      ");
}

TEST_F(ErrorLogTest, AddCountsByTypeAndStores) {
    log.Add(7, ErrorType::Error, "e");
    log.Add(8, ErrorType::Warning, "w");
    log.Add(9, ErrorType::Warning, "w2");
    log.Add(10, ErrorType::Information, "i");
    // Type 5 is stored as given but counted in none of the three totals, so the totals add up to 4
    // while NumberOfEntries is 5.
    log.Add(11, 5, "odd");
    EXPECT_EQ(log.NumberOfEntries(), 5);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.WarningCount(), 2);
    EXPECT_EQ(log.InfoCount(), 1);
    EXPECT_EQ(log.Key(4), 11);
    EXPECT_EQ(log.TypeOfError(4), 5);
    EXPECT_EQ(log.Message(4), "odd");
    EXPECT_EQ(log.Message(1), "w");
}

// After one Add only index 0 exists, so -1, 1 and 64000 all throw; after Clear even 0 does.
TEST_F(ErrorLogTest, IndexesOutsideTheStoredEntriesThrow) {
    log.Add(0, 0, "x");
    EXPECT_THROW(log.Message(1), SubscriptError);
    EXPECT_THROW(log.Key(-1), SubscriptError);
    EXPECT_THROW(log.TypeOfError(64000), SubscriptError);
    log.Clear();
    EXPECT_THROW(log.Message(0), SubscriptError);
}

TEST_F(ErrorLogTest, ClearStartsOver) {
    log.Add(1, 0, "a");
    log.Add(2, 1, "b");
    log.Add(3, 2, "c");
    log.Clear();
    EXPECT_EQ(log.NumberOfEntries(), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(log.WarningCount(), 0);
    EXPECT_EQ(log.InfoCount(), 0);
    log.Add(4, 1, "d");
    EXPECT_EQ(log.NumberOfEntries(), 1);
    EXPECT_EQ(log.Key(0), 4);
    EXPECT_EQ(log.Message(0), "d");
}

// Even with no entries the header is written: a blank line, a 48-dash rule, three count lines,
// another rule and a blank line, each ending in CRLF.
TEST_F(ErrorLogTest, EmptyLogExportsSevenLines) {
    const fs::path file = folder / "ImportError.log";
    ASSERT_TRUE(log.Export(file.string()));
    const std::string dashes(48, '-');
    EXPECT_EQ(ReadBytes(file), "\r\n" + dashes +
                                   "\r\n"
                                   "Number Of Informational Messages:  0 \r\n"
                                   "Number Of Warnings:                0 \r\n"
                                   "Number Of Errors:                  0 \r\n" +
                                   dashes + "\r\n\r\n");
    EXPECT_TRUE(desktop.Boxes.empty());
}

// Entry lines are numbered by position as eight zero-padded digits, not by Key, so keys 3, 99, 5
// and 5 never appear and the duplicate key 5 is listed twice.
TEST_F(ErrorLogTest, ExportListsEntriesInWindows1252) {
    log.Add(3, ErrorType::Information, "first");
    // Held as UTF-8 in the log, the two-byte é is written as the single Windows-1252 byte E9.
    log.Add(99, ErrorType::Warning, "caf\xC3\xA9");  // UTF-8 inside the program
    log.Add(5, 7, "odd type");
    log.Add(5, ErrorType::Warning, "again");
    const fs::path file = folder / "ImportError.log";
    ASSERT_TRUE(log.Export(file.string()));
    const std::string dashes(48, '-');
    EXPECT_EQ(ReadBytes(file), "\r\n" + dashes +
                                   "\r\n"
                                   "Number Of Informational Messages:  1 \r\n"
                                   "Number Of Warnings:                2 \r\n"
                                   "Number Of Errors:                  0 \r\n" +
                                   dashes +
                                   "\r\n\r\n"
                                   "00000000  INFO     first\r\n"
                                   "00000001  WARNING  caf\xE9\r\n"
                                   "00000002  ?        odd type\r\n"
                                   "00000003  WARNING  again\r\n");
}

TEST_F(ErrorLogTest, ExportReplacesTheFile) {
    const fs::path file = folder / "ImportError.log";
    std::ofstream(file) << std::string(10000, 'x');
    ASSERT_TRUE(log.Export(file.string()));
    // Each count line is 39 bytes and each rule is 50 (48 dashes plus CRLF), so 2+50+117+50+2
    // gives 221 bytes; none of the earlier 10000 bytes may remain.
    EXPECT_EQ(ReadBytes(file).size(), 2 + 50 + 3 * (34 + 3 + 2) + 50 + 2u);
}

// IsFull turns true only once 64000 entries are stored. The 64001st Add is still counted in
// ErrorCount but is not stored.
TEST_F(ErrorLogTest, StoresOnlyTheFirst64000ButCountsAll) {
    for (int i = 0; i < 64001; ++i) {
        EXPECT_EQ(log.IsFull(), i >= 64000);
        // append, not "m" + ...: GCC 12 takes that for an overlapping copy (-Wrestrict).
        log.Add(i, ErrorType::Error, std::string("m").append(std::to_string(i)));
    }
    EXPECT_EQ(log.NumberOfEntries(), 64000);
    EXPECT_EQ(log.ErrorCount(), 64001);
    EXPECT_EQ(log.Message(63999), "m63999");
    EXPECT_THROW(log.Message(64000), SubscriptError);

    const fs::path file = folder / "ImportError.log";
    ASSERT_TRUE(log.Export(file.string()));
    const std::string text = ReadBytes(file);
    EXPECT_NE(text.find("Number Of Errors:                  64001 \r\n"), std::string::npos);
    EXPECT_NE(text.find("00063999  ERROR    m63999\r\n"), std::string::npos);
    EXPECT_EQ(text.find("00064000"), std::string::npos);
    // 27 bytes is one entry line: 8 digits, 2 spaces, 7 type characters, 2 spaces, the 6-character
    // message and CRLF, so nothing follows the last stored entry.
    EXPECT_EQ(text.substr(text.size() - 27), "00063999  ERROR    m63999\r\n");
}

// A failed open raises one OK-only critical box titled Open File, whose text names the path and
// the reason, followed by five spaces. Export returns false, creates neither the folder nor the
// file, and leaves the entries in place.
TEST_F(ErrorLogTest, ExportToAMissingFolderSaysSoAndLeavesNoFile) {
    log.Add(0, 0, "x");
    const fs::path file = folder / "missing" / "ImportError.log";
    EXPECT_FALSE(log.Export(file.string()));
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
    EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(desktop.Boxes[0].Buttons, MsgButtons::OK);
    EXPECT_EQ(desktop.Boxes[0].Text,
              "Error Opening File " + file.string() + ", No such file or directory     ");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_EQ(log.NumberOfEntries(), 1);
}

// A path below a regular file fails the same way, so only the box's title is checked.
TEST_F(ErrorLogTest, ExportBelowARegularFileFails) {
    std::ofstream(folder / "plain") << "x";
    EXPECT_FALSE(log.Export((folder / "plain" / "ImportError.log").string()));
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
}

}  // namespace
