/*
 * Tests the work file that cDataFile writes and reads. The file holds a [Quevra] version line,
 * then a [Notes] block whose first line gives the notes' length, then the [PerfID Table] with one
 * section per PerfID, then a [Data] block: a state count followed by a value line and a time line
 * for each state. Each test gets a fresh directory under the temp path and one recording desktop
 * shared by the notes, table and trace, and must restore the global decimal separator if it
 * changes it. Save is checked byte for byte, and Load is checked for full round trips and for
 * refusals that raise one box and leave all three objects untouched. The notes, table and trace
 * can also write their own blocks one at a time, and these must add up to the same file.
 */
#include "model/cDataFile.h"

#include "model/NumberFormat.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/IniDocument.h"
#include "support/AddressSpaceLimit.h"
#include "support/PerfLogWriter.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The exit ID of MakeSmallWork's PerfID, which is 0x12 with bit 31 set. As a signed 32-bit value
// it is -2147483630, the number the data block holds.
constexpr std::int32_t k80000012 = static_cast<std::int32_t>(0x80000012u);

// The three objects of one piece of work, on one recording desktop.
class DataFileTest : public ::testing::Test {
protected:
    // The directory is named after the running test so tests never share files. It is removed
    // first so leftovers from an earlier run cannot be read back.
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("zvr_datafile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    // Tests that switch to a comma separator would otherwise leave it set for the tests that run
    // after them.
    void TearDown() override {
        NumberFormat::SetDecimalSeparator('.');
        fs::remove_all(m_Dir);
    }

    std::string File(const std::string& name) const { return (m_Dir / name).string(); }
    // Binary mode keeps every carriage return, so the CRLF layout can be compared exactly.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes the bytes as given, with no line-end translation, and returns the full path for Load.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }

    // One PerfID "Task" (entry 0x12, exit 0x80000012) and two states of it.
    void MakeSmallWork() {
        // Saved as it is, this work gives exactly kSmallFile.
        table.Add(0);
        table.SetName(0, "Task");
        table.SetEntryID(0, 0x12);
        trace.Clear();
        trace.Add(0x12, 1234.5, 0);
        trace.Add(k80000012, 2000, 0);
        trace.Refresh();
        notes.SetData("a\r\nb");
    }

    RecordingDesktop desktop;
    cNotes notes{desktop};
    cPerfIDData table{desktop};
    cTimingData trace{table, desktop};
    fs::path m_Dir;
};

// A number field has a space before a non-negative value and one after any value; a negative value
// takes a minus sign in place of the leading space. The notes length of 4 counts a, carriage
// return, line feed and b, and 18 is 0x12 in decimal.
const std::string kSmallFile =
    "[Quevra]\r\nVersion=1\r\n"
    "[Notes]\r\n 4 \r\na\r\nb\r\n"
    "[PerfID Table]\r\nVersion=1\r\nAuto Hide=True\r\nAuto Set Bit For Exit=True\r\nBit To Set For Exit=31\r\n"
    "Number Of PerfIDs=1\r\n"
    "[PerfID 0]\r\nName=Task\r\nEntry ID=00000012\r\nExit ID=80000012\r\nCalc CPU=True\r\nColor=65280\r\n"
    "Hide=False\r\n"
    "[Data]\r\n 2 \r\n 18 \r\n 1234.5 \r\n-2147483630 \r\n 2000 \r\n";

}  // namespace

TEST_F(DataFileTest, WritesTheWholeLayoutInOrder) {
    MakeSmallWork();
    // Saving the setup first gives the table a setup filename. After the work file is saved, the
    // table no longer counts as the default setup but still names that file, and both dirty flags
    // are cleared.
    table.SaveSetup(File("default.PerfIDSetup"), true);
    const std::string path = File("work.zvr");
    ASSERT_TRUE(cDataFile::Save(path, notes, table, trace));
    EXPECT_EQ(Read(path), kSmallFile);
    EXPECT_FALSE(notes.IsDirty());
    EXPECT_FALSE(trace.IsDirty());
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_EQ(table.SetupFilename(), File("default.PerfIDSetup"));
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST_F(DataFileTest, EmptyWorkGivesEmptyBlocks) {
    const std::string path = File("empty.zvr");
    ASSERT_TRUE(cDataFile::Save(path, notes, table, trace));
    const std::string bytes = Read(path);
    // Empty notes still get a length line of 0 and an empty line after it. The file ends with the
    // data marker and a count of 0, 13 bytes in all.
    EXPECT_NE(bytes.find("[Notes]\r\n 0 \r\n\r\n[PerfID Table]"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 13), "[Data]\r\n 0 \r\n");

    // Old notes and a filled table and trace are in place before the empty file is loaded, to show
    // that a load replaces all three rather than merging into them.
    notes.SetData("old");
    MakeSmallWork();
    ASSERT_TRUE(cDataFile::Load(path, notes, table, trace));
    EXPECT_EQ(notes.data(), "");
    EXPECT_EQ(trace.NumberOfStates(), 0);
    EXPECT_EQ(table.NumberOfPerfIDs(), 0);
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST_F(DataFileTest, RoundTripKeepsNotesTableAndStates) {
    // Notes that look like markers and sections; extreme values; 15-digit times.
    const std::string text = "[Data]\r\n 1 \r\n 5 \r\n 0 \r\n[PerfID 0]\r\nName=Fake\r\n[Notes]\r\n\xC3\xA9\xE2\x82\xAC end";
    TraceGenerator::FillTable(table, 3);
    // Times with 15 significant digits and both ends of the 32-bit range must come back bit for
    // bit, as the exact comparison of Time shows.
    const std::vector<std::pair<std::int32_t, double>> states = {
        {0x100, 0},
        {static_cast<std::int32_t>(0x80000000u), 123456.789012345},
        {static_cast<std::int32_t>(0x80000100u), 1.23456789012345e-5},
        {std::numeric_limits<std::int32_t>::min(), 9.87654321098765e17},
        {std::numeric_limits<std::int32_t>::max(), -0.5},
    };
    for (auto [value, time] : states) trace.Add(value, time, 0);
    trace.Refresh();
    notes.SetData(text);
    ASSERT_TRUE(cDataFile::Save(File("w.zvr"), notes, table, trace));
    desktop.Boxes.clear();

    RecordingDesktop other;
    cNotes notes2(other);
    cPerfIDData table2(other);
    // The loading table starts with a setup filename and a pending change. After the load it keeps
    // that filename but is neither the default setup nor dirty.
    table2.SaveSetup(File("default"), true);
    table2.SetName(0, "dirty");
    cTimingData trace2(table2, other);
    ASSERT_TRUE(cDataFile::Load(File("w.zvr"), notes2, table2, trace2));
    EXPECT_EQ(notes2.data(), text);
    EXPECT_FALSE(notes2.IsDirty());
    ASSERT_EQ(table2.NumberOfPerfIDs(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table2.Name(i), table.Name(i));
        EXPECT_EQ(table2.EntryID(i), table.EntryID(i));
        EXPECT_EQ(table2.ExitID(i), table.ExitID(i));
        EXPECT_EQ(table2.CalcCpu(i), table.CalcCpu(i));
    }
    EXPECT_FALSE(table2.IsDefaultSetup());
    EXPECT_FALSE(table2.IsDirty());
    EXPECT_EQ(table2.SetupFilename(), File("default"));
    ASSERT_EQ(trace2.NumberOfStates(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(trace2.data(i), states[i].first);
        EXPECT_EQ(trace2.Time(i), states[i].second) << i;
    }
    // Validated against the loaded table, bound to it.
    EXPECT_EQ(&trace2.PerfIDData(), &table2);
    // The states are validated against table2 during the load: of the five, only states 0 and 2
    // match a PerfID. The summary box goes to the loading objects' desktop, not to the saving one.
    EXPECT_TRUE(trace2.IsValid(0));
    EXPECT_TRUE(trace2.IsValid(2));
    EXPECT_EQ(trace2.ValidStateCount(), 2);
    EXPECT_FALSE(trace2.IsDirty());
    ASSERT_EQ(other.Boxes.size(), 1u);  // the validation summary: three unmatched values
    EXPECT_EQ(other.Boxes[0].Title, "Timing Data Error");
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST_F(DataFileTest, EitherSeparatorIsRead) {
    struct Case {
        char Writer;
        char Reader;
    };
    // Each pair writes with one separator and reads with another, the last with a comma on both
    // sides. The reader takes a time in either form, so 1234,5 and 1,5E+20 read back exactly.
    for (const Case& c : {Case{',', '.'}, Case{'.', ','}, Case{',', ','}}) {
        trace.Clear();
        trace.Add(1, 1234.5, 0);
        trace.Add(2, 0.000125, 0);
        trace.Add(3, 1.5e20, 0);
        NumberFormat::SetDecimalSeparator(c.Writer);
        ASSERT_TRUE(cDataFile::Save(File("sep.zvr"), notes, table, trace));
        const std::string bytes = Read(File("sep.zvr"));
        EXPECT_NE(bytes.find(std::string(" 1234") + c.Writer + "5 \r\n"), std::string::npos) << bytes;
        EXPECT_NE(bytes.find(std::string(" 1") + c.Writer + "5E+20 \r\n"), std::string::npos) << bytes;
        NumberFormat::SetDecimalSeparator(c.Reader);
        trace.Clear();
        ASSERT_TRUE(cDataFile::Load(File("sep.zvr"), notes, table, trace));
        ASSERT_EQ(trace.NumberOfStates(), 3);
        EXPECT_EQ(trace.Time(0), 1234.5);
        EXPECT_EQ(trace.Time(1), 0.000125);
        EXPECT_EQ(trace.Time(2), 1.5e20);
    }
}

TEST_F(DataFileTest, FileWithLfLineEndsReadsTheSame) {
    MakeSmallWork();
    notes.SetData("one\r\n\r\ntwo\r\n");
    ASSERT_TRUE(cDataFile::Save(File("crlf.zvr"), notes, table, trace));
    std::string bytes = Read(File("crlf.zvr"));
    // Every carriage return is stripped, inside the notes too, yet the notes come back with CRLF
    // line ends and the table and states read as before.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    WriteFile("lf.zvr", bytes);

    cNotes notes2(desktop);
    cPerfIDData table2(desktop);
    cTimingData trace2(table2, desktop);
    ASSERT_TRUE(cDataFile::Load(File("lf.zvr"), notes2, table2, trace2));
    EXPECT_EQ(notes2.data(), "one\r\n\r\ntwo\r\n");
    EXPECT_EQ(table2.Name(0), "Task");
    ASSERT_EQ(trace2.NumberOfStates(), 2);
    EXPECT_EQ(trace2.Time(0), 1234.5);
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST_F(DataFileTest, MissingBlocksGiveEmptyNotesOrTrace) {
    MakeSmallWork();
    // Without a notes block, the table and states still load and the notes become empty. Without a
    // data block, the trace is cleared to zero states while the notes are read.
    std::string noNotes = kSmallFile;
    noNotes.erase(noNotes.find("[Notes]"), std::string("[Notes]\r\n 4 \r\na\r\nb\r\n").size());
    ASSERT_TRUE(cDataFile::Load(WriteFile("nonotes", noNotes), notes, table, trace));
    EXPECT_EQ(notes.data(), "");
    EXPECT_EQ(trace.NumberOfStates(), 2);
    EXPECT_EQ(table.Name(0), "Task");

    notes.SetData("x");
    const std::string noData = kSmallFile.substr(0, kSmallFile.find("[Data]"));
    ASSERT_TRUE(cDataFile::Load(WriteFile("nodata", noData), notes, table, trace));
    EXPECT_EQ(notes.data(), "a\r\nb");
    EXPECT_EQ(trace.NumberOfStates(), 0);
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST_F(DataFileTest, BadContentIsRefusedWithOneMessageAndChangesNothing) {
    struct Case {
        std::string Name;
        std::string Bytes;
        std::string Reason;
    };
    const std::string head = kSmallFile.substr(0, kSmallFile.find("[Data]"));
    const std::string notesStart = "[Quevra]\r\nVersion=1\r\n[Notes]\r\n";
    // A value is read as signed 32-bit, so 4294967295 is refused while the file's -2147483630 is
    // taken. A time must be finite, so inf and the overflowing 1E+999 are both refused.
    const std::vector<Case> cases = {
        {"truncated states", head + "[Data]\r\n 3 \r\n 18 \r\n 1 \r\n 18 \r\n 2 \r\n 18 \r\n",
         "the file ends after 2 of 3 states"},
        {"count larger than the lines", head + "[Data]\r\n 1000000 \r\n 18 \r\n 1 \r\n", "the file ends after 1 of 1000000 states"},
        {"negative count", head + "[Data]\r\n-1 \r\n", "the number of states -1 in line 21 is out of range"},
        {"absurd count", head + "[Data]\r\n 99999999999 \r\n", "is out of range"},
        {"count no number", head + "[Data]\r\n lots \r\n", "line 21 is no number of states"},
        {"count missing", head + "[Data]\r\n", "the file ends after the data marker"},
        {"value no number", head + "[Data]\r\n 1 \r\n x18 \r\n 1 \r\n", "line 22 is no 32-bit value"},
        {"value too wide", head + "[Data]\r\n 1 \r\n 4294967295 \r\n 1 \r\n", "line 22 is no 32-bit value"},
        {"time no number", head + "[Data]\r\n 1 \r\n 18 \r\n 1.2.3 \r\n", "line 23 is no time"},
        {"time not finite", head + "[Data]\r\n 1 \r\n 18 \r\n inf \r\n", "line 23 is no time"},
        {"time too large", head + "[Data]\r\n 1 \r\n 18 \r\n 1E+999 \r\n", "line 23 is no time"},
        {"notes past the end", notesStart + " 500 \r\nshort\r\n", "the file ends inside the notes"},
        {"notes length no number", notesStart + " four \r\nabcd\r\n", "line 4 is no length of the notes"},
        {"notes length negative", notesStart + "-4 \r\nabcd\r\n", "line 4 is no length of the notes"},
        {"notes shorter than said", notesStart + " 2 \r\nabcd\r\n[Data]\r\n 0 \r\n",
         "the notes do not end where their length says"},
        {"notes marker at the end", notesStart, "the file ends after the notes marker"},
    };
    // Every case is loaded over MakeSmallWork's content, and the checks below require that
    // content, down to the validated state 1, to survive each refusal.
    MakeSmallWork();
    for (const Case& c : cases) {
        desktop.Boxes.clear();
        const std::string path = WriteFile("bad.zvr", c.Bytes);
        EXPECT_FALSE(cDataFile::Load(path, notes, table, trace)) << c.Name;
        ASSERT_EQ(desktop.Boxes.size(), 1u) << c.Name;
        EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
        EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
        // The box text starts with Error Reading File, the path and a comma, contains the reason,
        // and ends in five spaces.
        EXPECT_EQ(desktop.Boxes[0].Text.rfind("Error Reading File " + path + ", ", 0), 0u) << desktop.Boxes[0].Text;
        EXPECT_NE(desktop.Boxes[0].Text.find(c.Reason), std::string::npos) << c.Name << ": " << desktop.Boxes[0].Text;
        EXPECT_EQ(desktop.Boxes[0].Text.substr(desktop.Boxes[0].Text.size() - 5), "     ");
        // Nothing of the file was taken.
        EXPECT_EQ(notes.data(), "a\r\nb") << c.Name;
        EXPECT_EQ(table.NumberOfPerfIDs(), 1) << c.Name;
        EXPECT_EQ(table.Name(0), "Task") << c.Name;
        EXPECT_EQ(trace.NumberOfStates(), 2) << c.Name;
        EXPECT_TRUE(trace.IsValid(1)) << c.Name;
    }
}

// A data block of many megabytes is read in parts on worker threads: the
// states come back whole, and of several bad lines the first in the file is
// reported, wherever the parts were cut.
TEST_F(DataFileTest, ALongDataBlockReadsWholeAndReportsItsFirstBadLine) {
    // 800000 states make 1600000 state lines, enough to be cut into parts on worker threads.
    constexpr std::int32_t States = 800000;
    const std::string head = kSmallFile.substr(0, kSmallFile.find("[Data]")) + "[Data]\r\n";
    constexpr std::size_t FirstStateLine = 22;
    // Values cycle through 18, 19 and 20. Times step by 0.25 above 1e9, which a double holds
    // exactly, so the final check can compare them exactly.
    const auto value = [](std::int32_t i) { return 0x12 + i % 3; };
    const auto time = [](std::int32_t i) { return i * 0.25 + 1e9; };
    // The state lines, with those named replaced by "x" and the block ending
    // after EndAt lines.
    const auto block = [&](std::int32_t count, std::vector<std::int64_t> bad, std::int64_t endAt) {
        std::string text = head + NumberFormat::Field(std::int64_t{count}) + "\r\n";
        for (std::int64_t line = 0; line < endAt; ++line) {
            // Line index 2i is state i's value and 2i+1 is its time, so a bad even index is
            // reported as no 32-bit value and a bad odd one as no time.
            const auto i = static_cast<std::int32_t>(line / 2);
            if (std::find(bad.begin(), bad.end(), line) != bad.end())
                text += "x";
            else
                text += line % 2 == 0 ? NumberFormat::Field(std::int64_t{value(i)}) : NumberFormat::Field(time(i));
            text += "\r\n";
        }
        return text;
    };
    const auto line = [&](std::int64_t index) { return "line " + std::to_string(FirstStateLine + index); };
    struct Case {
        std::int32_t Count;
        std::vector<std::int64_t> Bad;
        std::int64_t EndAt;
        std::string Reason;
    };
    const Case cases[] = {
        {States, {1000000}, 2 * States, line(1000000) + " is no 32-bit value"},
        {States, {2 * States - 1}, 2 * States, line(2 * States - 1) + " is no time"},
        {States, {1400000, 600001, 1200001}, 2 * States, line(600001) + " is no time"},
        {States + 1, {}, 2 * States, "the file ends after 800000 of 800001 states"},
        {States, {1200000}, 1200001, "the file ends after 600000 of 800000 states"},
    };
    MakeSmallWork();
    for (const Case& c : cases) {
        desktop.Boxes.clear();
        const std::string path = WriteFile("long.zvr", block(c.Count, c.Bad, c.EndAt));
        EXPECT_FALSE(cDataFile::Load(path, notes, table, trace)) << c.Reason;
        ASSERT_EQ(desktop.Boxes.size(), 1u) << c.Reason;
        // The reason must stand alone between the comma and the five closing spaces, and the trace
        // keeps its 2 states after each refusal.
        EXPECT_NE(desktop.Boxes[0].Text.find(", " + c.Reason + "     "), std::string::npos) << desktop.Boxes[0].Text;
        EXPECT_EQ(trace.NumberOfStates(), 2);
    }

    // A clean block loads every state in order, and TotalTime is the last state's time.
    const std::string path = WriteFile("long.zvr", block(States, {}, 2 * States));
    ASSERT_TRUE(cDataFile::Load(path, notes, table, trace));
    ASSERT_EQ(trace.NumberOfStates(), States);
    for (std::int32_t i = 0; i < States; ++i) {
        ASSERT_EQ(trace.data(i), value(i)) << i;
        ASSERT_EQ(trace.Time(i), time(i)) << i;
    }
    EXPECT_EQ(trace.TotalTime(), time(States - 1));
}

// A time of negative zero (in either form the reader takes) reads as zero,
// which is what a save writes for it: the file reloads as it loaded.
TEST_F(DataFileTest, ANegativeZeroTimeReadsAsZero) {
    const std::string head = kSmallFile.substr(0, kSmallFile.find("[Data]"));
    // These are the two spellings of negative zero: each must load without its sign bit and save
    // back as 0.
    const std::string path = WriteFile("zero.zvr", head + "[Data]\r\n 2 \r\n 18 \r\n-0 \r\n 18 \r\n-0.0E+5 \r\n");
    ASSERT_TRUE(cDataFile::Load(path, notes, table, trace));
    for (std::int32_t i = 0; i < 2; ++i) EXPECT_FALSE(std::signbit(trace.Time(i))) << i;
    ASSERT_TRUE(cDataFile::Save(File("again.zvr"), notes, table, trace));
    EXPECT_NE(Read(File("again.zvr")).find("[Data]\r\n 2 \r\n 18 \r\n 0 \r\n 18 \r\n 0 \r\n"), std::string::npos);
}

TEST_F(DataFileTest, AFileWithoutAnyMarkerIsNoDataFile) {
    // The fixed seed makes the 4000 random bytes repeatable. The text case holds near misses: a
    // marker with a space inside it, a marker with a trailing space, and a key named like a
    // section.
    std::mt19937 random(16);
    std::string noise(4000, ' ');
    for (char& c : noise) c = static_cast<char>(random());
    const auto log = PerfLogWriter(PerfLogWriter::Kind::Zul).Trace(PerfLogWriter::GenerateTrace(20)).Bytes();
    const struct {
        const char* Name;
        std::string Bytes;
    } refused[] = {
        {"empty", ""},
        {"random bytes", noise},
        {"binary log", std::string(log.begin(), log.end())},
        {"text", "Data\r\n[Data ]\r\n[Notes] \r\nQuevra=1\r\n"},
    };
    MakeSmallWork();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        desktop.Boxes.clear();
        const std::string path = WriteFile("no.zvr", c.Bytes);
        EXPECT_FALSE(cDataFile::Load(path, notes, table, trace));
        // All three loaders look for a marker the same way, so each adds the same box, three in
        // all.
        EXPECT_FALSE(notes.LoadData(path));
        EXPECT_FALSE(trace.LoadData(path));
        ASSERT_EQ(desktop.Boxes.size(), 3u);
        for (const auto& box : desktop.Boxes) {
            EXPECT_EQ(box.Title, "Open File");
            EXPECT_EQ(box.Icon, MsgIcon::Critical);
            EXPECT_EQ(box.Text, "Error Reading File " + path +
                                    ", it is not a data file (no line of it is [Quevra], [Notes], [PerfID Table] or "
                                    "[Data])     ");
        }
        EXPECT_EQ(notes.data(), "a\r\nb");
        EXPECT_EQ(table.Name(0), "Task");
        EXPECT_EQ(trace.NumberOfStates(), 2);
    }
    // One marker is enough, whatever else the file holds or lacks.
    for (const std::string bytes : {"[Quevra]\r\nVersion=1\r\n", "\x01\xFF\r\n[Notes]\n 2 \nhi\n",
                                    "[PerfID Table]\r\nNumber Of PerfIDs=0\r\n", "[Data]\n 0 \n"}) {
        SCOPED_TRACE(bytes);
        EXPECT_TRUE(cDataFile::Load(WriteFile("one.zvr", bytes), notes, table, trace));
    }
}

// A file far larger than the memory left, as a 4 GB file under a small
// address-space limit: the load is refused like any file that cannot be read.
TEST_F(DataFileTest, RunningOutOfMemoryIsTheOpenFileBox) {
    const std::string path = File("huge.zvr");
    std::ofstream(path) << kSmallFile;
    // The file is grown to 16 GiB without writing any data, against the 1 GiB address-space limit
    // set below.
    fs::resize_file(path, std::uintmax_t{16} << 30);  // sparse: costs no disk
    const std::string expected = "Error Reading File " + path + ", Out Of Memory     ";
    using Loader = bool (*)(const std::string&, cNotes&, cPerfIDData&, cTimingData&);
    const Loader loaders[] = {
        [](const std::string& f, cNotes& n, cPerfIDData& p, cTimingData& t) { return cDataFile::Load(f, n, p, t); },
        [](const std::string& f, cNotes& n, cPerfIDData&, cTimingData&) { return n.LoadData(f); },
        [](const std::string& f, cNotes&, cPerfIDData&, cTimingData& t) { return t.LoadData(f); },
        [](const std::string& f, cNotes&, cPerfIDData& p, cTimingData&) { return p.LoadSetup(f, true); },
    };
    MakeSmallWork();
    // Each load runs in a child process through EXPECT_EXIT so the address-space limit cannot
    // reach the other tests. The child exits 0 only if the load failed, every object kept its
    // content and exactly the expected box was raised; it prints all three outcomes to stderr for
    // a failed run.
    for (const Loader load : loaders) {
        EXPECT_EXIT(
            {
                LimitAddressSpace(std::size_t{1} << 30);
                const bool loaded = load(path, notes, table, trace);
                const bool kept = notes.data() == "a\r\nb" && table.Name(0) == "Task" &&
                                  table.SetupFilename().empty() && trace.NumberOfStates() == 2;
                const bool told = desktop.Boxes.size() == 1 && desktop.Boxes[0].Title == "Open File" &&
                                  desktop.Boxes[0].Text == expected;
                std::fprintf(stderr, "loaded %d, kept %d, told %d: %s", loaded, kept, told,
                             desktop.Boxes.empty() ? "no box" : desktop.Boxes[0].Text.c_str());
                std::exit(!loaded && kept && told ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(DataFileTest, SetupValuesThatDoNotFitAreWarnedAboutAndHeld) {
    // 70 PerfID sections for a table held to 64, with PerfID 3's entry ID not a number.
    std::string bytes = "[Quevra]\r\nVersion=1\r\n[PerfID Table]\r\nNumber Of PerfIDs=70\r\n";
    for (int i = 0; i < 70; ++i)
        bytes += "[PerfID " + std::to_string(i) + "]\r\nName=P" + std::to_string(i) + "\r\nEntry ID=" +
                 (i == 3 ? std::string("G1") : std::to_string(i + 1)) + "\r\n";
    bytes += "[Data]\r\n 1 \r\n 1 \r\n 0 \r\n";
    const std::string path = WriteFile("wide.zvr", bytes);
    // The load still succeeds: the count is cut to 64, the bad entry ID becomes 0, and both are
    // quoted with their file text in the first Open File box. The states still load and validate.
    ASSERT_TRUE(cDataFile::Load(path, notes, table, trace));
    EXPECT_EQ(table.NumberOfPerfIDs(), 64);
    EXPECT_EQ(table.EntryID(3), 0);
    ASSERT_GE(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
    EXPECT_NE(desktop.Boxes[0].Text.find("Number Of PerfIDs = \"70\", now 64"), std::string::npos);
    EXPECT_NE(desktop.Boxes[0].Text.find("PerfID 3, Entry ID = \"G1\""), std::string::npos);
    EXPECT_EQ(trace.NumberOfStates(), 1);
    EXPECT_TRUE(trace.IsValid(0));
}

TEST_F(DataFileTest, MissingOrUnreadableFileIsReported) {
    MakeSmallWork();
    // A missing file and a directory both fail at opening, so the box says Error Opening File
    // rather than Error Reading File, and the trace is untouched. The box checked after the loop
    // is the directory's, since the boxes are cleared on each pass.
    for (const std::string& path : {File("none.zvr"), m_Dir.string()}) {
        desktop.Boxes.clear();
        EXPECT_FALSE(cDataFile::Load(path, notes, table, trace));
        ASSERT_EQ(desktop.Boxes.size(), 1u);
        EXPECT_EQ(desktop.Boxes[0].Text.rfind("Error Opening File " + path + ", ", 0), 0u);
        EXPECT_EQ(trace.NumberOfStates(), 2);
    }
    EXPECT_EQ(desktop.Boxes[0].Text, "Error Opening File " + m_Dir.string() + ", Is a directory     ");
}

TEST_F(DataFileTest, FailedSaveSaysSoKeepsFlagsAndOldFile) {
    MakeSmallWork();
    table.SaveSetup(File("default"), true);
    table.SetName(0, "changed");
    // Creating a file at this path fails at opening, with the system's Not a directory text.
    const std::string blocked = WriteFile("plain", "x") + "/work.zvr";  // below a regular file
    EXPECT_FALSE(cDataFile::Save(blocked, notes, table, trace));
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Text, "Error Opening File " + blocked + ", Not a directory     ");
    EXPECT_EQ(desktop.Boxes[0].Title, "Open File");
    // A failed save clears no flag: the notes and trace stay dirty, and the table stays the
    // default setup with its change still pending.
    EXPECT_TRUE(notes.IsDirty());
    EXPECT_TRUE(trace.IsDirty());
    EXPECT_TRUE(table.IsDefaultSetup());
    EXPECT_TRUE(table.IsDirty());
}

TEST_F(DataFileTest, SaveOverALargerFileLeavesNothingOfIt) {
    // A 100000-byte file with an extra section is overwritten, and the result must be exactly
    // kSmallFile, so nothing of the longer old content may remain past the new end.
    const std::string path = WriteFile("w.zvr", std::string(100000, 'x') + "\r\n[Extra]\r\nk=v\r\n");
    MakeSmallWork();
    ASSERT_TRUE(cDataFile::Save(path, notes, table, trace));
    EXPECT_EQ(Read(path), kSmallFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(DataFileTest, BlocksWrittenOneAtATimeByTheirOwnObjects) {
    // Version, notes, setup, states, each appended by its own object.
    MakeSmallWork();
    const std::string path = File("parts.zvr");
    {
        // IniDocument writes the head first and the notes append their block. The setup is merged
        // by reading the file as an ini document and writing it back, and the data block is
        // appended last; the result is byte for byte kSmallFile.
        IniDocument head;
        head.Set("Quevra", "Version", "1");
        ASSERT_TRUE(head.WriteFile(path));
    }
    ASSERT_TRUE(notes.SaveData(path));
    {
        IniDocument ini;
        ASSERT_TRUE(ini.ReadFile(path));
        table.SaveSetup(ini, false);
        ASSERT_TRUE(ini.WriteFile(path));
    }
    ASSERT_TRUE(trace.SaveData(path));
    EXPECT_EQ(Read(path), kSmallFile);
    EXPECT_FALSE(notes.IsDirty());
    EXPECT_FALSE(trace.IsDirty());

    // Each object reads its own block back from the assembled file, and the trace reloads against
    // the existing table and validates its states.
    cNotes notes2(desktop);
    notes2.SetData("old");
    ASSERT_TRUE(notes2.LoadData(path));
    EXPECT_EQ(notes2.data(), "a\r\nb");
    EXPECT_FALSE(notes2.IsDirty());
    cTimingData trace2(table, desktop);
    ASSERT_TRUE(trace2.LoadData(path));
    EXPECT_EQ(trace2.NumberOfStates(), 2);
    EXPECT_TRUE(trace2.IsValid(0));
    EXPECT_FALSE(trace2.IsDirty());
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST_F(DataFileTest, TraceReaderTakesTheDataBlockAfterTheNotes) {
    MakeSmallWork();
    // The notes hold a fake data block. The trace reader must skip the notes by their length and
    // read the real block, whose first value is 0x12, not 99.
    notes.SetData("[Data]\r\n 1 \r\n 99 \r\n 0 ");
    ASSERT_TRUE(cDataFile::Save(File("w.zvr"), notes, table, trace));
    cTimingData trace2(table, desktop);
    ASSERT_TRUE(trace2.LoadData(File("w.zvr")));
    ASSERT_EQ(trace2.NumberOfStates(), 2);
    EXPECT_EQ(trace2.data(0), 0x12);
}

TEST_F(DataFileTest, SingleBlockReadersReportFailuresAndKeepTheirContent) {
    MakeSmallWork();
    EXPECT_FALSE(notes.LoadData(File("none")));
    EXPECT_FALSE(trace.LoadData(File("none")));
    // A data block that claims 2 states but holds only one value and time pair.
    const std::string bad = WriteFile("bad", "[Data]\r\n 2 \r\n 1 \r\n 1 \r\n");
    EXPECT_FALSE(trace.LoadData(bad));
    // Five failures in all: two missing files, one short block and two saves into a missing
    // directory. Each adds one Open File box, and the notes and trace keep their content and their
    // dirty flags.
    EXPECT_FALSE(notes.SaveData(File("none/x")));
    EXPECT_FALSE(trace.SaveData(File("none/x")));
    ASSERT_EQ(desktop.Boxes.size(), 5u);
    for (const auto& box : desktop.Boxes) EXPECT_EQ(box.Title, "Open File");
    EXPECT_EQ(desktop.Boxes[0].Text, "Error Opening File " + File("none") + ", No such file or directory     ");
    EXPECT_EQ(notes.data(), "a\r\nb");
    EXPECT_TRUE(notes.IsDirty());
    EXPECT_EQ(trace.NumberOfStates(), 2);
    EXPECT_TRUE(trace.IsDirty());
}

TEST_F(DataFileTest, StateLinesAreNumberFieldsInBothSeparators) {
    // Random magnitudes from 1E-300 to 1E+300 of both signs, and the edges of
    // the exponent form, written as the number fields of the general form.
    std::mt19937_64 random(7);
    // Edge times around the switch to the exponent form, a 15-digit value and a subnormal join
    // 1000 random times. Half of those span 1E-300 to 1E+300 and half lie between 0 and 99999.999.
    std::vector<double> times = {0.0001, 0.00009999, 1e15, 999999999999999, -1e-5, 0.1, 1.0 / 3, 2.5e-320};
    for (int i = 0; i < 500; ++i) {
        const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
        times.push_back(mantissa * std::pow(10.0, std::uniform_int_distribution<int>(-300, 300)(random)));
        times.push_back(static_cast<double>(random() % 100000000) / 1000);
    }
    for (char separator : {'.', ','}) {
        NumberFormat::SetDecimalSeparator(separator);
        trace.Clear();
        for (std::size_t i = 0; i < times.size(); ++i)
            trace.Add(static_cast<std::int32_t>(random()), times[i], 0);
        ASSERT_TRUE(cDataFile::Save(File("f.zvr"), notes, table, trace));
        // The first two lines from [Data] on are the marker and the count. Each later pair must
        // equal NumberFormat::Field of the value and of the time, with a carriage return left over
        // because getline stops at the line feed.
        std::istringstream lines(Read(File("f.zvr")).substr(Read(File("f.zvr")).find("[Data]")));
        std::string line;
        std::getline(lines, line);
        std::getline(lines, line);
        for (std::int32_t i = 0; i < trace.NumberOfStates(); ++i) {
            std::getline(lines, line);
            EXPECT_EQ(line, NumberFormat::Field(static_cast<std::int64_t>(trace.data(i))) + "\r");
            std::getline(lines, line);
            ASSERT_EQ(line, NumberFormat::Field(trace.Time(i)) + "\r") << trace.Time(i);
        }
        cTimingData loaded(table, desktop);
        ASSERT_TRUE(loaded.LoadData(File("f.zvr")));
        // Reloaded times must lie within a relative 1e-14 of the saved ones, not bit for bit as in
        // the round-trip test.
        for (std::int32_t i = 0; i < trace.NumberOfStates(); ++i)
            ASSERT_NEAR(loaded.Time(i), trace.Time(i), std::abs(trace.Time(i)) * 1e-14) << i;
    }
}
