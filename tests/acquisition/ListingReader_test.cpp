/*
 * Tests ListingReader, which turns the lines of a listing into states of a trace and entries in an
 * error log. ReadAsFile writes a text to a temporary file, loads it with ListingText on
 * ParallelChunks workers and hands the loaded lines to the reader. The fixture gives each read a
 * fresh trace and log. The cases cover one-line layouts split by blanks or by commas, the
 * four-line layout, the order in which column checks report, how times add up, failures that throw
 * ZvrError and stop the reading, and agreement between the parallel file path and
 * ListingReaderLineByLine, which feeds one line at a time.
 */
#include "acquisition/ListingReader.h"

#include "acquisition/ListingText.h"
#include "acquisition/TextLines.h"

#include "model/Errors.h"
#include "model/cErrorLog.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/ParallelChunks.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// The reference for the reading of a file: each line of a text in memory
// handed to the reader in turn.
class ListingReaderLineByLine {
public:
    // TextLines keeps counting empty lines even though they are never passed on, so the line
    // numbers given to ReadLine stay those of the whole text.
    static void Read(ListingReader& Reader, std::string_view Text) {
        TextLines lines(Text);
        std::string_view line;
        while (lines.Next(line))
            if (!line.empty()) Reader.ReadLine(line, lines.LineNumber());
    }
};

namespace {

using Layout = ListingReader::Layout;

// Reads Text as the importer reads a listing: from a file.
void ReadAsFile(ListingReader& Reader, const std::string& Text) {
    // One fixed temporary name, overwritten on each call. The ofstream is a temporary, so it is
    // flushed and closed at the end of its statement, before ListingText opens the file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zvr_listing_reader.txt";
    std::ofstream(path, std::ios::binary) << Text;
    ParallelChunks workers;
    ListingText lines;
    std::string reason;
    // A file that cannot be read becomes an exception carrying ListingText's reason, so the test
    // fails loudly instead of reading nothing.
    if (!lines.Read(path.string(), reason, workers))
        throw std::runtime_error("cannot open " + path.string() + ": " + reason);
    Reader.Read(lines, workers);
}

struct LineCase {
    const char* Line;
    const char* Message;  // nullptr: the line is accepted
};

// Each read gets a fresh trace and log; Values and Times copy out what the last read left.
class ListingReaderTest : public ::testing::Test {
protected:
    // Reads Text, from a file, into a fresh trace and log.
    void Read(Layout layout, const char* delimiter, const std::string& text) {
        m_Trace.Clear();
        m_Log.Clear();
        ListingReader reader(layout, delimiter, m_Trace, m_Log);
        ReadAsFile(reader, text);
    }

    // Each case's line follows `lead` (good lines that make up one state or
    // more); a bad line must add exactly its message, keyed by its index.
    void CheckLines(Layout layout, const char* delimiter, const std::string& lead, const LineCase* begin,
                    const LineCase* end) {
        const auto leadLines = static_cast<std::int32_t>(std::count(lead.begin(), lead.end(), '\n'));
        Read(layout, delimiter, lead);
        // The states the lead makes on its own; a rejected line must not add to them.
        const std::int32_t leadStates = m_Trace.NumberOfStates();
        for (const LineCase* c = begin; c != end; ++c) {
            SCOPED_TRACE(c->Line);
            // The case line is the last line of the text and has no line end.
            Read(layout, delimiter, lead + c->Line);
            if (c->Message) {
                ASSERT_EQ(m_Log.NumberOfEntries(), 1);
                EXPECT_EQ(m_Log.Message(0), c->Message);
                EXPECT_EQ(m_Log.Key(0), leadLines);
                EXPECT_EQ(m_Log.TypeOfError(0), ErrorType::Error);
                EXPECT_EQ(m_Trace.NumberOfStates(), leadStates);
            } else {
                EXPECT_EQ(m_Log.NumberOfEntries(), 0) << (m_Log.NumberOfEntries() ? m_Log.Message(0) : "");
            }
        }
    }

    std::vector<std::int32_t> Values() const {
        std::vector<std::int32_t> v;
        for (std::int32_t i = 0; i < m_Trace.NumberOfStates(); ++i) v.push_back(m_Trace.data(i));
        return v;
    }
    std::vector<double> Times() const {
        std::vector<double> t;
        for (std::int32_t i = 0; i < m_Trace.NumberOfStates(); ++i) t.push_back(m_Trace.Time(i));
        return t;
    }

    // Members are built in the order they are declared, and each later one is built from
    // references to earlier ones. Moving a member above one it uses would hand it an object that
    // is not built yet.
    RecordingDesktop m_Desktop;
    cPerfIDData m_Table{m_Desktop};
    cTimingData m_Trace{m_Table, m_Desktop};
    cErrorLog m_Log{m_Desktop};
};

// Only the first failing column is reported: "x G ten xs" fails in every column but names only the
// line count. "3\tABCD 10 us" does not reach the column checks at all, because a tab does not
// split columns.
TEST_F(ListingReaderTest, BlankSeparatedOneLineChecksInOrder) {
    const LineCase cases[] = {
        {"3 ABCD 10 us", nullptr},
        {"3 0000abcd 2.5 ms extra words", nullptr},
        {"-3.5e1 ABCD +1,5 us", nullptr},
        {"3 ABCD 10 us\t", "Line 3, Invalid Time Units: us\t"},  // a tab is no blank
        {"   ", "Line 3, Missing/Invalid Data:    "},
        {"3 ABCD 10", "Line 3, Missing/Invalid Data: 3 ABCD 10"},
        {"3\tABCD 10 us", "Line 3, Missing/Invalid Data: 3\tABCD 10 us"},
        {"x ABCD 10 us", "Line 3, Invalid Line Count: x"},
        {"x G ten xs", "Line 3, Invalid Line Count: x"},
        {"3 12G 10 us", "Line 3, Invalid Performance ID: 12G"},
        {"3 0x12 10 us", "Line 3, Invalid Performance ID: 0x12"},
        {"3 ABCD ten us", "Line 3, Invalid Time Stamp: ten"},
        {"3 ABCD 1.5.0 us", "Line 3, Invalid Time Stamp: 1.5.0"},
        {"3 ABCD 10 xs", "Line 3, Invalid Time Units: xs"},
        {"3 ABCD 10 US", "Line 3, Invalid Time Units: US"},
        {"3 ABCD 10 min", "Line 3, Invalid Time Units: min"},
    };
    CheckLines(Layout::OneLinePerState, " ", "1 1 1 us\n2 2 1 us\n", std::begin(cases), std::end(cases));
}

// A blank before a comma is allowed around a number ("3 ,ABCD"), but the same blank after a
// Performance ID is kept in that column and rejected ("ABCD ").
TEST_F(ListingReaderTest, CommaSeparatedOneLineKeepsBlanksBeforeACommaInTheColumn) {
    const LineCase cases[] = {
        {"3, ABCD,  10 us", nullptr},
        {"3,ABCD,10 us,more,columns", nullptr},
        {"3,ABCD,10 us extra", nullptr},
        {"3 ,ABCD,10 us", nullptr},  // blanks around a number are allowed
        {"3,,10 us", nullptr},       // an empty value reads as 0
        {"3,ABCD ,10 us", "Line 3, Invalid Performance ID: ABCD "},
        {"3,ABCD", "Line 3, Missing/Invalid Data: 3,ABCD"},
        {"3 ABCD 10 us", "Line 3, Missing/Invalid Data: 3 ABCD 10 us"},
        {"3,ABCD,", "Line 3, Invalid Time Stamp: "},
        {"3,ABCD,ten us", "Line 3, Invalid Time Stamp: ten"},
        {"3,ABCD,10 Ms", "Line 3, Invalid Time Units: Ms"},
    };
    CheckLines(Layout::OneLinePerState, ",", "1,1,1 us\n2,2,1 us\n", std::begin(cases), std::end(cases));
}

// Columns are line count, data bits, sync flag, and time with units. Bad data bits are reported as
// "Invalid Performance ID", and only the digits 0 and 1 are taken ("12" fails).
TEST_F(ListingReaderTest, FourLineChecksInOrder) {
    const LineCase blank[] = {
        {"9 11 1 1 us", nullptr},
        {"9 11 1 1 us more", nullptr},
        {"9 11 1 1", "Line 5, Missing/Invalid Data: 9 11 1 1"},
        {"x 11 1 1 us", "Line 5, Invalid Line Count: x"},
        {"9 12 1 1 us", "Line 5, Invalid Performance ID: 12"},
        {"9 - 1 1 us", "Line 5, Invalid Performance ID: -"},
        {"9 11 yes 1 us", "Line 5, Invalid Sync Flag: yes"},
        {"9 11 1 soon us", "Line 5, Invalid Time Stamp: soon"},
        {"9 11 1 1 s.", "Line 5, Invalid Time Units: s."},
    };
    const std::string lead = "1 11 1 1 us\n2 10 0 1 us\n3 01 0 1 us\n4 00 0 1 us\n";
    CheckLines(Layout::FourLinesPerState, " ", lead, std::begin(blank), std::end(blank));

    const LineCase comma[] = {
        {"9,11,1,1 us", nullptr},
        {"9,11,1", "Line 5, Missing/Invalid Data: 9,11,1"},
        {"9,,1,1 us", "Line 5, Invalid Performance ID: "},
        {"9,11,,1 us", "Line 5, Invalid Sync Flag: "},
        {"9,11,1,1 fs", "Line 5, Invalid Time Units: fs"},
    };
    const std::string commaLead = "1,11,1,1 us\n2,10,0,1 us\n3,01,0,1 us\n4,00,0,1 us\n";
    CheckLines(Layout::FourLinesPerState, ",", commaLead, std::begin(comma), std::end(comma));
}

// Times are in microseconds, each a delta added to the last. 2 us; then 1.5 ms gives 2+1500=1502;
// 500 ns gives 1502.5; 250000 ps gives 1502.75; 1e-6 s gives 1503.75. The blank second line is
// skipped but still counted, and FFFFFFFF reads as -1.
TEST_F(ListingReaderTest, OneLineStatesAreDeltasFromTheStart) {
    Read(Layout::OneLinePerState, " ", "1 ABCD 2 us\n\n3 FFFFFFFF 1.5 ms\n4 0 500 ns\n5 1 250000 ps\n6 2 1e-6 s\n");
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0xABCD, -1, 0, 1, 2}));
    const std::vector<double> expected = {2, 1502, 1502.5, 1502.75, 1503.75};
    ASSERT_EQ(Times().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(Times()[i], expected[i]) << i;
    EXPECT_EQ(m_Log.NumberOfEntries(), 0);
}

TEST_F(ListingReaderTest, FourLinesMakeAStateAtTheTimeOfItsSyncLine) {
    Read(Layout::FourLinesPerState, " ",
         "1 00 0 5 us\n"      // before the first sync: adds its time only
         "2 11 1 10 us\n"     // sync at 15
         "3 10 0 1 us\n"
         "4 01 0 1 us\n"
         "5 00 0 1 us\n"      // complete: 0xE4 at 15
         "6 11 0 1 us\n"      // after a complete state: time only
         "7 01 1 2 us\n"      // sync at 21
         "8 01 0 bad us\n"    // fails: adds no time, takes no line
         "9 01 0 1 us\n"
         "10 01 1.0 1 us\n"   // sync again after two lines: error, new state at 23
         "11 00 2 1 us\n"     // any other flag value is a following line
         "12 00 0 1 us\n"
         "13 11 0 1 us\n"     // 0x43 at 23
         "14 01 1 1 us\n");   // still open at the end: dropped silently
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0xE4, 0x43}));
    EXPECT_EQ(Times(), (std::vector<double>{15, 23}));
    ASSERT_EQ(m_Log.NumberOfEntries(), 2);
    EXPECT_EQ(m_Log.Message(0), "Line 8, Invalid Time Stamp: bad");
    EXPECT_EQ(m_Log.Key(0), 7);
    EXPECT_EQ(m_Log.Message(1), "Line 10, Invalid Number Of States Between Syncs 2");
    EXPECT_EQ(m_Log.Key(1), 9);
}

// Leading zeros are not significant, however many there are.
TEST_F(ListingReaderTest, DataBitsWithManyLeadingZerosKeepTheirValue) {
    // Here the fourth line's data bits are 3000 zeros, which read as 00.
    const std::string zeros(3000, '0');
    Read(Layout::FourLinesPerState, " ",
         "1 11 1 1 us\n"
         "2 " + zeros + "10 0 1 us\n"
         "3 " + zeros + "01 0 1 us\n"
         "4 " + zeros + " 0 1 us\n");
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0xE4}));
    EXPECT_EQ(m_Log.NumberOfEntries(), 0);
}

// These failures throw ZvrError, which ends the reading instead of adding a log entry.
TEST_F(ListingReaderTest, FailuresTheChecksDoNotCatchStopTheReading) {
    const struct {
        Layout Kind;
        const char* Delimiter;
        const char* Bad;
        const char* Message;
    } cases[] = {
        {Layout::OneLinePerState, " ", "2 123456789 1 us", "Line 2, Performance ID Wider Than 32 Bits: 123456789"},
        {Layout::OneLinePerState, ",", "2,ABCD,15", "Line 2, Time Stamp Without Time Units: 15"},
        {Layout::OneLinePerState, ",", "2,ABCD,10,us", "Line 2, Time Stamp Without Time Units: 10"},
        {Layout::OneLinePerState, " ", "2 1 1e308 s", "Line 2, Time Out Of Range: 1e308"},
        {Layout::OneLinePerState, ",", "2,1,-1e305 s", "Line 2, Time Out Of Range: -1e305"},
        {Layout::FourLinesPerState, ",", "2,01,1,1e305 s", "Line 2, Time Out Of Range: 1e305"},
        {Layout::FourLinesPerState, " ", "2 11111111111111111111111111111111 0 1 us",
         "Line 2, Data Bits Wider Than 31 Bits: 11111111111111111111111111111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bad);
        // In the one-line layout the good first line makes a state. In the four-line layout its
        // sync flag of 1 only opens a state, which the bad second line never completes.
        const std::string first = c.Kind == Layout::OneLinePerState
                                      ? (std::string("1") + c.Delimiter + "7" + c.Delimiter + "1 us")
                                      : (std::string("1") + c.Delimiter + "01" + c.Delimiter + "1" + c.Delimiter + "1 us");
        m_Trace.Clear();
        m_Log.Clear();
        ListingReader reader(c.Kind, c.Delimiter, m_Trace, m_Log);
        try {
            ReadAsFile(reader, first + "\n" + c.Bad + "\n" + first + "\n");
            ADD_FAILURE() << "no failure";
        } catch (const ZvrError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        // One state and not two: the good line after the bad one is never read.
        EXPECT_EQ(m_Trace.NumberOfStates(), c.Kind == Layout::OneLinePerState ? 1 : 0);
    }
    // Leading zeros are not significant.
    Read(Layout::OneLinePerState, " ", "1 000000000FFFFFFFF 1 us\n2 0000000000000000000000000000000000000011 0 us");
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{-1, 0x11}));
}

// A file many parts long, read on worker threads, gives what the same text
// gives read line by line: states, times, log entries and the failure that
// ends the reading. Lines end with CR LF, or with LF alone, or with LF but for
// one CR LF late in the file or at its very end (which makes CR LF the
// separator of the whole file).
TEST_F(ListingReaderTest, AFileReadsAsItsTextLineByLine) {
    // A fixed seed, so a failing case repeats with the same text.
    std::mt19937 random(17);
    // Only the first nine odd lines are picked at random. The tenth, a Performance ID nine hex
    // digits long, is placed once and ends the reading.
    const char* odd[] = {"",   "x 1 1 us",     "1 1 1 min",   "1 1 1e3 ns", "1 1 1,5 ms",
                         "  ", "1\t1 1 us", "-1 ff 2 us", "1 ff 2.5 us tail", "1 fffffffff 1 us"};
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zvr_listing_blocks.txt";
    enum class Ends { CrLf, Lf, LateCrLf, LastCrLf };
    for (const Ends ends : {Ends::CrLf, Ends::Lf, Ends::LateCrLf, Ends::LastCrLf}) {
        for (const bool failing : {false, true}) {
            // Numbers the eight cases from 0 to 7: the kind of line end times two, plus one where
            // the failing line is placed.
            SCOPED_TRACE(static_cast<int>(ends) * 2 + failing);
            const char* separator = ends == Ends::CrLf ? "\r\n" : "\n";
            std::string text;
            bool failed = false, late = false;
            // About 11 MiB of text, so the file reader cuts it into several parts and reads them
            // on worker threads.
            for (int i = 0; text.size() < (11u << 20); ++i) {
                if (failing && !failed && text.size() > (9u << 20)) {
                    text += odd[9];  // ends the reading, in the third part
                    failed = true;
                } else if (random() % 50 == 0) {
                    text += odd[random() % 9];
                } else {
                    char line[64];
                    // Good lines: the zero-padded loop count, a random ID in hex, and a time under
                    // 100 us.
                    std::snprintf(line, sizeof line, "%08d  %08X  %u.%03u us", i, static_cast<unsigned>(random()),
                                  static_cast<unsigned>(random() % 100), static_cast<unsigned>(random() % 1000));
                    text += line;
                }
                // A lone CR placed once past 10 MiB, just before an LF, makes the only CR LF in
                // the file.
                if (ends == Ends::LateCrLf && !late && text.size() > (10u << 20)) {
                    text += "\r";
                    late = true;
                }
                text += separator;
            }
            text += "9 1 1 us";  // the last line, unended
            if (ends == Ends::LastCrLf) text += "\r\n";
            std::ofstream(path, std::ios::binary) << text;

            cTimingData fromFile(m_Table, m_Desktop);
            cErrorLog fileLog(m_Desktop);
            std::string fileFailure, textFailure;
            try {
                ParallelChunks workers;
                ListingText lines;
                std::string reason;
                ASSERT_TRUE(lines.Read(path.string(), reason, workers));
                ListingReader(Layout::OneLinePerState, " ", fromFile, fileLog).Read(lines, workers);
            } catch (const ZvrError& e) {
                fileFailure = e.what();
            }
            try {
                m_Trace.Clear();
                m_Log.Clear();
                ListingReader reader(Layout::OneLinePerState, " ", m_Trace, m_Log);
                ListingReaderLineByLine::Read(reader, text);
            } catch (const ZvrError& e) {
                textFailure = e.what();
            }
            // Both paths must fail with the same message, or both not fail.
            EXPECT_EQ(fileFailure, textFailure);
            ASSERT_EQ(fromFile.NumberOfStates(), m_Trace.NumberOfStates());
            if (ends == Ends::LateCrLf || ends == Ends::LastCrLf) {
                // The lines up to the CR LF are one line, which fails a check.
                EXPECT_LE(fromFile.NumberOfStates(), 1);
            } else {
                EXPECT_EQ(failing, !fileFailure.empty());
                // About one line in fifty is odd, and most odd lines are logged. More than a
                // hundred errors shows the parts after the first were read as well.
                EXPECT_GT(fileLog.ErrorCount(), 100);
            }
            // The counts were asserted equal above, so the second ranges are as long as the first.
            EXPECT_TRUE(std::equal(fromFile.AllData().begin(), fromFile.AllData().end(), m_Trace.AllData().begin()));
            EXPECT_TRUE(std::equal(fromFile.AllTimes().begin(), fromFile.AllTimes().end(), m_Trace.AllTimes().begin()));
            ASSERT_EQ(fileLog.NumberOfEntries(), m_Log.NumberOfEntries());
            for (std::int32_t e = 0; e < fileLog.NumberOfEntries(); ++e) {
                ASSERT_EQ(fileLog.Key(e), m_Log.Key(e));
                ASSERT_EQ(fileLog.Message(e), m_Log.Message(e));
            }
        }
    }
    std::filesystem::remove(path);
}

}  // namespace
