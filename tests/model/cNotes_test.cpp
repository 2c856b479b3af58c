/*
 * Tests cNotes, which holds one text and reports through a RecordingDesktop. IsDirty compares the
 * current text byte for byte with the text last saved or cleared. SaveData appends a [Notes] block
 * whose second line gives the number of characters the text takes in the file, and LoadData reads
 * the first block back.
 */
#include "model/cNotes.h"

#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(cNotes, ChangesCountWhatEverDiffersCaseIncluded) {
    RecordingDesktop desktop;
    cNotes notes(desktop);
    EXPECT_EQ(notes.data(), "");
    EXPECT_FALSE(notes.IsDirty());
    notes.SetData("");
    EXPECT_FALSE(notes.IsDirty());
    notes.SetData("Hello");
    EXPECT_TRUE(notes.IsDirty());
    notes.Clear();
    EXPECT_EQ(notes.data(), "");
    EXPECT_FALSE(notes.IsDirty());
    notes.SetData("Hello");
    notes.Clear();
    notes.SetData("");
    EXPECT_FALSE(notes.IsDirty());
    notes.SetData("Hello");
    ASSERT_TRUE(notes.SaveData((fs::temp_directory_path() / "zvr_cnotes_test.zvr").string()));
    EXPECT_FALSE(notes.IsDirty());
    notes.SetData("HELLO");  // only the case differs: still a change
    EXPECT_TRUE(notes.IsDirty());
    EXPECT_EQ(notes.data(), "HELLO");
    fs::remove(fs::temp_directory_path() / "zvr_cnotes_test.zvr");
}

// The count 5 covers the e acute, the euro, CR, LF and x, each one byte in the file.
TEST(cNotes, BlockLengthCountsFileCharacters) {
    RecordingDesktop desktop;
    cNotes notes(desktop);
    const fs::path path = fs::temp_directory_path() / "zvr_cnotes_length.zvr";
    fs::remove(path);
    notes.SetData("\xC3\xA9\xE2\x82\xAC\r\nx");  // e acute and euro: one character each in the file
    ASSERT_TRUE(notes.SaveData(path.string()));
    notes.SetData("\xE4\xB8\xAD");  // a character the file cannot hold becomes "?"
    ASSERT_TRUE(notes.SaveData(path.string()));  // appended after the first block
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "[Notes]\r\n 5 \r\n\xE9\x80\r\nx\r\n[Notes]\r\n 1 \r\n?\r\n");
    ASSERT_TRUE(notes.LoadData(path.string()));  // the first block counts
    EXPECT_EQ(notes.data(), "\xC3\xA9\xE2\x82\xAC\r\nx");
    fs::remove(path);
}
