/*
 * Tests the import of binary performance logs by cTextIF's ImportZUL and ImportBinary, using files
 * that PerfLogWriter builds as ring buffers in either kind and either byte order. PerfLogImport
 * sends each kind to its import member, and PerfLogImportEachKind runs a set of tests over all
 * four combinations of kind and byte order. The tests check the log's header and per-entry lines,
 * the times and markers in the trace, the message that ends an import for each kind of bad header,
 * how timer words wrap at the rollover, how backward entries are handled in each kind, SwapBytes,
 * and the order of log writing and boxes. Random files must never leave the busy depth above 0.
 */
#include "ImportFixture.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using Kind = PerfLogWriter::Kind;
using Corruption = PerfLogWriter::Corruption;

// One parameter of the suite: the kind of log and its byte order.
struct LogCase {
    Kind LogKind;
    bool BigEndian;
};

// Builds readable case names such as "ZulBigEndian" for the test output.
std::string CaseName(const ::testing::TestParamInfo<LogCase>& info) {
    return std::string(info.param.LogKind == Kind::Zul ? "Zul" : "PldBinary") +
           (info.param.BigEndian ? "BigEndian" : "LittleEndian");
}

const LogCase AllCases[] = {{Kind::Zul, false}, {Kind::Zul, true},
                            {Kind::PldBinary, false}, {Kind::PldBinary, true}};

// A ring of four entries whose oldest is at index 2: times 50, 80, 100, 200 us.
PerfLogWriter WorkedExample(Kind kind, bool bigEndian = false) {
    PerfLogWriter log(kind, bigEndian);
    // Each entry is an ID, an upper timer word and a lower timer word. Start index 2 makes the
    // walk visit 0x33, 0x44, 0x11 and 0x22 in turn. At the writer's default of 1000000 ticks per
    // second a tick is 1 us, so the times relative to the first entry are 0, 30, 50 and 150.
    log.Ring({{0x11, 0, 100}, {0x22, 0, 200}, {0x33, 0, 50}, {0x44, 0, 80}}, 2);
    // One filter word and one trigger word give a mask size of 1.
    log.Masks({0xFFFFFFFF}, {0x0000000F});
    return log;
}

class PerfLogImport : public ImportFixture {
protected:
    void Import(Kind kind, const std::string& path) {
        if (kind == Kind::Zul)
            m_Importer.ImportZUL(path);
        else
            m_Importer.ImportBinary(path);
    }
};

class PerfLogImportEachKind : public PerfLogImport, public ::testing::WithParamInterface<LogCase> {};

}  // namespace

// The 19 informational messages are the filename, 12 header fields, the two masks and the four
// entries. In each entry line, REL is the change from the previous absolute time (from 0 for the
// first entry), and ABS is the lower word plus any wraps times the rollover, in microseconds.
TEST_F(PerfLogImport, WorkedExampleWritesTheLogLineByLine) {
    const std::string path = Save(WorkedExample(Kind::Zul));
    m_Importer.ImportZUL(path);

    const std::vector<std::string> expected = {
        "",
        std::string(48, '-'),
        "Number Of Informational Messages:  19 ",
        "Number Of Warnings:" + std::string(15, ' ') + " 0 ",
        "Number Of Errors:" + std::string(17, ' ') + " 0 ",
        std::string(48, '-'),
        "",
        "00000000  INFO     Filename: " + path,
        "00000001  INFO     Version: 4",
        "00000002  INFO     Endian: 0",
        "00000003  INFO     TimerTicksPerSecond: 1000000",
        "00000004  INFO     TimerLow32Rollover: 0",
        "00000005  INFO     State: 1",
        "00000006  INFO     Mode: 0",
        "00000007  INFO     Trigger Count: 0",
        "00000008  INFO     Data Start: 2",
        "00000009  INFO     Data End: 2",
        "00000010  INFO     Data Count: 4",
        "00000011  INFO     InvaldMarkerReported: 0",
        "00000012  INFO     FilterTriggerMaskSize: 1",
        "00000013  INFO     Filter Mask: FFFFFFFF",
        "00000014  INFO     Trigger Mask: 0000000F",
        "00000015  INFO     00000033, U32:0, L32:50, REL:50, ABS:50",
        "00000016  INFO     00000044, U32:0, L32:80, REL:30, ABS:80",
        "00000017  INFO     00000011, U32:0, L32:100, REL:20, ABS:100",
        "00000018  INFO     00000022, U32:0, L32:200, REL:100, ABS:200",
    };
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(Times(), (std::vector<double>{0, 30, 50, 150}));
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x33, 0x44, 0x11, 0x22}));
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

// Message 2 holds the endian flag read from the file. Apart from that flag, the results are the
// same in both kinds and both byte orders.
TEST_P(PerfLogImportEachKind, WorkedExampleInEveryKindAndByteOrder) {
    Import(GetParam().LogKind, Save(WorkedExample(GetParam().LogKind, GetParam().BigEndian)));

    EXPECT_EQ(Times(), (std::vector<double>{0, 30, 50, 150}));
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x33, 0x44, 0x11, 0x22}));
    const auto messages = LogMessages();
    ASSERT_EQ(messages.size(), 19u);
    EXPECT_EQ(messages[2], GetParam().BigEndian ? "Endian: 1" : "Endian: 0");
    EXPECT_EQ(messages[13], "Filter Mask: FFFFFFFF");
    EXPECT_EQ(messages[14], "Trigger Mask: 0000000F");
    EXPECT_EQ(messages[15], "00000033, U32:0, L32:50, REL:50, ABS:50");
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_P(PerfLogImportEachKind, GeneratedTraceWithWrapAndRolloverReadsBack) {
    PerfLogWriter log(GetParam().LogKind, GetParam().BigEndian);
    // The existing comment gives the tick length: 0.25 us at 4000000 ticks per second.
    log.Meta.TimerTicksPerSecond = 4000000;  // 0.25 us per tick
    log.Meta.TimerLow32Rollover = 5000;
    auto samples = PerfLogWriter::GenerateTrace(3000, 7);
    for (auto& s : samples) s.Ticks += 123456;  // the oldest entry is not at a wrap
    // Starts the ring at index 1234, with 3000 generated samples. The expected times are the
    // sample ticks times 0.25, measured from the first sample.
    log.Trace(samples, 1234);
    Import(GetParam().LogKind, Save(log));

    ASSERT_EQ(m_Trace.NumberOfStates(), 3000);
    const double origin = static_cast<double>(samples[0].Ticks) * 0.25;
    for (std::int32_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(static_cast<std::uint32_t>(m_Trace.data(i)), samples[i].Marker) << i;
        ASSERT_NEAR(m_Trace.Time(i), static_cast<double>(samples[i].Ticks) * 0.25 - origin, 1e-6) << i;
    }
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

// Each kind of bad header ends the import with its own message, which is the last message in the
// log. The trace and the notes end up empty, and one OK box reports a single error.
TEST_P(PerfLogImportEachKind, AbsurdHeadersEndTheImportWithTheirMessage) {
    struct Row {
        Corruption Broken;
        std::string Message;
    };
    const Row rows[] = {
        {Corruption::TruncatedMetaData, "Data Count > The Number Of Entries In The File"},
        {Corruption::TruncatedRing, "Data Count > The Number Of Entries In The File"},
        {Corruption::HugeCount, "Data Count > The Number Of Entries In The File"},
        {Corruption::NegativeCount, "Data Count Is Negative"},
        {Corruption::StartBeyondCount, "Data Start Index > Data Count"},
        {Corruption::StartAtCount, "Data Start Index Is Outside The Ring"},
        {Corruption::NegativeStart, "Data Start Index Is Outside The Ring"},
        {Corruption::EndBeyondCount, "Data End Index > Data Count"},
        {Corruption::MaskTooLarge, "Filter/Trigger Mask Is Too Large (> 32)"},
        {Corruption::NegativeMaskSize, "Filter/Trigger Mask Size Is Negative"},
        {Corruption::ZeroTimerRate, "TimerTicksPerSecond Is 0 (Division By Zero)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Message);
        m_Desktop.Boxes.clear();
        m_Notes.SetData("old notes");
        PerfLogWriter log(GetParam().LogKind, GetParam().BigEndian);
        log.Trace(PerfLogWriter::GenerateTrace(10), 3).Masks({1, 2}, {3, 4});
        log.Corrupt(row.Broken);
        Import(GetParam().LogKind, Save(log));

        EXPECT_EQ(m_Trace.NumberOfStates(), 0);
        EXPECT_TRUE(m_Notes.data().empty());
        const auto messages = LogMessages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), row.Message);
        // Characters 10 to 16 are the level column, after the 8-digit index and two blanks.
        EXPECT_EQ(LogLines().back().substr(10, 7), "ERROR  ");
        const auto boxes = BoxesTitled("Import Error");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, ImportErrorText(1));
        EXPECT_EQ(boxes[0].Icon, MsgIcon::Critical);
        EXPECT_EQ(boxes[0].Buttons, MsgButtons::OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PerfLogImportEachKind, ::testing::ValuesIn(AllCases), CaseName);

TEST_F(PerfLogImport, ZulSkipsAnEntryThatRunsBackwards) {
    PerfLogWriter log = WorkedExample(Kind::Zul);
    // A lower word of 10 makes entry 0x11 fall before the previous entry's time of 80.
    log.Entries[0].L32 = 10;
    m_Importer.ImportZUL(Save(log));

    // ZUL logs the backward entry as an ERROR with "Invalid Time Skipped" and leaves it out of the
    // trace. The next entry's REL is measured from the last entry kept: 200 - 80 = 120.
    EXPECT_EQ(Times(), (std::vector<double>{0, 30, 150}));
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x33, 0x44, 0x22}));
    const auto messages = LogMessages();
    ASSERT_EQ(messages.size(), 19u);
    EXPECT_EQ(LogLines().at(7 + 17), "00000017  ERROR    00000011, U32:0, L32:10, REL:-70, ABS:10 Invalid Time Skipped");
    EXPECT_EQ(messages[18], "00000022, U32:0, L32:200, REL:120, ABS:200");
    const auto boxes = BoxesTitled("Import Error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, ImportErrorText(1));
}

TEST_F(PerfLogImport, PldBinaryAddsAnEntryThatRunsBackwardsWithANegativeDelta) {
    PerfLogWriter log = WorkedExample(Kind::PldBinary);
    log.Entries[0].L32 = 10;
    m_Importer.ImportBinary(Save(log));

    // The binary kind keeps the backward entry: 30 + (10 - 80) = -40, then -40 + 190 = 150. No
    // error is logged.
    EXPECT_EQ(Times(), (std::vector<double>{0, 30, -40, 150}));
    EXPECT_EQ(LogMessages().at(17), "00000011, U32:0, L32:10, REL:-70, ABS:10");
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_F(PerfLogImport, BigEndianWordsAreByteSwapped) {
    PerfLogWriter log(Kind::Zul, true);
    log.Meta.TimerTicksPerSecond = 258;
    log.Ring({{0x01020304, 0, 0}});
    const auto bytes = log.Bytes();
    // 258 is 0x102, so a big-endian file holds the bytes 0, 0, 1, 2 at offset 68. The log showing
    // 258 proves the import swapped the word.
    ASSERT_EQ(std::vector<unsigned char>(bytes.begin() + 68, bytes.begin() + 72),
              (std::vector<unsigned char>{0, 0, 1, 2}));
    m_Importer.ImportZUL(SaveBytes(bytes));

    EXPECT_EQ(LogMessages().at(3), "TimerTicksPerSecond: 258");
    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x01020304}));
}

// Reversing the bytes twice gives back the input, including negative values, INT32_MIN and
// INT32_MAX.
TEST_F(PerfLogImport, SwapBytesReversesTheFourBytes) {
    EXPECT_EQ(cTextIF::SwapBytes(0x01020304), 0x04030201);
    EXPECT_EQ(cTextIF::SwapBytes(0x00000102), 0x02010000);
    EXPECT_EQ(cTextIF::SwapBytes(static_cast<std::int32_t>(0xFF000000)), 0x000000FF);
    EXPECT_EQ(cTextIF::SwapBytes(0x00000080), static_cast<std::int32_t>(0x80000000));
    EXPECT_EQ(cTextIF::SwapBytes(-1), -1);
    for (std::int32_t v : {0, 1, -2, 0x12345678, INT32_MIN, INT32_MAX})
        EXPECT_EQ(cTextIF::SwapBytes(cTextIF::SwapBytes(v)), v);
}

TEST_F(PerfLogImport, TimerWordsWrapAtTheRollover) {
    // Rollover 0 stands for 2^32: one wrap above the base adds 4294967296 ticks.
    PerfLogWriter log(Kind::Zul);
    // The upper word goes from 7 to 8, so the second entry is 2^32 + 3 ticks above a base of 7,
    // and its ABS is 4294967299. Its REL is that value minus the first entry's 5. With no mask
    // words, the two entries are messages 13 and 14.
    log.Ring({{0xA, 7, 5}, {0xB, 8, 3}});
    m_Importer.ImportZUL(Save(log));
    EXPECT_EQ(Times(), (std::vector<double>{0, 4294967296.0 + 3 - 5}));
    EXPECT_EQ(LogMessages().at(14), "0000000B, U32:8, L32:3, REL:4294967294, ABS:4294967299");

    // A rollover of 1000 ticks at 2 ticks per microsecond.
    PerfLogWriter small(Kind::PldBinary);
    small.Meta.TimerTicksPerSecond = 2000000;
    small.Meta.TimerLow32Rollover = 1000;
    // The absolute ticks above the base upper word of 3 are 900, 1*1000+100 = 1100 and 3*1000+0 =
    // 3000. Their offsets from the first are 0, 200 and 2100 ticks, which at 2 ticks per
    // microsecond give 0, 100 and 1050 us.
    small.Ring({{0xA, 3, 900}, {0xB, 4, 100}, {0xC, 6, 0}});
    m_Importer.ImportBinary(Save(small));
    EXPECT_THAT(Times(), ::testing::Pointwise(::testing::DoubleNear(1e-9),
                                              std::vector<double>{0, 100, 1050}));
}

TEST_F(PerfLogImport, AFirstTimeOfZeroStillStartsTheDeltas) {
    PerfLogWriter log(Kind::Zul);
    // The first entry's time of 0 is used as an ordinary starting point for the deltas that
    // follow.
    log.Ring({{0xA, 0, 0}, {0xB, 0, 100}, {0xC, 0, 250}});
    m_Importer.ImportZUL(Save(log));
    EXPECT_EQ(Times(), (std::vector<double>{0, 100, 250}));
}

TEST_F(PerfLogImport, InvalidMarkersReportedAreAnErrorAndTheImportGoesOn) {
    PerfLogWriter log = WorkedExample(Kind::Zul);
    log.Masks({1, 2, 3, 4}, {5, 6, 7, 8});
    // A non-zero flag adds one error message after the 13 header messages, and the import still
    // reads all four entries. With four words in each mask there are 8 mask lines, giving 13 + 1 +
    // 8 + 4 messages.
    log.Meta.InvaldMarkerReported = 1;
    m_Importer.ImportZUL(Save(log));

    const auto messages = LogMessages();
    ASSERT_EQ(messages.size(), 13u + 1 + 8 + 4);
    EXPECT_EQ(messages[13], "Invalid Performance IDs Were Detected (Max ID:128)");
    EXPECT_EQ(messages[14], "Filter Mask: 00000001");
    EXPECT_EQ(messages[21], "Trigger Mask: 00000008");
    EXPECT_EQ(m_Trace.NumberOfStates(), 4);
    const auto boxes = BoxesTitled("Import Error");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, ImportErrorText(1));
}

TEST_F(PerfLogImport, MaskOf32WordsPasses) {
    PerfLogWriter log = WorkedExample(Kind::Zul);
    // 32 words in each mask are accepted. One word more than 32 is the "Too Large" case in the
    // header table.
    log.Masks(std::vector<std::uint32_t>(32, 0xAB), std::vector<std::uint32_t>(32, 0xCD));
    m_Importer.ImportZUL(Save(log));
    EXPECT_EQ(m_Trace.NumberOfStates(), 4);
    EXPECT_EQ(LogMessages().size(), 13u + 64 + 4);
    EXPECT_TRUE(BoxesTitled("Import Error").empty());
}

TEST_F(PerfLogImport, AShortFileFailsTheSizeCheck) {
    // The header fields are still logged, with a mask size of 0 at message 12. The import then
    // fails the size check, which makes 14 messages in all.
    m_Importer.ImportZUL(SaveBytes(std::vector<unsigned char>(107, 0)));
    const auto messages = LogMessages();
    ASSERT_EQ(messages.size(), 14u);
    EXPECT_EQ(messages[12], "FilterTriggerMaskSize: 0");
    EXPECT_EQ(messages[13], "Data Count > The Number Of Entries In The File");
    EXPECT_EQ(m_Trace.NumberOfStates(), 0);

    // 108 zero bytes pass the size check and stop at the timer rate of 0.
    m_Importer.ImportZUL(SaveBytes(std::vector<unsigned char>(108, 0), "zeros.dat"));
    EXPECT_EQ(LogMessages().back(), "TimerTicksPerSecond Is 0 (Division By Zero)");
    EXPECT_EQ(LogMessages().size(), 14u);
}

TEST_F(PerfLogImport, AMissingFileIsAFailureAfterTheTraceWasCleared) {
    // ZUL clears the trace and the notes before it opens the file. The missing file is then logged
    // as an error, and the box points the user to ImportError.log.
    m_Trace.Add(1, 0, 1);
    m_Notes.SetData("notes");
    const std::string path = (m_Folder / "nowhere.dat").string();
    m_Importer.ImportZUL(path);

    EXPECT_EQ(m_Trace.NumberOfStates(), 0);
    EXPECT_TRUE(m_Notes.data().empty());
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Filename: " + path, "File not found"}));
    EXPECT_EQ(LogLines().at(4), "Number Of Errors:" + std::string(17, ' ') + " 1 ");
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text,
              "WARNING: 1 Errors Detected, See File ImportError.log for more information!     ");
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Import Error");
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
    // The busy depth was raised during the import and is back to 0 afterwards.
    EXPECT_GE(m_Desktop.MaxBusyDepth, 1);
}

// The second import's log holds only its own 13 header messages plus one entry, and its trace
// holds only its own marker.
TEST_F(PerfLogImport, ASecondImportReplacesTraceAndLog) {
    m_Importer.ImportZUL(Save(WorkedExample(Kind::Zul), "first.dat"));
    PerfLogWriter second(Kind::PldBinary);
    second.Ring({{0x99, 0, 5}});
    const std::string path = Save(second, "second.dat");
    m_Importer.ImportBinary(path);

    EXPECT_EQ(Markers(), (std::vector<std::uint32_t>{0x99}));
    const auto messages = LogMessages();
    ASSERT_EQ(messages.size(), 14u);
    EXPECT_EQ(messages[0], "Filename: " + path);
    EXPECT_EQ(LogLines().at(2), "Number Of Informational Messages:  14 ");
}

// An empty ring gives only the 13 header messages and shows no box at all.
TEST_F(PerfLogImport, EmptyRingGivesAnEmptyTrace) {
    PerfLogWriter log(Kind::Zul);
    log.Ring({});
    m_Importer.ImportZUL(Save(log));
    EXPECT_EQ(m_Trace.NumberOfStates(), 0);
    EXPECT_EQ(LogMessages().size(), 13u);
    EXPECT_TRUE(m_Desktop.Boxes.empty());
}

// Even with no entries, a negative start index is rejected.
TEST_F(PerfLogImport, AnEmptyRingWithANegativeStartIsAFailure) {
    PerfLogWriter log(Kind::Zul);
    log.Ring({}, -1);
    m_Importer.ImportZUL(Save(log));
    EXPECT_EQ(m_Trace.NumberOfStates(), 0);
    EXPECT_EQ(LogMessages().back(), "Data Start Index Is Outside The Ring");
    ASSERT_EQ(BoxesTitled("Import Error").size(), 1u);
}

// At the default rate a tick is 1 us, so the times are the exact tick differences. The log keeps
// 64000 messages, while its count of informational messages still covers 13 header messages plus
// all 140000 entries.
TEST_F(PerfLogImport, ALongRingIsReadWholeAndCountedBeyondTheStoredEntries) {
    const auto samples = PerfLogWriter::GenerateTrace(140000);
    PerfLogWriter log(Kind::Zul);
    log.Trace(samples, 70001);  // both parts of the walk span more than one read block
    m_Importer.ImportZUL(Save(log));

    ASSERT_EQ(m_Trace.NumberOfStates(), 140000);
    for (std::int32_t i = 0; i < 140000; ++i) {
        ASSERT_EQ(static_cast<std::uint32_t>(m_Trace.data(i)), samples[i].Marker) << i;
        ASSERT_EQ(m_Trace.Time(i), static_cast<double>(samples[i].Ticks - samples[0].Ticks)) << i;
    }
    const auto lines = LogLines();
    EXPECT_EQ(lines.size(), 7u + 64000);
    EXPECT_EQ(lines.at(2), "Number Of Informational Messages:  140013 ");
    EXPECT_EQ(lines.back().substr(0, 8), "00063999");
}

// A ring of many read blocks, starting in the middle, with timer wraps and
// entries that run backwards, in both kinds: states, times and the log's lines
// and counts are what the entry-by-entry rules give (times to the bit).
TEST_P(PerfLogImportEachKind, ALongRingGivesWhatTheWalkEntryByEntryGives) {
    const bool zul = GetParam().LogKind == Kind::Zul;
    PerfLogWriter log(GetParam().LogKind, GetParam().BigEndian);
    log.Meta.TimerTicksPerSecond = 3000000;  // a third of a microsecond: inexact sums
    log.Meta.TimerLow32Rollover = 700001;
    auto samples = PerfLogWriter::GenerateTrace(300000, 11);
    // Moves every 997th sample back by 2000 ticks. That hits 300 of the 300000 samples, and each
    // one runs backwards.
    for (std::size_t i = 997; i < samples.size(); i += 997) samples[i].Ticks -= 2000;  // runs backwards
    log.Trace(samples, 123457);
    Import(GetParam().LogKind, Save(log));

    const auto messages = LogMessages();
    // head is the number of header messages before the first entry line.
    const auto head = static_cast<std::size_t>(std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
                                                   return m.find(", U32:") != std::string::npos;
                                               }) - messages.begin());
    // The test expects times equal to the bit, so the scale, the per-entry times and the running
    // sum are computed in this order.
    const double k = (1.0 / 3000000) * 1000000.0;
    const std::uint64_t rollover = 700001;
    // The upper word of the first sample is the base that later wraps are counted from.
    const auto base = static_cast<std::int64_t>(samples[0].Ticks / rollover);
    std::vector<std::string> lines;
    std::int32_t infos = 0, errors = 0, state = 0;
    double previous = 0, running = 0;
    for (const PerfLogWriter::Sample& sample : samples) {
        const auto u = static_cast<std::int64_t>(sample.Ticks / rollover);
        const auto l = static_cast<std::int64_t>(sample.Ticks % rollover);
        // Example: with the base at 0, U32 = 2 and L32 = 5 give (5 + 2*700001) * k.
        const double t = (static_cast<double>(l) + static_cast<double>(u - base) * rollover) * k;
        std::string line = Hex8(static_cast<std::int32_t>(sample.Marker)) + ", U32:" + std::to_string(u) +
                           ", L32:" + std::to_string(l) + ", REL:" + NumberFormat::General(t - previous) +
                           ", ABS:" + NumberFormat::General(t);
        // Only ZUL skips a backward entry. previous is the time of the last entry kept.
        const bool skipped = zul && previous > t;
        // Lines past the log's 64000-message limit are counted but not compared.
        if (lines.size() < 64000 - head) lines.push_back(skipped ? line + " Invalid Time Skipped" : line);
        ++(skipped ? errors : infos);
        if (skipped) continue;
        // The first state's time is 0, and each later state adds the change from the last state
        // kept.
        running += state == 0 ? 0.0 : t - previous;
        ASSERT_EQ(static_cast<std::uint32_t>(m_Trace.data(state)), sample.Marker) << state;
        ASSERT_EQ(m_Trace.Time(state), running) << state;
        ++state;
        previous = t;
    }
    EXPECT_EQ(m_Trace.NumberOfStates(), state);
    EXPECT_EQ(zul ? 300 : 0, errors);
    ASSERT_EQ(messages.size(), 64000u);
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), messages.begin() + static_cast<std::ptrdiff_t>(head)));
    const auto summary = LogLines();
    EXPECT_EQ(summary[2], "Number Of Informational Messages:  " + std::to_string(infos + static_cast<std::int32_t>(head)) + " ");
    EXPECT_EQ(summary[4], "Number Of Errors:" + std::string(17, ' ') + " " + std::to_string(errors) + " ");
}

namespace {

// Records, at each box, whether the import log was already on disk.
class LogCheckingDesktop : public RecordingDesktop {
public:
    // Before handing each box to RecordingDesktop, records whether the log file exists at that
    // moment.
    explicit LogCheckingDesktop(std::filesystem::path log) : m_Log(std::move(log)) {}
    MsgResult MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override {
        LogExisted.push_back(std::filesystem::exists(m_Log));
        return RecordingDesktop::MessageBox(text, title, icon, buttons);
    }
    std::vector<bool> LogExisted;

private:
    std::filesystem::path m_Log;
};

}  // namespace

TEST_F(PerfLogImport, TheLogIsWrittenBeforeTheBoxThatPointsToIt) {
    // Builds its own table, trace and importer on this desktop, so the boxes are seen here and not
    // by the fixture's m_Desktop.
    LogCheckingDesktop desktop(LogPath());
    cPerfIDData table(desktop);
    cTimingData trace(table, desktop);
    cTextIF importer(trace, m_Notes, desktop);
    importer.ImportZUL((m_Folder / "missing.dat").string());
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.LogExisted, std::vector<bool>{true});
}

// Without import errors the log is written while the trace is validated: it
// is on disk before the validation's box.
TEST_F(PerfLogImport, TheLogIsOnDiskBeforeTheValidationsBox) {
    LogCheckingDesktop desktop(LogPath());
    cPerfIDData table(desktop);
    cTimingData trace(table, desktop);
    cTextIF importer(trace, m_Notes, desktop);
    importer.ImportZUL(Save(WorkedExample(Kind::Zul)));
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    // The only box comes from validating the new trace.
    EXPECT_EQ(desktop.Boxes[0].Title, "Timing Data Error");
    EXPECT_EQ(desktop.LogExisted, std::vector<bool>{true});
    EXPECT_EQ(LogMessages().size(), 19u);
}

TEST_F(PerfLogImport, ALogThatCannotBeWrittenIsReportedAndTheImportGoesOn) {
    const std::string path = Save(WorkedExample(Kind::Zul));
    ProgramFolder::SetPath(m_Folder / "no such folder");
    m_Importer.ImportZUL(path);

    // The existing comment names both boxes. The trace still gets all four states even though the
    // log could not be written.
    ASSERT_EQ(m_Desktop.Boxes.size(), 2u);  // the open-file box, then Refresh's summary
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
    EXPECT_EQ(m_Desktop.Boxes[0].Text.rfind(
                  "Error Opening File " + (m_Folder / "no such folder" / "ImportError.log").string(), 0),
              0u);
    EXPECT_EQ(m_Desktop.Boxes[1].Title, "Timing Data Error");
    EXPECT_EQ(m_Trace.NumberOfStates(), 4);
}

// When the log cannot be written, the "Import Error" box names the path it failed to write instead
// of saying "See File".
TEST_F(PerfLogImport, TheErrorBoxDoesNotPointToALogThatCouldNotBeWritten) {
    const std::filesystem::path folder = m_Folder / "no such folder";
    ProgramFolder::SetPath(folder);
    m_Importer.ImportZUL((m_Folder / "missing.dat").string());

    ASSERT_EQ(m_Desktop.Boxes.size(), 2u);
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
    EXPECT_EQ(m_Desktop.Boxes[1].Title, "Import Error");
    EXPECT_EQ(m_Desktop.Boxes[1].Text, "WARNING: 1 Errors Detected, The Log Could Not Be Written To " +
                                           (folder / "ImportError.log").string() + "!     ");
}

TEST_F(PerfLogImport, TheNewTraceIsValidated) {
    // Entry 0 of the table pairs 0x33 as its entry ID with 0x80000033 as its exit ID, so both
    // imported states pass validation and no box is shown.
    m_Table.Add(0);
    m_Table.SetEntryID(0, 0x33);
    m_Table.SetExitID(0, static_cast<std::int32_t>(0x80000033));
    PerfLogWriter log(Kind::Zul);
    log.Ring({{0x33, 0, 1}, {0x80000033, 0, 2}});
    m_Importer.ImportZUL(Save(log));
    EXPECT_TRUE(m_Trace.IsValid(0));
    EXPECT_TRUE(m_Trace.IsValid(1));
    EXPECT_TRUE(m_Desktop.Boxes.empty());
}

TEST_F(PerfLogImport, RandomBytesNeverBreakTheImport) {
    // The fixed seed makes the same 150 files, each under 400 bytes, on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 150; ++round) {
        std::vector<unsigned char> bytes(random() % 400);
        for (auto& b : bytes) b = static_cast<unsigned char>(random());
        // Keep the counts small now and then, so that some files pass the checks.
        if (bytes.size() > 108 && round % 2) {
            // In odd rounds on files over 108 bytes, each of these eight words becomes 0 to 7 when
            // read little-endian.
            for (int i : {64 + 24, 64 + 28, 64 + 32, 64 + 40, 24, 28, 32, 40}) {
                bytes[i + 1] = bytes[i + 2] = bytes[i + 3] = 0;
                bytes[i] %= 8;
            }
        }
        const std::string path = SaveBytes(bytes);
        m_Importer.ImportZUL(path);
        m_Importer.ImportBinary(path);
        // Both import members must leave the busy depth at 0 for every file.
        ASSERT_EQ(m_Desktop.BusyDepth, 0);
    }
}
