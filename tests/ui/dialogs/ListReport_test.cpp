/*
 * Tests the formatting helpers behind the report dialogs. They cover quoting and joining cells for
 * copied list text, choosing the plot time unit from a reference time in microseconds, and writing
 * a CPU share as a percent.
 */
#include "ui/dialogs/ListReport.h"

#include "model/NumberFormat.h"
#include "ui/dialogs/PlotTimeUnit.h"
#include "ui/dialogs/frmCPUUtilization.h"

#include <gtest/gtest.h>

// A cell is quoted only when it holds a comma, a quote, CR or LF. Inner quotes are doubled, so a
// lone quote becomes four.
TEST(ListReport, CellsWithCommaQuoteOrLineBreakAreQuoted) {
    const struct {
        const char* Cell;
        const char* Copied;
    } cases[] = {
        {"Task A", "Task A"},
        {"", ""},
        {"1.500 ms", "1.500 ms"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ListReport::QuoteCell(c.Cell), c.Copied) << c.Cell;
}

// Cells are joined by commas, and every line, the last one included, ends with CRLF.
TEST(ListReport, CopyTextIsHeaderThenOneLinePerRow) {
    const std::string text = ListReport::CopyText(
        {"Performance ID", "CPU Util"}, {{"A", "25.000 %"}, {"B", "66.667 %"}, {"Min CPU", "80.000 %"}});
    EXPECT_EQ(text,
              "Performance ID,CPU Util\r\n"
              "A,25.000 %\r\n"
              "B,66.667 %\r\n"
              "Min CPU,80.000 %\r\n");
}

TEST(ListReport, CopyTextQuotesOnlyTheCellsThatNeedIt) {
    const std::string text = ListReport::CopyText({"Name", "Value"}, {{"Init, phase 1", "2"}, {"Run", "3"}});
    EXPECT_EQ(text, "Name,Value\r\n\"Init, phase 1\",2\r\nRun,3\r\n");
}

TEST(ListReport, CopyTextOfNoRowsIsTheHeaderLine) {
    EXPECT_EQ(ListReport::CopyText({"Performance ID", "CPU Util"}, {}), "Performance ID,CPU Util\r\n");
}

// Below 1000 µs, negatives included, the scale is 1. From 1000 up to below 1000000 it is 1000, and
// from 1000000 on it is 1000000.
TEST(PlotTimeUnit, ChosenByTheReferenceTime) {
    const struct {
        double Us;
        std::int32_t Scale;
        const char* Title;
    } cases[] = {
        {0, 1, "Time in Microseconds"},
        {-5, 1, "Time in Microseconds"},
        {999.999, 1, "Time in Microseconds"},
        {1000, 1000, "Time in Milliseconds"},
        {999999, 1000, "Time in Milliseconds"},
        {1000000, 1000000, "Time in Seconds"},
        {3.6e9, 1000000, "Time in Seconds"},
    };
    for (const auto& c : cases) {
        const PlotTimeUnit unit = PlotTimeUnit::For(c.Us);
        EXPECT_EQ(unit.Scale, c.Scale) << c.Us;
        EXPECT_EQ(unit.Title, c.Title) << c.Us;
    }
}

TEST(CPUUtilizationShare, ShownAsPercentWithThreeDecimals) {
    EXPECT_EQ(frmCPUUtilization::FormatShare(0.25), "25.000 %");
    EXPECT_EQ(frmCPUUtilization::FormatShare(1), "100.000 %");
    EXPECT_EQ(frmCPUUtilization::FormatShare(0), "0.000 %");
    EXPECT_EQ(frmCPUUtilization::FormatShare(2.0 / 3.0), "66.667 %");
    // The share is multiplied by 100 and written with the current decimal separator. The separator
    // is set back to '.' afterwards so later tests are not affected.
    NumberFormat::SetDecimalSeparator(',');
    EXPECT_EQ(frmCPUUtilization::FormatShare(0.91666), "91,666 %");
    NumberFormat::SetDecimalSeparator('.');
}
