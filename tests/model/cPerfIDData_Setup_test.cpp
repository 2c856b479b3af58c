/*
 * Tests how cPerfIDData saves and loads its PerfID table, either as an INI setup file or as an
 * in-memory IniDocument. The fixture gives each test a fresh folder, a RecordingDesktop that
 * collects the message boxes shown, and a table bound to that desktop. MakeTwo fills two PerfIDs
 * with non-default values, and kTwoPerfIDs is the exact file SaveSetup must write for them. Tests
 * check the returned flag, the file bytes, every field, SetupFilename, IsDefaultSetup, IsDirty and
 * the boxes recorded.
 */
#include "model/cPerfIDData.h"
#include "platform/IniDocument.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// SetUp removes any folder left by an earlier run of the same test before creating it again.
class SetupFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("zvr_setup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string File(const std::string& name) const { return (m_Dir / name).string(); }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }
    // Two PerfIDs with every field set away from its default.
    void MakeTwo(cPerfIDData& t) {
        // The exit bit is set before the entries are added. PerfID 0 gets no exit ID of its own,
        // and kTwoPerfIDs expects 40000012 for it, which is entry 0x12 with bit 30 added.
        t.SetBitToSetForExit(30);
        t.Add(0);
        t.Add(1);
        t.SetName(0, "Idle Task");
        t.SetEntryID(0, 0x12);
        t.SetName(1, "ISR");
        t.SetEntryID(1, 0x7F);
        t.SetExitID(1, static_cast<std::int32_t>(0x80000000u));
        t.SetCalcCpu(1, false);
        t.SetColor(1, 0x123456);
        t.SetAutoHide(false);
        t.Hide(1);
    }

    RecordingDesktop desktop;
    cPerfIDData table{desktop};
    fs::path m_Dir;
};

// IDs are written as eight hex digits, booleans as True or False and colours in decimal, so
// 0x123456 appears as 1193046.
const char* const kTwoPerfIDs =
    "[PerfID Table]\r\nVersion=1\r\nAuto Hide=False\r\nAuto Set Bit For Exit=True\r\n"
    "Bit To Set For Exit=30\r\nNumber Of PerfIDs=2\r\n"
    "[PerfID 0]\r\nName=Idle Task\r\nEntry ID=00000012\r\nExit ID=40000012\r\nCalc CPU=True\r\n"
    "Color=65280\r\nHide=False\r\n"
    "[PerfID 1]\r\nName=ISR\r\nEntry ID=0000007F\r\nExit ID=80000000\r\nCalc CPU=False\r\n"
    "Color=1193046\r\nHide=True\r\n";

// The ASSERT on the count stops the loop from reading past the shorter table.
void ExpectSameTable(const cPerfIDData& a, const cPerfIDData& b) {
    ASSERT_EQ(a.NumberOfPerfIDs(), b.NumberOfPerfIDs());
    EXPECT_EQ(a.AutoHide(), b.AutoHide());
    EXPECT_EQ(a.AutoSetBitForExit(), b.AutoSetBitForExit());
    EXPECT_EQ(a.BitToSetForExit(), b.BitToSetForExit());
    for (std::int32_t i = 0; i < a.NumberOfPerfIDs(); ++i) {
        EXPECT_EQ(a.Name(i), b.Name(i));
        EXPECT_EQ(a.EntryID(i), b.EntryID(i));
        EXPECT_EQ(a.ExitID(i), b.ExitID(i));
        EXPECT_EQ(a.CalcCpu(i), b.CalcCpu(i));
        EXPECT_EQ(a.Color(i), b.Color(i));
        EXPECT_EQ(a.IsHidden(i), b.IsHidden(i));
    }
}

}  // namespace

// A save with the flag true records the path, marks the setup as default and clears the dirty
// flag. Loading into a dirty table does the same and shows no box.
TEST_F(SetupFileTest, SavesTheCurrentLayoutAndReadsItBack) {
    MakeTwo(table);
    const std::string path = File("two.PerfIDSetup");
    ASSERT_TRUE(table.SaveSetup(path, true));
    EXPECT_EQ(Read(path), kTwoPerfIDs);
    EXPECT_EQ(table.SetupFilename(), path);
    EXPECT_TRUE(table.IsDefaultSetup());
    EXPECT_FALSE(table.IsDirty());

    cPerfIDData loaded(desktop);
    loaded.Add(0);  // dirty before the load
    ASSERT_TRUE(loaded.LoadSetup(path, true));
    ExpectSameTable(loaded, table);
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_TRUE(loaded.IsDefaultSetup());
    EXPECT_EQ(loaded.SetupFilename(), path);
    EXPECT_TRUE(desktop.Boxes.empty());
}

// With the flag false, neither save nor load changes SetupFilename, and IsDefaultSetup becomes
// false. Such a save leaves the table dirty, while the load clears the dirty flag; Name(0) being
// "changed" proves the second file was read.
TEST_F(SetupFileTest, NotDefaultSetupKeepsTheFileNameAndDirtyFlagOnSave) {
    MakeTwo(table);
    ASSERT_TRUE(table.SaveSetup(File("default"), true));
    table.SetName(0, "changed");
    ASSERT_TRUE(table.SaveSetup(File("other"), false));
    EXPECT_EQ(table.SetupFilename(), File("default"));
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_TRUE(table.IsDirty());

    ASSERT_TRUE(table.LoadSetup(File("default"), true));
    ASSERT_TRUE(table.LoadSetup(File("other"), false));
    EXPECT_EQ(table.SetupFilename(), File("default"));
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_FALSE(table.IsDirty());
    EXPECT_EQ(table.Name(0), "changed");
}

// Saving writes the file anew, so sections the table does not have, such as Extra or PerfID 1
// beyond a one-entry table, are gone.
TEST_F(SetupFileTest, SaveReplacesTheWholeOldFile) {
    const std::string path = WriteFile("old", std::string(kTwoPerfIDs) + "[Extra]\r\nKey=1\r\n[PerfID 5]\r\nName=x\r\n");
    table.Add(0);
    ASSERT_TRUE(table.SaveSetup(path, true));
    EXPECT_EQ(Read(path).find("Extra"), std::string::npos);
    EXPECT_EQ(Read(path).find("PerfID 1"), std::string::npos);
}

// A file that cannot be created, and one whose content cannot be written
// whole (as on a full disk), each with its own message.
TEST_F(SetupFileTest, FailedSaveSaysSoAndKeepsFlagsAndOldFile) {
    // Each failure shows one critical box titled Open File whose text names the path and the
    // system error and ends in five spaces. The table stays dirty, not default and without a file
    // name, and the existing file keeps its bytes.
    const std::string kept = WriteFile("kept.PerfIDSetup", "old setup");
    const struct {
        std::string Path;
        rlim_t SizeLimit;  // 0: none
        std::string Text;
    } cases[] = {
        {File("missing folder/x.PerfIDSetup"), 0,
         "Error Opening File " + File("missing folder/x.PerfIDSetup") + ", No such file or directory     "},
        {kept, 64, "Error Writing File " + kept + ", File too large     "},
    };
    MakeTwo(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        desktop.Boxes.clear();
        bool saved = true;
        {
            // Only the second case builds a FileSizeLimit, and only for the span of this block.
            std::optional<FileSizeLimit> limit;
            if (c.SizeLimit) limit.emplace(c.SizeLimit);
            saved = table.SaveSetup(c.Path, true);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(desktop.Boxes.size(), 1u);
        EXPECT_EQ(desktop.Boxes[0].Text, c.Text);
        EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
        EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
        EXPECT_TRUE(table.IsDirty());
        EXPECT_FALSE(table.IsDefaultSetup());
        EXPECT_EQ(table.SetupFilename(), "");
    }
    EXPECT_EQ(Read(kept), "old setup");
}

// A file that does not exist, or an empty path, makes LoadSetup return false without a box and
// leaves the table, its dirty flag and its file name unchanged.
TEST_F(SetupFileTest, MissingFileChangesNothingAndSaysNothing) {
    table.Add(0);
    EXPECT_FALSE(table.LoadSetup(File("nope"), true));
    EXPECT_FALSE(table.LoadSetup("", true));
    EXPECT_TRUE(table.IsDirty());
    EXPECT_EQ(table.NumberOfPerfIDs(), 1);
    EXPECT_EQ(table.SetupFilename(), "");
    EXPECT_TRUE(desktop.Boxes.empty());
}

// Missing keys read as: auto hide and auto exit bit on, bit 31, both IDs 0, CPU off, colour 65280
// and not hidden. A file without the table section loads as zero PerfIDs and still returns true.
TEST_F(SetupFileTest, MissingKeysReadAsDefaults) {
    MakeTwo(table);
    const std::string path = WriteFile("bare", "[PerfID Table]\r\nNumber Of PerfIDs=1\r\n[PerfID 0]\r\nName=Only\r\n");
    ASSERT_TRUE(table.LoadSetup(path, false));
    EXPECT_TRUE(table.AutoHide());
    EXPECT_TRUE(table.AutoSetBitForExit());
    EXPECT_EQ(table.BitToSetForExit(), 31);
    ASSERT_EQ(table.NumberOfPerfIDs(), 1);
    EXPECT_EQ(table.Name(0), "Only");
    EXPECT_EQ(table.EntryID(0), 0);
    EXPECT_EQ(table.ExitID(0), 0);
    EXPECT_FALSE(table.CalcCpu(0));
    EXPECT_EQ(table.Color(0), 65280);
    EXPECT_FALSE(table.IsHidden(0));

    ASSERT_TRUE(table.LoadSetup(WriteFile("empty", "[Other]\r\nx=1\r\n"), false));
    EXPECT_EQ(table.NumberOfPerfIDs(), 0);
    EXPECT_TRUE(desktop.Boxes.empty());
}

// The lookups still succeed for "perfid table", "PERFID 0" and "exit id = 5", so section and key
// names are found regardless of case and of spaces around the key. Entry ID 12 reads as hex 0x12,
// and colour -1 is kept.
TEST_F(SetupFileTest, RecordsAreStoredAsRead) {
    // "true" is not "True"; IDs that break the exit-bit rule stay as they are.
    const std::string path = WriteFile(
        "raw", "[perfid table]\r\nnumber of perfids= 1 \r\n[PERFID 0]\r\nCalc CPU=true\r\nEntry ID=12\r\n"
               "exit id = 5\r\nHide=TRUE\r\nColor=-1\r\n");
    ASSERT_TRUE(table.LoadSetup(path, false));
    ASSERT_EQ(table.NumberOfPerfIDs(), 1);
    EXPECT_FALSE(table.CalcCpu(0));
    EXPECT_FALSE(table.IsHidden(0));
    EXPECT_EQ(table.EntryID(0), 0x12);
    EXPECT_EQ(table.ExitID(0), 5);
    EXPECT_EQ(table.Color(0), -1);
    EXPECT_TRUE(desktop.Boxes.empty());
}

// Files in the older Task Table layout load as PerfIDs, and Use MSB For Exit becomes
// AutoSetBitForExit. With it True, exit ID 00000081 gives bit 7 and 80000001 gives bit 31; with it
// False the bit is 31. The 12 set beforehand is replaced in every case.
TEST_F(SetupFileTest, OlderLayoutDerivesTheExitBit) {
    struct Case {
        const char* UseMsb;
        const char* ExitID;
        std::int16_t Bit;
    };
    for (const Case& c : {Case{"True", "00000081", 7}, Case{"True", "80000001", 31}, Case{"False", "00000081", 31}}) {
        const std::string path = WriteFile(
            "old", std::string("[Task Table]\r\nAuto Hide=False\r\nUse MSB For Exit=") + c.UseMsb +
                       "\r\nNumber Of Tasks=2\r\n[Task 0]\r\nName=T0\r\nEntry ID=1\r\nExit ID=" + c.ExitID +
                       "\r\nCalc CPU=True\r\nColor=255\r\nHide=False\r\n[Task 1]\r\nName=T1\r\n");
        table.SetBitToSetForExit(12);
        ASSERT_TRUE(table.LoadSetup(path, true));
        EXPECT_EQ(table.BitToSetForExit(), c.Bit) << c.UseMsb << " " << c.ExitID;
        EXPECT_EQ(table.AutoSetBitForExit(), std::string(c.UseMsb) == "True");
        EXPECT_FALSE(table.AutoHide());
        ASSERT_EQ(table.NumberOfPerfIDs(), 2);
        EXPECT_EQ(table.Name(0), "T0");
        EXPECT_EQ(table.Color(0), 255);
        EXPECT_EQ(table.Name(1), "T1");
    }
}

// Beside the current table, a section named exactly "Task Table" makes the
// file the older layout (one task); any other name leaves it current.
TEST_F(SetupFileTest, OlderLayoutIsKnownByItsWholeSectionName) {
    const struct {
        const char* Section;
        bool Older;
    } cases[] = {
        {"Task Table", true},
        {"My Task Table 2", false},  // only contains the words
        {"task table", false},       // compared as written
        {"TASK TABLE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Section);
        const std::string path =
            WriteFile("both", std::string(kTwoPerfIDs) + "[" + c.Section + "]\r\nNumber Of Tasks=1\r\n");
        ASSERT_TRUE(table.LoadSetup(path, false));
        // Only the exact name switches to the older one-task table; otherwise the two PerfIDs of
        // kTwoPerfIDs load.
        EXPECT_EQ(table.NumberOfPerfIDs(), c.Older ? 1 : 2);
        EXPECT_EQ(table.BitToSetForExit(), c.Older ? 7 : 30);  // a task without an exit ID: 8-bit IDs
    }
}

// Values that are out of range or unreadable are replaced, and all of them are reported in one
// exclamation box titled Open File. A count above 64 becomes 64, and a negative or non-numeric
// count becomes 0. A bit above 31 becomes 31, a negative bit 0 and text 31. An entry ID with 0x
// becomes 0. The exit ID 123456789 is rejected, while 0000000012, longer but with leading zeros,
// reads as 0x12. An empty ID reads as 0 and ffffffff as -1, both without a warning.
TEST_F(SetupFileTest, ValuesThatDoNotFitTakeDefaultsWithOneWarning) {
    struct Case {
        std::string Settings;   // keys of "PerfID Table"
        std::string Record;     // keys of "PerfID 0"
        std::int32_t Count;
        std::int16_t Bit;
        std::int32_t EntryID;
        std::int32_t ExitID;
        std::int32_t Color;
        std::string Mentions;   // part of the warning; empty: no warning
    };
    const std::vector<Case> cases = {
        {"Number Of PerfIDs=99\r\n", "", 64, 31, 0, 0, 65280, "Number Of PerfIDs = \"99\", now 64"},
        {"Number Of PerfIDs=-3\r\n", "", 0, 31, 0, 0, 65280, "now 0"},
        {"Number Of PerfIDs=two\r\n", "", 0, 31, 0, 0, 65280, "Number Of PerfIDs = \"two\""},
        {"Number Of PerfIDs=1\r\nBit To Set For Exit=40\r\n", "", 1, 31, 0, 0, 65280, "= \"40\", now 31"},
        {"Number Of PerfIDs=1\r\nBit To Set For Exit=-2\r\n", "", 1, 0, 0, 0, 65280, "now 0"},
        {"Number Of PerfIDs=1\r\nBit To Set For Exit=x\r\n", "", 1, 31, 0, 0, 65280, "now 31"},
        {"Number Of PerfIDs=1\r\n", "Entry ID=0x12\r\nExit ID=80000012\r\n", 1, 31, 0,
         static_cast<std::int32_t>(0x80000012u), 65280, "PerfID 0, Entry ID = \"0x12\", now 00000000"},
        {"Number Of PerfIDs=1\r\n", "Entry ID=12\r\nExit ID=123456789\r\n", 1, 31, 0x12, 0, 65280, "Exit ID"},
        {"Number Of PerfIDs=1\r\n", "Entry ID=0000000012\r\nColor=green\r\n", 1, 31, 0x12, 0, 65280,
         "Color = \"green\", now 65280"},
        {"Number Of PerfIDs=1\r\n", "Entry ID=\r\nExit ID=ffffffff\r\n", 1, 31, 0, -1, 65280, ""},
    };
    for (const Case& c : cases) {
        desktop.Boxes.clear();
        // A fresh table for each case, so no value carries over from the case before.
        cPerfIDData t(desktop);
        const std::string path =
            WriteFile("bad", "[PerfID Table]\r\n" + c.Settings + "[PerfID 0]\r\nName=A\r\n" + c.Record);
        ASSERT_TRUE(t.LoadSetup(path, false));
        EXPECT_EQ(t.NumberOfPerfIDs(), c.Count) << c.Settings;
        EXPECT_EQ(t.BitToSetForExit(), c.Bit) << c.Settings;
        if (c.Count > 0) {
            EXPECT_EQ(t.EntryID(0), c.EntryID) << c.Record;
            EXPECT_EQ(t.ExitID(0), c.ExitID) << c.Record;
            EXPECT_EQ(t.Color(0), c.Color) << c.Record;
        }
        if (c.Mentions.empty()) {
            EXPECT_TRUE(desktop.Boxes.empty()) << c.Record;
            continue;
        }
        ASSERT_EQ(desktop.Boxes.size(), 1u) << c.Settings << c.Record;
        EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
        EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Exclamation);
        // The box text starts with this fixed line naming the path, then lists the replacements,
        // and ends in five spaces.
        EXPECT_EQ(desktop.Boxes[0].Text.rfind("WARNING: Values In File " + path + " That Do Not Fit Were Replaced: ", 0), 0u);
        EXPECT_NE(desktop.Boxes[0].Text.find(c.Mentions), std::string::npos) << desktop.Boxes[0].Text;
        EXPECT_EQ(desktop.Boxes[0].Text.substr(desktop.Boxes[0].Text.size() - 5), "     ");
    }
}

// Sixty-four bad entry IDs still give a single box. It ends with "; and 59 more", so five are
// named in full.
TEST_F(SetupFileTest, ManyBadValuesStillGiveOneShortWarning) {
    std::string text = "[PerfID Table]\r\nNumber Of PerfIDs=64\r\n";
    for (int i = 0; i < 64; ++i) text += "[PerfID " + std::to_string(i) + "]\r\nEntry ID=zz\r\n";
    ASSERT_TRUE(table.LoadSetup(WriteFile("many", text), false));
    EXPECT_EQ(table.NumberOfPerfIDs(), 64);
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_NE(desktop.Boxes[0].Text.find("; and 59 more"), std::string::npos);
}

// A folder given as the file cannot be read: LoadSetup returns false, shows one Open File box and
// leaves the table as it was.
TEST_F(SetupFileTest, UnreadableFileIsReportedAndChangesNothing) {
    table.Add(0);
    fs::create_directories(File("folder"));
    EXPECT_FALSE(table.LoadSetup(File("folder"), true));
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
    EXPECT_EQ(table.NumberOfPerfIDs(), 1);
    EXPECT_TRUE(table.IsDirty());
}

// Saving to an IniDocument gives the same bytes as the file, and with the flag false it does not
// mark the table default or clean. LoadSetup from that document returns an empty string and
// rebuilds an identical table.
TEST_F(SetupFileTest, InMemorySetupForDataFiles) {
    MakeTwo(table);
    IniDocument ini;
    table.SaveSetup(ini, false);
    EXPECT_EQ(ini.FileBytes(), kTwoPerfIDs);
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_TRUE(table.IsDirty());
    cPerfIDData loaded(desktop);
    EXPECT_EQ(loaded.LoadSetup(ini, false), "");
    ExpectSameTable(loaded, table);
}
