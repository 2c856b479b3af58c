/*
 * Tests the import of text listings by cTextIF, with ListingImport writing listing text into the
 * fixture's folder and passing its path to one of the importer's members. Each test then checks
 * the trace's markers and times, the import log's lines, the message boxes shown and the desktop's
 * busy depth. Between them the tests cover good listings, bad lines and how their log lines and
 * counts look, a log folder that cannot be written, line endings, the four listing forms, IDs
 * wider than 32 bits, missing and empty files, the log's message limit, random text, and CR-only
 * files long enough to be read in several parts. Each import replaces the previous trace, so a
 * test can import several files in a row and check only the newest.
 */
#include "ImportFixture.h"

#include "support/ListingWriter.h"

#include <random>

namespace {

class ListingImport : public ImportFixture {
protected:
    // Writes the text under m_Folder and returns the path as a string. The default name
    // "trace.txt" is also the name the CR-only test expects in the log's "Filename:" line.
    std::string SaveText(const std::string& text, const std::string& name = "trace.txt") {
        const auto path = m_Folder / name;
        ListingWriter::WriteFile(path, text);
        return path.string();
    }
    // Puts known content at the log's path, so a test can tell whether an import left that file
    // alone.
    void PutOldLog() { ListingWriter::WriteFile(LogPath(), "old log"); }
};

}  // namespace

// The time column is a delta in the given unit, added to a running total in microseconds: 0 us,
// then 1.5 ms gives 1500, then 2 s gives 2001500. IDs are read as hex, and the empty line is
// skipped without a message. The notes are cleared, but the old log stays because there were no
// errors. The busy depth reached at least 1 and came back to 0.
TEST_F(ListingImport, AGoodListingGivesNoBoxAndLeavesAnEarlierLogAlone) {
    PutOldLog();
    m_Trace.Add(9, 9, 1);
    m_Notes.SetData("notes");
    m_Importer.ImportSingleLinePerStateSpace(SaveText("1 1001 0 us\r\n2 80001001 1.5 ms\r\n\r\n3 1001 2 s\r\n"));

    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x1001, 0x80001001, 0x1001}));
    EXPECT_EQ(Times(), (std::vector<double>{0, 1500, 2001500}));
    EXPECT_TRUE(m_Notes.data().empty());
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
    EXPECT_EQ(ReadFile(LogPath()), "old log");
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
    EXPECT_GE(m_Desktop.MaxBusyDepth, 1);
}

TEST_F(ListingImport, ASmallBadListingWritesItsLogAndOneBox) {
    const std::string path = SaveText(
        "1 ABCD 10 us\r\n"
        "\r\n"
        "   \r\n"
        "x ABCD 10 us\r\n"
        "5 ABCG 10 us\r\n"
        "6 ABCD ten us\r\n"
        "7 ABCD 10 xs\r\n"
        "8 ABCD\r\n"
        "9 1 5 ms\r\n");
    m_Importer.ImportSingleLinePerStateSpace(path);

    // The log's layout is a blank line, a ruler of 48 dashes, three counts padded to one width,
    // the ruler again and a blank line. After that, each message carries an 8-digit index counted
    // from 0 and a level column.
    const std::vector<std::string> expected = {
        "",
        std::string(48, '-'),
        "Number Of Informational Messages:  1 ",
        "Number Of Warnings:" + std::string(15, ' ') + " 0 ",
        "Number Of Errors:" + std::string(17, ' ') + " 6 ",
        std::string(48, '-'),
        "",
        "00000000  INFO     Filename: " + path,
        "00000001  ERROR    Line 3, Missing/Invalid Data:    ",
        "00000002  ERROR    Line 4, Invalid Line Count: x",
        "00000003  ERROR    Line 5, Invalid Performance ID: ABCG",
        "00000004  ERROR    Line 6, Invalid Time Stamp: ten",
        "00000005  ERROR    Line 7, Invalid Time Units: xs",
        "00000006  ERROR    Line 8, Missing/Invalid Data: 8 ABCD",
    };
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0xABCD, 1}));
    EXPECT_EQ(Times(), (std::vector<double>{10, 5010}));
    const auto boxes = BoxesTitled("Import Error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, ImportErrorText(6));
    EXPECT_EQ(boxes[0].Icon, MsgIcon::Critical);
}

TEST_F(ListingImport, ALogThatCannotBeWrittenIsNotPointedTo) {
    const std::string path = SaveText("1 ABCD 10 us\r\nx ABCD 10 us\r\n5 ABCG 10 us\r\n");
    // This folder is never created, so the log cannot be written there.
    const std::filesystem::path folder = m_Folder / "gone";
    ProgramFolder::SetPath(folder);
    m_Importer.ImportSingleLinePerStateSpace(path);

    ASSERT_GE(m_Desktop.Boxes.size(), 2u);  // then the validation's summary
    // The first box reports the failed log write. The "Import Error" box then names the path that
    // could not be written instead of pointing the user to the log. Only the first line survives,
    // because the import of this listing reports two errors.
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
    EXPECT_EQ(m_Desktop.Boxes[1].Title, "Import Error");
    EXPECT_EQ(m_Desktop.Boxes[1].Text, "WARNING: 2 Errors Detected, The Log Could Not Be Written To " +
                                           (folder / "ImportError.log").string() + "!     ");
    EXPECT_EQ(m_Desktop.Boxes[1].Icon, MsgIcon::Critical);
    EXPECT_EQ(Markers(), std::vector<std::uint32_t>{0xABCD});
}

// All three line endings give the same states and times. The times 1, 3 and 6 are the running sums
// of the deltas 1, 2 and 3 us.
TEST_F(ListingImport, EveryLineEndReadsTheSame) {
    const std::vector<ListingWriter::State> states = {{0x11, 1}, {0x22, 2}, {0x33, 3}};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string text = ListingWriter::OneLinePerState(states, " ", end);
        text += std::string("4 XYZ 1 us") + end;  // line 4 is reported by its number
        m_Importer.ImportSingleLinePerStateSpace(SaveText(text));
        EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x11, 0x22, 0x33}));
        EXPECT_EQ(Times(), (std::vector<double>{1, 3, 6}));
        EXPECT_EQ(LogMessages().back(), "Line 4, Invalid Performance ID: XYZ");
    }
    // One CR LF anywhere makes it the separator: the lone LFs stay inside a line.
    m_Importer.ImportSingleLinePerStateSpace(SaveText("1 11 1 us\n2 22 1 us\r\n3 33 1 us"));
    // With CR LF as the separator, the first line is "1 11 1 us\n2 22 1 us", and its unit token
    // "us\n2" is invalid. The last line is read even without a line end.
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x33}));
    EXPECT_EQ(LogMessages().back(), "Line 1, Invalid Time Units: us\n2");
}

// The same results are expected whether a form uses blanks or commas as its delimiter.
TEST_F(ListingImport, EachMemberReadsItsOwnForm) {
    const auto states = ListingWriter::SampleStates(6, 2.5);
    m_Importer.ImportSingleLinePerStateComma(SaveText(ListingWriter::OneLinePerState(states, ",")));
    EXPECT_EQ(m_Trace.NumberOfStates(), 6);
    EXPECT_DOUBLE_EQ(m_Trace.Time(5), 12.5);

    std::vector<ListingWriter::State> bytes = {{0xE4, 10}, {0x1B, 4}};
    m_Importer.ImportMultiLinePerStateSpace(SaveText(ListingWriter::FourLinesPerState(bytes, " ", 1)));
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0xE4, 0x1B}));
    EXPECT_EQ(Times(), (std::vector<double>{10, 17}));

    m_Importer.ImportMultiLinePerStateComma(SaveText(ListingWriter::FourLinesPerState(bytes, ",", 1)));
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0xE4, 0x1B}));
    EXPECT_EQ(Times(), (std::vector<double>{10, 17}));
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_F(ListingImport, AValueWiderThan32BitsEndsTheImportKeepingWhatCameBefore) {
    m_Importer.ImportSingleLinePerStateSpace(SaveText("1 11 1 us\n2 22 1 us\n3 123456789 1 us\n4 44 1 us\n"));

    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x11, 0x22}));
    EXPECT_EQ(LogMessages().back(), "Line 3, Performance ID Wider Than 32 Bits: 123456789");
    EXPECT_EQ(LogLines().back().substr(0, 19), "00000001  ERROR    ");
    const auto boxes = BoxesTitled("Import Error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, ImportErrorText(1));
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
}

// Neither a missing file nor a folder can be opened, and each gives its own "Open File" box. The
// trace, the notes and the earlier log all stay as they were, unlike the ZUL import, which clears
// them before it tries to open the file.
TEST_F(ListingImport, AFileThatCannotBeOpenedChangesNothing) {
    PutOldLog();
    m_Trace.Add(7, 1, 1);
    m_Notes.SetData("notes");
    const std::string path = (m_Folder / "missing.txt").string();
    m_Importer.ImportSingleLinePerStateSpace(path);
    m_Importer.ImportMultiLinePerStateSpace(m_Folder.string());  // a folder

    ASSERT_EQ(m_Desktop.Boxes.size(), 2u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text, "Error Opening File " + path + ", No such file or directory     ");
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
    EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(m_Desktop.Boxes[1].Title, "Open File");
    EXPECT_EQ(m_Trace.NumberOfStates(), 1);
    EXPECT_EQ(m_Notes.data(), "notes");
    EXPECT_EQ(ReadFile(LogPath()), "old log");
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
}

// An empty file clears the old state from the trace, and with no errors it shows no box and writes
// no log.
TEST_F(ListingImport, AnEmptyFileGivesAnEmptyValidatedTrace) {
    m_Trace.Add(7, 1, 1);
    m_Importer.ImportSingleLinePerStateComma(SaveText(""));
    EXPECT_EQ(m_Trace.NumberOfStates(), 0);
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(ListingImport, ErrorsBeyondTheLogsLimitAreCountedNotKept) {
    std::string text;
    for (int i = 0; i < 70000; ++i) text += "x 1 1 us\n";
    m_Importer.ImportSingleLinePerStateSpace(SaveText(text));
    const auto lines = LogLines();
    EXPECT_EQ(lines.size(), 7u + 64000);
    EXPECT_EQ(lines[4], "Number Of Errors:" + std::string(17, ' ') + " 70000 ");
    EXPECT_EQ(lines.back(), "00063999  ERROR    Line 63999, Invalid Line Count: x");
    EXPECT_EQ(BoxesTitled("Import Error").at(0).Text, ImportErrorText(70000));
}

// The fixed seed makes every round the same on each run. The alphabet mixes digits, hex letters,
// unit letters, signs, delimiters and line ends. Every file goes through all five import members,
// and each round must leave the busy depth at 0.
TEST_F(ListingImport, RandomTextNeverBreaksTheImport) {
    std::mt19937 random(2024);
    const std::string alphabet = "0123456789abcdefABCDEFxs mnup,.-+eE\t\r\n";
    for (int round = 0; round < 80; ++round) {
        std::string text(random() % 300, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        const std::string path = SaveText(text);
        m_Importer.ImportSingleLinePerStateSpace(path);
        m_Importer.ImportSingleLinePerStateComma(path);
        m_Importer.ImportMultiLinePerStateSpace(path);
        m_Importer.ImportMultiLinePerStateComma(path);
        m_Importer.ImportKRVWBT(path);
        ASSERT_EQ(m_Desktop.BusyDepth, 0);
    }
}

// A listing whose only line ends are CRs is cut at CR, and its empty lines
// (CR CR) are skipped without a message, in every form and wherever a large
// file is cut into parts; the lines keep their numbers.
TEST_F(ListingImport, CrOnlyListingsSkipTheirEmptyLines) {
    // Pairs one import member with the delimiter and lines-per-state the listing writer needs to
    // produce input for that member.
    struct Form {
        const char* Name;
        void (cTextIF::*Import)(const std::string&);
        bool FourLines;
        const char* Delimiter;
    };
    const Form forms[] = {
        {"blanks", &cTextIF::ImportSingleLinePerStateSpace, false, " "},
        {"commas", &cTextIF::ImportSingleLinePerStateComma, false, ","},
        {"four lines, blanks", &cTextIF::ImportMultiLinePerStateSpace, true, " "},
        {"four lines, commas", &cTextIF::ImportMultiLinePerStateComma, true, ","},
    };
    // Every line followed by an empty one, each state 1 us after the line before.
    const auto listing = [](const Form& form, std::int32_t states) {
        // Every state has ID 0xE4 and a delta of 1, and the "\r\r" line end puts an empty line
        // after each line.
        const std::vector<ListingWriter::State> values(static_cast<std::size_t>(states), {0xE4, 1});
        return form.FourLines ? ListingWriter::FourLinesPerState(values, form.Delimiter, 1, "\r\r")
                              : ListingWriter::OneLinePerState(values, form.Delimiter, "\r\r");
    };
    const std::size_t partSize = 4 << 20;  // of the reader's parts
    for (const Form& form : forms) {
        SCOPED_TRACE(form.Name);
        const std::int32_t linesPerState = form.FourLines ? 4 : 1;
        // Gives the expected time of the last state. For 26 states that is 26 in the single-line
        // forms and 4*25+1 = 101 in the four-line forms.
        const auto lastTime = [&](std::int32_t states) { return linesPerState * (states - 1) + 1.0; };

        const struct {
            std::string Text;
            std::int32_t States;
        } cases[] = {{listing(form, 2), 2}, {"\r\r\r", 0}, {listing(form, 26), 26}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.States);
            // Clears the boxes so that BoxesTitled sees only this import's boxes.
            m_Desktop.Boxes.clear();
            (m_Importer.*form.Import)(SaveText(c.Text));
            EXPECT_EQ(m_Trace.NumberOfStates(), c.States);
            // Only reads the last time when the trace has the expected size, so Time is never
            // called on a shorter trace.
            if (c.States > 0 && m_Trace.NumberOfStates() == c.States) {
                EXPECT_DOUBLE_EQ(m_Trace.Time(c.States - 1), lastTime(c.States));
            }
            EXPECT_TRUE(BoxesTitled("Import Error").empty());
            EXPECT_FALSE(std::filesystem::exists(LogPath()));
        }

        // Over several parts, with a bad line at the end, named by its number.
        const std::int32_t large = form.FourLines ? 200000 : 700000;
        std::string text = listing(form, large);
        ASSERT_GT(text.size(), 3 * partSize);
        std::string bad = listing(form, 1);
        // Turns the line count of one extra state into 'x', so that line is reported as an
        // "Invalid Line Count".
        bad[0] = 'x';
        text += bad;
        (m_Importer.*form.Import)(SaveText(text));
        ASSERT_EQ(m_Trace.NumberOfStates(), large);
        EXPECT_DOUBLE_EQ(m_Trace.Time(large - 1), lastTime(large));
        // Each state takes linesPerState lines plus an empty line after each one, so the bad
        // line's number is 2*linesPerState*large + 1. That is 1400001 for the single-line forms
        // and 1600001 for the four-line forms.
        EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                                     "Filename: " + (m_Folder / "trace.txt").string(),
                                     "Line " + std::to_string(2 * linesPerState * large + 1) + ", Invalid Line Count: x"}));
        // Removes the log so the next form's "no log" checks start from a clean folder.
        std::filesystem::remove(LogPath());
    }
    // Two states around an empty line, the last line ended by a CR.
    m_Desktop.Boxes.clear();
    m_Importer.ImportSingleLinePerStateSpace(SaveText("1 10 1 us\r\r3 30 1 us\r"));
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x10, 0x30}));
    EXPECT_EQ(Times(), (std::vector<double>{1, 2}));
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}
