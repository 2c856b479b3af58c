/*
 * Tests the three binary log importers, ImportZULMVK, ImportZULPLD33 and ImportZULPLD41, on files
 * written by LegacyLogWriter. Each import logs the filename and a fixed header (14 lines for
 * PLD33, 17 for the others), checks the indices and count, then walks the ring from Data Start and
 * turns upper and lower tick words into times relative to the first entry. PLD33 and PLD41 also
 * log one line per entry, and their upper word steps by 1000000 one-microsecond ticks. MVK ticks
 * run at 16666666 per second, with a signed lower word and 2^32 ticks per upper step. A missing
 * file shows only an Open File box and leaves the trace, notes and log untouched.
 */
#include "ImportFixture.h"

#include "support/LegacyLogWriter.h"
#include "support/ListingWriter.h"

#include <random>

namespace {

using Kind = LegacyLogWriter::Kind;

class LegacyLogImport : public ImportFixture {
protected:
    std::string Save(const LegacyLogWriter& log, const std::string& name = "legacy.dat") {
        const auto path = m_Folder / name;
        log.Write(path);
        return path.string();
    }
    // Sends each kind to its own importer, so one test body covers all three formats.
    void Import(Kind kind, const std::string& path) {
        switch (kind) {
            case Kind::MVK: m_Importer.ImportZULMVK(path); break;
            case Kind::PLD33: m_Importer.ImportZULPLD33(path); break;
            case Kind::PLD41: m_Importer.ImportZULPLD41(path); break;
        }
    }
    // Builds a log of the given kind that keeps the writer's other header words and sets only the
    // entries and the Data Start index.
    static LegacyLogWriter Log(Kind kind, std::vector<LegacyLogWriter::Entry> entries, std::int32_t dataStart = 0) {
        LegacyLogWriter log;
        log.LogKind = kind;
        log.Entries = std::move(entries);
        log.DataStart = dataStart;
        return log;
    }
};

// Used by the tests whose outcome must hold for every format.
const Kind AllKinds[] = {Kind::MVK, Kind::PLD33, Kind::PLD41};

}  // namespace

TEST_F(LegacyLogImport, Pld41WritesItsHeaderAndEveryEntry) {
    // Data Start 1 makes the walk begin at 0x22 and wrap round to 0x11 at index 0.
    LegacyLogWriter log = Log(Kind::PLD41, {{0x11, 3, 500}, {0x22, 2, 999999}, {-1, 3, 0}}, 1);
    log.State = -7;
    log.FilterMask = {-1, 0x0F, 0, 0x12345678};
    log.TriggerMask = {1, 2, 3, static_cast<std::int32_t>(0x80000000)};
    log.TriggerCount = 9;
    log.DataToWrite = 10;
    log.ChildId = 11;
    const std::string path = Save(log);
    m_Importer.ImportZULPLD41(path);

    // The upper word steps by 1000000 ticks, so U32:2 L32:999999 to U32:3 L32:0 is one tick. ABS
    // adds each REL to the first lower word: 999999 + 1 = 1000000, then + 500 = 1000500.
    const std::vector<std::string> expected = {
        "Filename: " + path,
        "State: -7",
        "Mode: 2",
        "Filter Mask1: FFFFFFFF",
        "Filter Mask2: 0000000F",
        "Filter Mask3: 00000000",
        "Filter Mask4: 12345678",
        "Trigger Mask1: 00000001",
        "Trigger Mask2: 00000002",
        "Trigger Mask3: 00000003",
        "Trigger Mask4: 80000000",
        "Trigger Count: 9",
        "Data Start: 1",
        "Data End: 3",
        "Data Count: 3",
        "Data To Write: 10",
        "ChildId: 11",
        "InvaldMarkerReported: 0",
        "00000022, U32:2, L32:999999, REL:999999, ABS:999999",
        "FFFFFFFF, U32:3, L32:0, REL:1, ABS:1000000",
        "00000011, U32:3, L32:500, REL:500, ABS:1000500",
    };
    EXPECT_EQ(LogMessages(), expected);
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x22, 0xFFFFFFFF, 0x11}));
    // One tick is one microsecond here, so the times are 0, 1 and 501.
    EXPECT_EQ(Times(), (std::vector<double>{0, 1, 501}));
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_F(LegacyLogImport, Pld33HasTheShortHeader) {
    const std::string path = Save(Log(Kind::PLD33, {{0x5, 10, 999999}, {0x6, 11, 0}}));
    m_Importer.ImportZULPLD33(path);

    const auto messages = LogMessages();
    // PLD33 logs three fewer header lines, so Data Count is message 14 and the two entry lines
    // follow it.
    ASSERT_EQ(messages.size(), 1u + 14 + 2);
    EXPECT_EQ(messages[14], "Data Count: 2");
    EXPECT_EQ(messages[15], "00000005, U32:10, L32:999999, REL:999999, ABS:999999");
    EXPECT_EQ(messages[16], "00000006, U32:11, L32:0, REL:1, ABS:1000000");
    EXPECT_EQ(Times(), (std::vector<double>{0, 1}));
}

TEST_F(LegacyLogImport, MvkTicksRunAt16666666PerSecondAndAreSigned) {
    const std::int32_t min = static_cast<std::int32_t>(0x80000000);
    // The second entry is 16666666 ticks after the first, exactly one second.
    m_Importer.ImportZULMVK(Save(Log(Kind::MVK, {{1, 7, 100}, {2, 7, 100 + 16666666}, {3, 7, min}, {4, 8, 0}})));

    ASSERT_EQ(m_Trace.NumberOfStates(), 4);
    EXPECT_NEAR(m_Trace.Time(1), 1000000, 1e-6);
    // A lower word with bit 31 set counts negative ticks: 128.8 s before 0.
    const double tick = 1 / 16666666.0 * 1000000;
    EXPECT_NEAR(m_Trace.Time(2), (-2147483648.0 - 100) * tick, 1e-3);
    // Upper word 8 against 7 adds 2^32 ticks, less the first entry's 100.
    EXPECT_NEAR(m_Trace.Time(3), (4294967296.0 - 100) * tick, 1e-3);
    EXPECT_EQ(LogMessages().size(), 1u + 17);  // no entry lines
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_F(LegacyLogImport, HeaderProblemsAreLoggedAndSkipTheRing) {
    struct Row {
        Kind LogKind;
        std::function<void(LegacyLogWriter&)> Break;
        std::string Message;
    };
    // Each row breaks one header word of a four-entry log, and the import stops before any state
    // is added. Any nonzero InvaldMarkerReported (1 or 3 here) is rejected. With count 5 and start
    // 7 both wrong, only the count is reported.
    const Row rows[] = {
        {Kind::PLD41, [](LegacyLogWriter& l) { l.InvaldMarkerReported = 1; }, "Invalid Markers Were Detected"},
        {Kind::MVK, [](LegacyLogWriter& l) { l.InvaldMarkerReported = 3; }, "Invalid Markers Were Detected"},
        {Kind::PLD41, [](LegacyLogWriter& l) { l.DataStart = 5; }, "Invalid Data Start Index: 5"},
        {Kind::PLD33, [](LegacyLogWriter& l) { l.DataEnd = 6; }, "Invalid Data End Index: 6"},
        {Kind::PLD33, [](LegacyLogWriter& l) { l.Entries.pop_back(); l.DataCount = 4; }, "Invalid Data Count: 4"},
        {Kind::MVK, [](LegacyLogWriter& l) { l.DataCount = 0x7FFFFFFF; }, "Invalid Data Count: 2147483647"},
        {Kind::PLD41, [](LegacyLogWriter& l) { l.DataCount = 5; l.DataStart = 7; }, "Invalid Data Count: 5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Message);
        m_Desktop.Boxes.clear();
        LegacyLogWriter log = Log(row.LogKind, {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}});
        row.Break(log);
        Import(row.LogKind, Save(log));
        EXPECT_EQ(m_Trace.NumberOfStates(), 0);
        const auto messages = LogMessages();
        // The messages are the filename, the header lines for the kind, and a single error.
        EXPECT_EQ(messages.size(), 1u + (row.LogKind == Kind::PLD33 ? 14 : 17) + 1);
        EXPECT_EQ(messages.back(), row.Message);
        EXPECT_EQ(LogLines().back().substr(10, 7), "ERROR  ");
        const auto boxes = BoxesTitled("Import Error");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, ImportErrorText(1));
    }
}

TEST_F(LegacyLogImport, AShortFileReadsItsMissingHeaderBytesAsZero) {
    // 195 bytes end inside the MVK header. The missing bytes read as zero, so Data Count 0 is
    // rejected here, while the writer's empty log in AnEmptyRingIsAnEmptyTraceWithALog imports
    // without error.
    const std::string bytes = Log(Kind::MVK, {}).Bytes().substr(0, 195);
    const auto path = m_Folder / "short.dat";
    ListingWriter::WriteFile(path, bytes);
    m_Importer.ImportZULMVK(path.string());
    EXPECT_EQ(LogMessages().back(), "Invalid Data Count: 0");
    EXPECT_EQ(LogMessages()[17], "InvaldMarkerReported: 0");

    // A zero-byte file gives the same result for PLD33.
    ListingWriter::WriteFile(path, "");
    m_Importer.ImportZULPLD33(path.string());
    EXPECT_EQ(LogMessages().back(), "Invalid Data Count: 0");
}

TEST_F(LegacyLogImport, FailuresTheChecksDoNotCatchEndTheImport) {
    struct Row {
        std::function<void(LegacyLogWriter&)> Break;
        std::string Message;
        std::int32_t StatesKept;
    };
    const std::int32_t min = static_cast<std::int32_t>(0x80000000);
    // These rows pass the header checks but fail during the walk. Start 4 equals the count of four
    // entries; -1 lies below the ring; with count -1, indices of -2 are not above it. In the last
    // row, entries 0 and 1 share the upper word INT32_MIN, so their two states are added before
    // the step from INT32_MIN to 1 at entry 2 overflows.
    const Row rows[] = {
        {[](LegacyLogWriter& l) { l.DataStart = 4; }, "Data Start Index Is Outside The Ring", 0},
        {[](LegacyLogWriter& l) { l.DataStart = -1; }, "Data Start Index Is Outside The Ring", 0},
        {[](LegacyLogWriter& l) { l.DataCount = -1; l.DataStart = -2; l.DataEnd = -2; }, "Data Count Is Negative", 0},
        {[min](LegacyLogWriter& l) { l.Entries[0].U32 = l.Entries[1].U32 = min; l.Entries[2].U32 = 1; }, "Overflow", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Message);
        m_Desktop.Boxes.clear();
        LegacyLogWriter log = Log(Kind::PLD41, {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}});
        row.Break(log);
        m_Importer.ImportZULPLD41(Save(log));
        EXPECT_EQ(m_Trace.NumberOfStates(), row.StatesKept);
        EXPECT_EQ(LogMessages().back(), row.Message);
        ASSERT_EQ(BoxesTitled("Import Error").size(), 1u);
        EXPECT_EQ(BoxesTitled("Import Error")[0].Text, ImportErrorText(1));
    }
}

TEST_F(LegacyLogImport, AMissingFileOnlyShowsTheOpenFileBox) {
    // The old log file, one state and the notes are set up to show that a failed open changes none
    // of them.
    ListingWriter::WriteFile(LogPath(), "old log");
    m_Trace.Add(3, 1, 1);
    m_Notes.SetData("notes");
    for (Kind kind : AllKinds) {
        const std::string path = (m_Folder / "missing.dat").string();
        m_Desktop.Boxes.clear();
        Import(kind, path);
        ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
        // The system-message part is empty here, which leaves only the comma and the blanks.
        EXPECT_EQ(m_Desktop.Boxes[0].Text, "Error Opening File " + path + ",      ");
        EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
        EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Critical);
    }
    EXPECT_EQ(m_Trace.NumberOfStates(), 1);
    EXPECT_EQ(m_Notes.data(), "notes");
    EXPECT_EQ(ReadFile(LogPath()), "old log");
}

TEST_F(LegacyLogImport, AnEmptyRingIsAnEmptyTraceWithALog) {
    m_Trace.Add(3, 1, 1);
    for (Kind kind : AllKinds) {
        // A writer log with no entries clears the earlier state, still writes the log file and
        // raises no error box.
        Import(kind, Save(Log(kind, {})));
        EXPECT_EQ(m_Trace.NumberOfStates(), 0);
        EXPECT_TRUE(std::filesystem::exists(LogPath()));
        EXPECT_TRUE(BoxesTitled("Import Error").empty());
    }
}

TEST_F(LegacyLogImport, GeneratedSamplesReadBack) {
    for (Kind kind : AllKinds) {
        // The entries are about 7 us apart. The 0.1 tolerance is needed because MVK's 0.06 us tick
        // cannot land on 7 us exactly.
        const LegacyLogWriter log = LegacyLogWriter::Sample(kind, 3001, 7);
        Import(kind, Save(log));
        ASSERT_EQ(m_Trace.NumberOfStates(), 3001);
        for (std::int32_t i = 1; i < 3001; ++i)
            ASSERT_NEAR(m_Trace.Time(i) - m_Trace.Time(i - 1), 7, 0.1) << i;
        EXPECT_EQ(m_Trace.data(0), 0x1001);
        // The second marker reads back with bit 31 set, as a negative int32.
        EXPECT_EQ(m_Trace.data(1), static_cast<std::int32_t>(0x80001001));
        EXPECT_TRUE(BoxesTitled("Import Error").empty());
    }
}

TEST_F(LegacyLogImport, RandomBytesNeverBreakTheImport) {
    // The fixed seed keeps the 150 random files the same on every run.
    std::mt19937 random(99);
    for (int round = 0; round < 150; ++round) {
        std::string bytes(random() % 420, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        // Now and then small counts, so that some files reach the ring.
        if (bytes.size() > 120 && round % 2)
            for (std::size_t at : {64 + 44, 64 + 48, 64 + 52}) {
                // At each of the three offsets, three bytes are cleared and only the low three
                // bits of the fourth are kept.
                bytes[at] = bytes[at + 1] = bytes[at + 2] = 0;
                bytes[at + 3] = static_cast<char>(bytes[at + 3] & 7);
            }
        const auto path = m_Folder / "random.dat";
        ListingWriter::WriteFile(path, bytes);
        // Every file is fed to all three importers. The round passes only if each import returns
        // and the busy depth is back to zero.
        for (Kind kind : AllKinds) Import(kind, path.string());
        ASSERT_EQ(m_Desktop.BusyDepth, 0);
    }
}
