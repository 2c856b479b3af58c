/*
 * Tests cTextIF::Export, which writes each state of m_Trace as one line: an eight-digit hex index,
 * the delimiter plus two blanks, the eight-digit hex value, and the time since the previous state,
 * scaled into ns, us, ms, s or min with three decimals. Lines end in CR LF. The space delimiter
 * writes the locale's decimal separator, while the comma delimiter keeps the point. A failed open
 * or write returns false and shows one Open File box, and an existing file keeps its contents.
 * Round trips read the listing back through the single-line importers and compare values and times
 * relative to the first state.
 */
#include "ImportFixture.h"

#include "model/NumberFormat.h"
#include "support/FileSizeLimit.h"
#include "support/ListingWriter.h"

#include <iterator>

namespace {

class ListingExport : public ImportFixture {
protected:
    // Tests change the decimal separator through a global setting, so it is put back to the point
    // before the fixture tears down; otherwise later tests would inherit the comma.
    void TearDown() override {
        NumberFormat::SetDecimalSeparator('.');
        ImportFixture::TearDown();
    }
    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }
};

}  // namespace

TEST_F(ListingExport, WritesOneLinePerStateWithTimeDifferences) {
    // Trace times are in microseconds: differences of 0 and 1500 print as 0.000 ns and 1.500 ms,
    // and the first line shows 0 us with no decimals.
    for (double t : {100.0, 100.0, 1600.0}) m_Trace.Add(1, t, 0);

    ASSERT_TRUE(m_Importer.Export(PathOf("comma.csv"), ","));
    EXPECT_EQ(ReadFile(PathOf("comma.csv")),
              "00000000,  00000001,  0 us\r\n"
              "00000001,  00000001,  0.000 ns\r\n"
              "00000002,  00000001,  1.500 ms\r\n");

    // The space delimiter gives three blanks between fields, where the comma delimiter gives one
    // comma and two blanks.
    ASSERT_TRUE(m_Importer.Export(PathOf("blank.txt"), " "));
    EXPECT_EQ(ReadFile(PathOf("blank.txt")),
              "00000000   00000001   0 us\r\n"
              "00000001   00000001   0.000 ns\r\n"
              "00000002   00000001   1.500 ms\r\n");
    // No message box was shown, and each busy indicator raised during the exports was lowered
    // again.
    EXPECT_TRUE(m_Desktop.Boxes.empty());
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
}

TEST_F(ListingExport, CommaDelimitedTimesKeepThePointInAnyLocale) {
    NumberFormat::SetDecimalSeparator(',');
    // 116.98 - 100 = 16.98 us, so the separator shows up in the third field.
    for (double t : {100.0, 116.98}) m_Trace.Add(1, t, 0);
    ASSERT_TRUE(m_Importer.Export(PathOf("comma.csv"), ","));
    EXPECT_EQ(ReadFile(PathOf("comma.csv")), "00000000,  00000001,  0 us\r\n00000001,  00000001,  16.980 us\r\n");
    ASSERT_TRUE(m_Importer.Export(PathOf("blank.txt"), " "));
    EXPECT_EQ(ReadFile(PathOf("blank.txt")), "00000000   00000001   0 us\r\n00000001   00000001   16,980 us\r\n");
}

TEST_F(ListingExport, EdgeValuesAndUnits) {
    // Each row's time difference picks the unit: 65000000 us is 65 s, shown as 1.083 min; -0.5 us
    // goes down to -500.000 ns; 1000000 us is 1.000 s; 1 us stays 1.000 us. Values print as
    // unsigned hex, so -1 and INT32_MIN show as FFFFFFFF and 80000000.
    const struct {
        std::int32_t Value;
        double Time;
        const char* Line;
    } rows[] = {
        {-1, 5, "00000000|  FFFFFFFF|  0 us"},
        {0x7FFFFFFF, 65000005, "00000001|  7FFFFFFF|  1.083 min"},
        {static_cast<std::int32_t>(0x80000000), 65000004.5, "00000002|  80000000|  -500.000 ns"},
        {0xABC, 66000004.5, "00000003|  00000ABC|  1.000 s"},
        {0, 66000005.5, "00000004|  00000000|  1.000 us"},
    };
    std::string expected;
    for (const auto& row : rows) {
        m_Trace.Add(row.Value, row.Time, 0);
        expected += std::string(row.Line) + "\r\n";
    }
    ASSERT_TRUE(m_Importer.Export(PathOf("edges.txt"), "|"));
    EXPECT_EQ(ReadFile(PathOf("edges.txt")), expected);
}

TEST_F(ListingExport, AnEmptyTraceGivesAnEmptyFile) {
    ListingWriter::WriteFile(PathOf("old.txt"), "old contents");
    // The existing file is truncated even though there is no state to write.
    ASSERT_TRUE(m_Importer.Export(PathOf("old.txt"), " "));
    EXPECT_EQ(ReadFile(PathOf("old.txt")), "");
}

TEST_F(ListingExport, AFileThatCannotBeWrittenIsReported) {
    m_Trace.Add(1, 0, 1);
    // The parent folder does not exist, so the open fails before anything is written; the box text
    // ends with the system message and five blanks.
    const std::string path = (m_Folder / "no such folder" / "out.txt").string();
    EXPECT_FALSE(m_Importer.Export(path, " "));
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text, "Error Opening File " + path + ", No such file or directory     ");
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
    EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
}

TEST_F(ListingExport, AWriteThatFailsAfterTheFileWasOpenedKeepsTheOldFile) {
    ListingWriter::WriteFile(PathOf("kept.txt"), "old contents");
    // Later lines are about 32 bytes each, so 1000 of them run well past the 4096-byte limit.
    for (int i = 0; i < 1000; ++i) m_Trace.Add(i, 1, 1);
    bool written = true;
    {
        FileSizeLimit limit(4096);  // the writes fail once the file was created
        written = m_Importer.Export(PathOf("kept.txt"), " ");
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text,
              "Error Writing File " + PathOf("kept.txt") + ", File too large     ");
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
    // The earlier contents survive the failed write.
    EXPECT_EQ(ReadFile(PathOf("kept.txt")), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Folder), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(ListingExport, ExportThenImportGivesTheSameStates) {
    // Times chosen so that every difference is exact in three decimals of
    // the unit it is written in.
    const double times[] = {250, 250, 251.5, 1251.5, 1253.75, 2001253.75, 2001253.7505, 3001253.7505};
    // The differences are 0, 1.5 us, 1000 us, 2.25 us, 2 s, 0.0005 us and 1 s, so ns, us, ms and s
    // are all written and read back.
    for (int i = 0; i < 8; ++i) m_Trace.Add(0x1001 + i, times[i], 0);
    for (const char separator : {'.', ','}) {
        NumberFormat::SetDecimalSeparator(separator);
        for (const std::string delimiter : {" ", ","}) {
            SCOPED_TRACE(delimiter + " in a locale with " + separator);
            const std::string path = PathOf("round.txt");
            ASSERT_TRUE(m_Importer.Export(path, delimiter));
            // A fresh table, trace and importer read the file, so the imported times start at 0
            // rather than at times[0].
            cPerfIDData table(m_Desktop);
            cTimingData trace(table, m_Desktop);
            cTextIF importer(trace, m_Notes, m_Desktop);
            // Each delimiter is read by its matching importer, under both decimal-separator
            // settings.
            if (delimiter == " ")
                importer.ImportSingleLinePerStateSpace(path);
            else
                importer.ImportSingleLinePerStateComma(path);
            ASSERT_EQ(trace.NumberOfStates(), 8);
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(trace.data(i), 0x1001 + i);
                EXPECT_NEAR(trace.Time(i), times[i] - times[0], 1e-6) << i;
            }
            EXPECT_TRUE(BoxesTitled("Import Error").empty());
        }
    }
}

TEST_F(ListingExport, RoundTripRoundsEachDifferenceToItsUnit) {
    // The differences 1.23456 us, 1000 us and 1233565.76544 us are written as 1.235 us, 1.000 ms
    // and 1.234 s, so reading them back adds up the rounded values.
    const double times[] = {0, 1.23456, 1001.23456, 1234567.0};
    for (double t : times) m_Trace.Add(5, t, 0);
    ASSERT_TRUE(m_Importer.Export(PathOf("r.txt"), " "));
    cPerfIDData table(m_Desktop);
    cTimingData trace(table, m_Desktop);
    cTextIF(trace, m_Notes, m_Desktop).ImportSingleLinePerStateSpace(PathOf("r.txt"));
    ASSERT_EQ(trace.NumberOfStates(), 4);
    EXPECT_NEAR(trace.Time(1), 1.235, 1e-9);            // 1.235 us
    EXPECT_NEAR(trace.Time(2), 1.235 + 1000, 1e-9);     // 1.000 ms
    EXPECT_NEAR(trace.Time(3), 1001.235 + 1234000, 1e-6);  // 1.234 s
}

TEST_F(ListingExport, AMinuteOrMoreDoesNotReadBack) {
    m_Trace.Add(1, 0, 0);
    m_Trace.Add(2, 60000000, 0);
    ASSERT_TRUE(m_Importer.Export(PathOf("min.txt"), " "));
    // 60000000 us is 60 s, the smallest difference shown in minutes.
    EXPECT_EQ(ReadFile(PathOf("min.txt")), "00000000   00000001   0 us\r\n00000001   00000002   1.000 min\r\n");
    m_Importer.ImportSingleLinePerStateSpace(PathOf("min.txt"));
    EXPECT_EQ(m_Trace.NumberOfStates(), 1);
    EXPECT_EQ(LogMessages().back(), "Line 2, Invalid Time Units: min");
}
