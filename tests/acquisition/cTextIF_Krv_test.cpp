/*
 * Tests cTextIF::ImportKRVWBT on KRV text files built by KrvWriter. A file has three free lines,
 * then comma-separated lines whose sixth field carries the hex digits of an 18-word header
 * followed by 12-byte entries of marker, upper and lower tick words. The importer logs the
 * filename, every header word and one line per entry, then walks the ring from DataStart and turns
 * tick differences into microsecond times relative to the first entry. Bad lines, failed header or
 * size checks and non-hex digits stop the import with an ERROR log line and a single Import Error
 * box. GetDword, the helper that reads one word from the hex text, is tested on its own.
 */
#include "ImportFixture.h"

#include "support/KrvWriter.h"
#include "support/ListingWriter.h"
#include "model/Errors.h"

namespace {

class KrvImport : public ImportFixture {
protected:
    // Writes the text unchanged to a file in the fixture folder and returns its path for the
    // importer.
    std::string SaveText(const std::string& text, const std::string& name = "trace.krv") {
        const auto path = m_Folder / name;
        ListingWriter::WriteFile(path, text);
        return path.string();
    }
    // The ring of the worked example: two entries, 1000 ns per tick.
    static KrvWriter Example() {
        KrvWriter krv;
        krv.TimerNsPerTick = 1000;
        krv.Entries = {{0x11, 0, 5}, {0x22, 0, 7}};
        return krv;
    }
    // Checks the shared failure outcome: the number of states kept, the last log message, the
    // ERROR level in characters 10 to 16 of the last log line, and exactly one Import Error box
    // carrying the text for one error.
    void ExpectFailure(const std::string& message, std::int32_t statesKept = 0) {
        EXPECT_EQ(m_Trace.NumberOfStates(), statesKept);
        ASSERT_FALSE(LogMessages().empty());
        EXPECT_EQ(LogMessages().back(), message);
        EXPECT_EQ(LogLines().back().substr(10, 7), "ERROR  ");
        const auto boxes = BoxesTitled("Import Error");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, ImportErrorText(1));
    }
};

}  // namespace

TEST_F(KrvImport, WorkedExampleWritesTheLogLineByLine) {
    KrvWriter krv = Example();
    krv.Version = -2;
    // The rollover is logged as unsigned (0xFFFFFFF0 = 4294967280), while the masks are logged as
    // eight hex digits.
    krv.TimerLow32Rollover = 0xFFFFFFF0;
    krv.FilterMask = {-1, 1, 2, 3};
    krv.TriggerMask = {4, 5, 6, 0x7ABCDEF0};
    krv.TriggerCount = 12;
    // Text(16) splits the 96 header and entry bytes into lines of 16 bytes, which gives six data
    // lines.
    const std::string path = SaveText(krv.Text(16));
    m_Importer.ImportKRVWBT(path);

    const std::vector<std::string> expected = {
        "Filename: " + path,
        "Version: -2",
        "TimerNsPerTick: 1000",
        "TimerLow32Rollover: 4294967280",
        "TimerDownCounter: 0",
        "Mode: 0",
        "Filter Mask1: FFFFFFFF",
        "Filter Mask2: 00000001",
        "Filter Mask3: 00000002",
        "Filter Mask4: 00000003",
        "Trigger Mask1: 00000004",
        "Trigger Mask2: 00000005",
        "Trigger Mask3: 00000006",
        "Trigger Mask4: 7ABCDEF0",
        "TriggerCount: 12",
        "DataStart: 0",
        "DataEnd: 0",
        "DataWrapFlag: 1",
        "DataBufferEntries: 2",
        "00000011, U32:0, L32:5, REL:5, ABS:5",
        "00000022, U32:0, L32:7, REL:2, ABS:7",
    };
    // REL is the tick difference to the previous entry, and ABS adds it to the first lower word:
    // 5, then 5 + 2 = 7.
    EXPECT_EQ(LogMessages(), expected);
    // Two ticks of 1000 ns give 2 us for the second state.
    EXPECT_EQ(Times(), (std::vector<double>{0, 2}));
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_F(KrvImport, TheRingIsWalkedFromDataStartWithRollover) {
    KrvWriter krv;
    krv.TimerNsPerTick = 500;
    krv.TimerLow32Rollover = 1000;
    krv.DataStart = 2;
    // Each tick count is the upper word times TimerLow32Rollover plus the lower word, for example
    // 4 * 1000 + 900 = 4900 for marker 3.
    krv.Entries = {{1, 5, 10}, {2, 5, 990}, {3, 4, 900}, {4, 4, 999}};
    m_Importer.ImportKRVWBT(SaveText(krv.Text(5, "\n")));  // odd bytes per line
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{3, 4, 1, 2}));
    // Ticks 4900, 4999, 5010, 5990 at half a microsecond each.
    EXPECT_EQ(Times(), (std::vector<double>{0, 49.5, 55, 545}));
}

TEST_F(KrvImport, WithoutWrapTheRingLengthIsDataEnd) {
    KrvWriter krv = Example();
    krv.Entries.push_back({0x33, 0, 9});
    // DataBufferEntries of 99 is far more than the three entries in the file, yet only the first
    // two entries are read.
    krv.DataWrapFlag = 0;
    krv.DataEnd = 2;  // the third entry is not part of the ring
    krv.DataBufferEntries = 99;
    m_Importer.ImportKRVWBT(SaveText(krv.Text()));
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x11, 0x22}));
}

TEST_F(KrvImport, TimerTickLengthMayBeNegativeOrZero) {
    KrvWriter krv = Example();
    krv.Entries.push_back({0x33, 0, 10});
    // Ticks 5, 7 and 10 at -2000 ns give -4 and -10 us; a zero tick length makes every time 0.
    krv.TimerNsPerTick = -2000;
    m_Importer.ImportKRVWBT(SaveText(krv.Text()));
    EXPECT_EQ(Times(), (std::vector<double>{0, -4, -10}));
    krv.TimerNsPerTick = 0;
    m_Importer.ImportKRVWBT(SaveText(krv.Text()));
    EXPECT_EQ(Times(), (std::vector<double>{0, 0, 0}));
}

TEST_F(KrvImport, LineEndsAndTheFirstThreeLines) {
    const std::string hex = Example().HexText();
    // The hex is split across two lines. Fields after the sixth are ignored, and the blanks before
    // the second piece do not stop the digits from joining up.
    const std::string data = "a,b,c,d,e," + hex.substr(0, 100) + ",trailing\r\n" + "1,2,3,4,5,  " + hex.substr(100) + "\r\n";
    // The first three lines may hold anything; the CR LF at the end leaves an
    // empty last piece, which is skipped.
    m_Importer.ImportKRVWBT(SaveText("x\r\n\r\n1,2\r\n" + data));
    EXPECT_EQ(Times(), (std::vector<double>{0, 2}));

    // Only CR: CRs cut the lines.
    std::string crOnly = data;
    // Erases the LF after each CR LF, so only CRs remain.
    for (std::size_t at; (at = crOnly.find("\r\n")) != std::string::npos;) crOnly.erase(at + 1, 1);
    m_Importer.ImportKRVWBT(SaveText("x\r\r\r" + crOnly));
    EXPECT_EQ(Times(), (std::vector<double>{0, 2}));
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_F(KrvImport, BadLinesAreFatal) {
    const std::string head = "1\r\n2\r\n3\r\n";
    // A data line with only five fields has no hex field; the line number counts the three free
    // lines too.
    m_Importer.ImportKRVWBT(SaveText(head + "a,b,c,d,e\r\n"));
    ExpectFailure("Line 4, Missing/Invalid Data: a,b,c,d,e");

    // Clears the box list so that ExpectFailure again finds a single Import Error box.
    m_Desktop.Boxes.clear();
    // A line of blanks is not empty: three free lines, six data lines, then it.
    m_Importer.ImportKRVWBT(SaveText(Example().Text(16) + "   \r\n"));
    ExpectFailure("Line 10, Missing/Invalid Data:    ");
}

TEST_F(KrvImport, HeaderAndSizeChecksAreFatal) {
    struct Row {
        std::function<void(KrvWriter&)> Break;
        std::string Message;
    };
    // Each row breaks one header word of the two-entry example. 0x7FFFFFFF entries are reported as
    // Overflow rather than as more entries than the file holds. DataStart 2 passes the
    // index-versus-count check but equals the count, so it lies outside the ring. With all three
    // values at -1, both comparisons pass and only the negative count is left to report.
    const Row rows[] = {
        {[](KrvWriter& k) { k.DataBufferEntries = 3; }, "Data Count > The Number Of Entries In The File"},
        {[](KrvWriter& k) { k.DataBufferEntries = 0x7FFFFFFF; }, "Overflow"},
        {[](KrvWriter& k) { k.DataStart = 3; }, "Data Start Index > Data Count"},
        {[](KrvWriter& k) { k.DataEnd = 3; }, "Data End Index > Data Count"},
        {[](KrvWriter& k) { k.DataStart = 2; }, "Data Start Index Is Outside The Ring"},
        {[](KrvWriter& k) { k.DataStart = -1; }, "Data Start Index Is Outside The Ring"},
        {[](KrvWriter& k) { k.DataBufferEntries = -1; k.DataStart = -1; k.DataEnd = -1; }, "Data Count Is Negative"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Message);
        m_Desktop.Boxes.clear();
        KrvWriter krv = Example();
        row.Break(krv);
        m_Importer.ImportKRVWBT(SaveText(krv.Text()));
        ExpectFailure(row.Message);
    }
}

TEST_F(KrvImport, OddAndShortHexTexts) {
    // One digit short of the whole ring.
    std::string hex = Example().HexText();
    const std::string head = "1\n2\n3\n";
    // Dropping one digit leaves 191 of the 192 digits needed for the header and two entries.
    m_Importer.ImportKRVWBT(SaveText(head + "1,2,3,4,5," + hex.substr(0, hex.size() - 1) + "\n"));
    ExpectFailure("Data Count > The Number Of Entries In The File");

    // One digit over: an odd length that holds the ring reads normally.
    m_Desktop.Boxes.clear();
    // The extra digit lies beyond the ring and is never read.
    m_Importer.ImportKRVWBT(SaveText(head + "1,2,3,4,5," + hex + "F\n"));
    EXPECT_EQ(Times(), (std::vector<double>{0, 2}));
    EXPECT_TRUE(BoxesTitled("Import Error").empty());

    // Three lines or fewer: every header word reads 0, then the size check.
    m_Importer.ImportKRVWBT(SaveText("only\r\nthree\r\nlines\r\n"));
    const auto messages = LogMessages();
    ASSERT_EQ(messages.size(), 1u + 18 + 1);
    EXPECT_EQ(messages[1], "Version: 0");
    EXPECT_EQ(messages[18], "DataBufferEntries: 0");
    ExpectFailure("Data Count > The Number Of Entries In The File");
}

TEST_F(KrvImport, ANonHexadecimalDigitIsAFailure) {
    std::string hex = Example().HexText();
    // Two hex digits per byte: the 72 header bytes and one 12-byte entry come before the second
    // marker.
    hex[72 * 2 + 12 * 2 + 3] = 'G';  // in the second entry's marker
    m_Importer.ImportKRVWBT(SaveText("1\n2\n3\n1,2,3,4,5," + hex + "\n"));
    EXPECT_EQ(m_Trace.NumberOfStates(), 0);
    // rfind at position 0 tests that the conversion error's message starts with Type mismatch.
    EXPECT_EQ(LogMessages().back().rfind("Type mismatch", 0), 0u);
    EXPECT_EQ(BoxesTitled("Import Error").size(), 1u);
}

TEST_F(KrvImport, AMissingFileIsAFailureAfterTheTraceWasCleared) {
    m_Trace.Add(1, 1, 1);
    m_Notes.SetData("notes");
    const std::string path = (m_Folder / "missing.krv").string();
    // The trace and notes are cleared before the open fails, so this import leaves them empty.
    m_Importer.ImportKRVWBT(path);
    EXPECT_TRUE(m_Notes.data().empty());
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Filename: " + path, "No such file or directory"}));
    ExpectFailure("No such file or directory");
}

TEST_F(KrvImport, AGeneratedSampleReadsBack) {
    // 2000 entries written 32 bytes per line read back as times 3 us apart.
    const KrvWriter krv = KrvWriter::Sample(2000, 3);
    m_Importer.ImportKRVWBT(SaveText(krv.Text(32)));
    ASSERT_EQ(m_Trace.NumberOfStates(), 2000);
    for (std::int32_t i = 1; i < 2000; ++i) ASSERT_EQ(m_Trace.Time(i), 3.0 * i) << i;
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST(GetDword, ReadsEightDigitsMostSignificantFirst) {
    const std::string data = "0000000112345678FFFFFFFF80000000ABC";
    const struct {
        std::int32_t Offset;
        std::int32_t Value;
    } cases[] = {{0, 1}, {4, 0x12345678}, {2, 0x00011234}, {8, -1}, {12, static_cast<std::int32_t>(0x80000000)},
                 {16, 0xABC}, {17, 0xC}, {18, 0}, {1000, 0}};
    // Offset counts bytes of two hex digits each, so offset 2 starts at character 4 and reads
    // 00011234. Near the end only the remaining digits are read (offset 16 gives ABC, 17 gives C),
    // and offsets past the end give 0.
    for (const auto& c : cases) EXPECT_EQ(cTextIF::GetDword(data, c.Offset), c.Value) << c.Offset;
    EXPECT_EQ(cTextIF::GetDword("", 0), 0);
    // A non-hex digit inside the eight digits read throws ConversionError, while one outside them
    // is never looked at; a negative offset throws SubscriptError.
    EXPECT_THROW(cTextIF::GetDword("0000X000", 0), ConversionError);
    EXPECT_NO_THROW(cTextIF::GetDword("0000X000FFFFFFFF", 4));
    EXPECT_THROW(cTextIF::GetDword(data, -1), SubscriptError);
}
