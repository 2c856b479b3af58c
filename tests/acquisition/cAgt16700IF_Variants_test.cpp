// The downloads that nothing in the program calls, run end to end on the
// simulated analyzer as DownloadData runs its own.

#include "AnalyzerFixture.h"

#include <gmock/gmock.h>

#include <array>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Reaches the private procedures: status window, connection with the module
// bound, the procedure, disconnection.
class cAgt16700IFProcedures {
public:
    using Download = void (cAgt16700IF::*)(cTimingData&, cNotes&, Desktop&, AnalyzerWindows&);
    // Member pointers let the tests pass a procedure as a value, as the case tables below do; a
    // procedure can only be listed here if it matches the Download signature.
    static constexpr Download ByMode = &cAgt16700IF::DownloadByMode;
    static constexpr Download SingleState = &cAgt16700IF::DownloadSingleStateData;
    static constexpr Download Address = &cAgt16700IF::DownloadAddressData;

    // The lambda captures by reference, so the procedure fills the caller's TimingData and Notes
    // in place, and the test reads them after Run returns. Transfer gets the same desktop and
    // windows, so its boxes and progress calls land in the same recordings as the procedure's.
    static void Run(cAgt16700IF& Analyzer, Download Procedure, cTimingData& TimingData, cNotes& Notes,
                    Desktop& desktop, AnalyzerWindows& windows) {
        Analyzer.Transfer(false, [&] { (Analyzer.*Procedure)(TimingData, Notes, desktop, windows); },
                          desktop, windows);
    }
    // The dump is given neither trace nor notes, which is why the dump tests can expect the old
    // trace and notes to be unchanged afterwards.
    static void DumpRawData(cAgt16700IF& Analyzer, Desktop& desktop, AnalyzerWindows& windows) {
        Analyzer.Transfer(false, [&] { Analyzer.DumpRawData(desktop, windows); }, desktop, windows);
    }
};

namespace {

using Procedures = cAgt16700IFProcedures;

// Binary mode keeps each carriage return and line feed pair as two bytes, which the line split and
// the byte count in the dump test depend on.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// rfind from position 0 can only match at the start, so this keeps, in order, the calls that begin
// with FetchRows. The chunk checks can then ignore every other server call.
std::vector<std::string> Fetches(const std::vector<std::string>& calls) {
    std::vector<std::string> fetches;
    for (const auto& call : calls)
        if (call.rfind("FetchRows", 0) == 0) fetches.push_back(call);
    return fetches;
}

class Agt16700Variants : public AnalyzerFixture {
protected:
    // The dump writes into the current folder, here one apart from the
    // program folder.
    void SetUp() override {
        AnalyzerFixture::SetUp();
        // create_directories also succeeds when the folder already exists, so a leftover work
        // folder does no harm.
        std::filesystem::create_directories(WorkFolder());
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(WorkFolder());
    }
    void TearDown() override {
        // The current path is restored before the base TearDown, so later tests do not start
        // inside this work folder.
        std::filesystem::current_path(m_Previous);
        AnalyzerFixture::TearDown();
    }

    void Run(Procedures::Download procedure) {
        Procedures::Run(m_Analyzer, procedure, m_Trace, m_Notes, m_Desktop, m_Windows);
    }
    void Dump() { Procedures::DumpRawData(m_Analyzer, m_Desktop, m_Windows); }

    // Labels Time, DATA and ADDR of 4 bytes, each row (seconds, data, address).
    void AddressSamples(const std::vector<std::array<double, 3>>& rows) {
        // Time is 8 bytes wide and the others 4, so a row fetched with all three labels spans 16
        // bytes.
        m_Module->SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"ADDR", 4, false}});
        for (const auto& row : rows) m_Module->AddRow({row[0], row[1], row[2]});
    }

    // The raw labels, each row (address, data, read/write).
    void RawSamples(int count) {
        // With widths 3, 4 and 1 each fetched row is 8 bytes, which is why row 1's address is
        // extracted at byte 8. Row i holds address 0xABC000 + i and data 0xDEADBE00 + i, and R/W
        // alternates 0 and 1, so every printed line can be checked from its index.
        m_Module->SetLabels({{"ADDR[0-23]", 3, false}, {"DATA[0-31]", 4, false}, {"R/W", 1, false}});
        for (int i = 0; i < count; ++i)
            m_Module->AddRow({static_cast<double>(0xABC000 + i), static_cast<double>(0xDEADBE00u + i),
                              static_cast<double>(i % 2)});
    }

    // The work folder lies under m_Folder, so the dump's output.txt lands there, and the dump test
    // can confirm that none appears in m_Folder itself.
    std::filesystem::path WorkFolder() const { return m_Folder / "work"; }
    std::filesystem::path OutputPath() const { return WorkFolder() / "output.txt"; }

    std::filesystem::path m_Previous;
};

}  // namespace

TEST_F(Agt16700Variants, SingleStateTakesEveryRowAsOneState) {
    SetLabelWidths(4, 1);
    AddSamples({{1.0, 0xAABBCCDD, 0}, {1.5, 5, 0}, {2.25, 0, 1}});
    m_Analyzer.SetSyncLabel("");  // not needed
    LoadOldTrace();
    Run(Procedures::SingleState);

    // Each state's marker is the DATA value exactly as fetched, with no bits added.
    EXPECT_THAT(Markers(), ElementsAre(0xAABBCCDDu, 5u, 0u));
    // Times are relative to the first row and in millionths of a second: 1.5 s − 1.0 s gives
    // 500000 and 2.25 s − 1.0 s gives 1250000.
    EXPECT_THAT(Times(), ElementsAre(0.0, 500000.0, 1250000.0));
    EXPECT_EQ(m_Notes.data(), "");
    EXPECT_EQ(m_Trace.ErrorLog().WarningCount(), 3) << "the new trace is validated";
    EXPECT_THAT(BoxTitles(), ElementsAre("Timing Data Error"));
    // The fetch range is inclusive, so 0 2 covers three rows. Rows lie 12 bytes apart (8 of time,
    // 4 of data), so Time is read at 0, 12 and 24 and DATA at 8, 20 and 32. The state indices are
    // read both before and after the rows, and the run ends with Disconnect.
    EXPECT_THAT(CallsFrom("A.AcquisitionData"),
                ElementsAre("A.AcquisitionData", "LastStateIndex", "FirstStateIndex", "LastStateIndex",
                            "FetchRows Time,DATA 0 2", "ExtractTime 0", "ExtractInteger 1 4 8",
                            "ExtractTime 12", "ExtractInteger 1 4 20", "ExtractTime 24",
                            "ExtractInteger 1 4 32", "FirstStateIndex", "LastStateIndex", "Disconnect"));
    // With a single chunk the progress stays at 0 throughout.
    EXPECT_THAT(m_Windows.Calls,
                ElementsAre("ShowProgress", "UpdateProgress Connecting to lab16700 0",
                            "UpdateProgress Downloading Data... 0", "UpdateProgress Downloading Data... 0",
                            "HideProgress"));
}

TEST_F(Agt16700Variants, AddressDataSetsBit31WhereTheDataIsZero) {
    // Rows two and four have zero data, so their markers are the address with bit 31 set: 0x100
    // gives 0x80000100 and 0 gives 0x80000000. The other rows keep the bare address, even
    // 0x7FFFFFFF beside all-ones data.
    AddressSamples({{0.5, 7, 0x100}, {0.501, 0, 0x100}, {0.502, 0xFFFFFFFF, 0x7FFFFFFF}, {0.503, 0, 0}});
    m_Analyzer.SetSyncLabel("");
    LoadOldTrace();
    Run(Procedures::Address);

    EXPECT_THAT(Markers(), ElementsAre(0x100u, 0x80000100u, 0x7FFFFFFFu, 0x80000000u));
    // 0.501 − 0.5 is not exact in binary, so the microsecond times are compared within a
    // tolerance.
    EXPECT_THAT(Times(), ElementsAre(0.0, ::testing::DoubleNear(1000.0, 1e-6),
                                     ::testing::DoubleNear(2000.0, 1e-6), ::testing::DoubleNear(3000.0, 1e-6)));
    // All four rows come in one inclusive range, 0 3, with all three labels.
    EXPECT_THAT(Fetches(m_Server->Calls), ElementsAre("FetchRows Time,DATA,ADDR 0 3"));
    EXPECT_EQ(m_Notes.data(), "");
    EXPECT_EQ(m_Trace.ErrorLog().WarningCount(), 4);
}

TEST_F(Agt16700Variants, ByModeChoosesTheLayoutOfTheCollectionMode) {
    struct Case {
        std::int16_t mode;
        std::string fetch;
        std::vector<std::uint32_t> markers;
    };
    // In SingleStatePerID each of the four rows becomes its own state. In MultipleStatesPerID,
    // with two 8-bit states per ID, 0x12 and 0x34 combine into 0x1234; the other two rows yield no
    // marker, and the import log box appears.
    const Case cases[] = {
        {SingleStatePerID, "FetchRows Time,DATA 0 3", {0x12u, 0x34u, 0x56u, 0x78u}},
        {MultipleStatesPerID, "FetchRows Time,DATA,SYNC 0 3", {0x1234u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_Module->SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"SYNC", 1, false}});
        AddSamples({{0, 0x12, 1}, {1, 0x34, 0}, {2, 0x56, 1}, {3, 0x78, 1}});
        m_Analyzer.SetCollectionMode(c.mode);
        m_Analyzer.SetStatesPerID(2);
        m_Analyzer.SetBitsPerState(8);
        // Calls and boxes left by the previous case are cleared, so each case's checks see only
        // its own run.
        m_Server->Calls.clear();
        m_Desktop.Boxes.clear();
        Run(Procedures::ByMode);

        EXPECT_THAT(Fetches(m_Server->Calls), ElementsAre(c.fetch));
        EXPECT_THAT(Markers(), ElementsAreArray(c.markers));
        // Only the sync-assembled layout keeps an import log.
        EXPECT_EQ(BoxTexts("Import Error").size(), c.mode == SingleStatePerID ? 0u : 1u);
    }
}

TEST_F(Agt16700Variants, SingleStateReadsInChunksOfAHundred) {
    SetLabelWidths(4, 1);
    // Row i lies at i microseconds and holds data i, so the last state can be checked as 249 at
    // time 249.0.
    for (int i = 0; i < 250; ++i) AddSamples({{i * 1e-6, static_cast<double>(i), 0}});
    Run(Procedures::SingleState);

    // The 250 rows come in chunks of 100 with inclusive ranges, and the last chunk takes the
    // remaining 50.
    EXPECT_THAT(Fetches(m_Server->Calls),
                ElementsAre("FetchRows Time,DATA 0 99", "FetchRows Time,DATA 100 199",
                            "FetchRows Time,DATA 200 249"));
    // The 40 and 80 are 100 and 200 of the 250 rows.
    EXPECT_THAT(m_Windows.Percents, ElementsAre(0, 0, 0, 40, 80));
    ASSERT_EQ(m_Trace.NumberOfStates(), 250);
    EXPECT_EQ(m_Trace.data(249), 249);
    EXPECT_DOUBLE_EQ(m_Trace.Time(249), 249.0);
}

TEST_F(Agt16700Variants, DumpRawDataWritesOneLinePerSampleAndLeavesTheTrace) {
    RawSamples(102);
    LoadOldTrace();
    Dump();

    const std::string text = ReadFile(OutputPath());
    std::vector<std::string> lines;
    // Each line is cut at its CRLF. Text after the last CRLF would not be collected, and the size
    // check below catches any such text.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 102u);
    // Each line holds three 8-character fields and the 1-character R/W, separated by two spaces
    // and ended by CRLF: 33 bytes per line, 3366 for 102 lines.
    EXPECT_EQ(text.size(), 102u * (8 + 2 + 8 + 2 + 8 + 2 + 1 + 2)) << "nothing but the lines";
    EXPECT_EQ(lines[0], "00000000  00ABC000  DEADBE00  0");
    EXPECT_EQ(lines[1], "00000001  00ABC001  DEADBE01  1");
    // The first column is the row's index in decimal, while address and data are hexadecimal:
    // index 99 shows as 00000099 beside address 00ABC063.
    EXPECT_EQ(lines[99], "00000099  00ABC063  DEADBE63  1");
    EXPECT_EQ(lines[100], "00000000  00ABC064  DEADBE64  0") << "numbered within its chunk";
    EXPECT_EQ(lines[101], "00000001  00ABC065  DEADBE65  1");

    // The 102 rows take two fetches, 0 99 and 100 101.
    EXPECT_THAT(Fetches(m_Server->Calls), ElementsAre("FetchRows ADDR[0-23],DATA[0-31],R/W 0 99",
                                                      "FetchRows ADDR[0-23],DATA[0-31],R/W 100 101"));
    EXPECT_EQ(m_Server->CountCalls("ExtractInteger 1 3 8"), 2) << "row 1 of each chunk: address at byte 8";
    EXPECT_THAT(Markers(), ElementsAre(0x0BADu)) << "the trace stays";
    EXPECT_EQ(m_Notes.data(), "old notes");
    EXPECT_THAT(m_Desktop.Boxes, IsEmpty());
    // Two chunks give three Downloading captions, where the single chunk of the first test gave
    // two.
    EXPECT_THAT(m_Windows.Captions, ElementsAre("Connecting to lab16700", "Downloading Data...",
                                                "Downloading Data...", "Downloading Data..."));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "ImportError.log"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "output.txt")) << "not in the program folder";
}

// A failure of any variant: one "Error Message" box with the description,
// the analyzer disconnected and the status window closed. The downloads
// still validate what they added; the dump leaves no file and the trace as
// it was.
TEST_F(Agt16700Variants, FailuresShowOneBoxAndEndTheTransfer) {
    struct Case {
        const char* what;
        Procedures::Download download;  // none: the raw dump
    };
    const Case cases[] = {
        {"single state", Procedures::SingleState},
        {"address", Procedures::Address},
        {"raw dump", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own server, so the fetch failure is set up afresh and earlier cases
        // leave no calls in it.
        auto server = std::make_shared<SimulatedAnalyzer>();
        SimulatedModule& module = server->AddModule("A");
        // Both label sets sit on one module, so every variant finds the labels it fetches.
        module.SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"ADDR", 4, false},
                          {"ADDR[0-23]", 3, false}, {"DATA[0-31]", 4, false}, {"R/W", 1, false}});
        for (int i = 0; i < 150; ++i) module.AddRow({i * 1e-6, 1, 2, 3, 4, 1});
        // With 150 rows, the first 100-row chunk arrives before FetchRows fails, as the 100 states
        // checked below show.
        server->FailOn("FetchRows", "Fetch failed", 1);
        cAgt16700IF analyzer(server);
        // CopyFrom gives this analyzer the fixture's settings while it stays bound to the failing
        // server.
        analyzer.CopyFrom(m_Analyzer);
        ScriptedAnalyzerWindows windows;
        // The old trace is loaded for each case, so each run starts from the same trace and notes.
        LoadOldTrace();
        if (c.download)
            Procedures::Run(analyzer, c.download, m_Trace, m_Notes, m_Desktop, windows);
        else
            Procedures::DumpRawData(analyzer, m_Desktop, windows);

        EXPECT_THAT(BoxTexts("Error Message"), ElementsAre("Fetch failed"));
        EXPECT_EQ(server->Calls.back(), "Disconnect");
        EXPECT_EQ(windows.Calls.back(), "HideProgress");
        // The main window must be usable again once the failure has been reported.
        EXPECT_TRUE(windows.MainWindowEnabled);
        if (c.download) {
            EXPECT_EQ(m_Trace.NumberOfStates(), 100) << "the first chunk arrived";
            EXPECT_EQ(m_Trace.ErrorLog().WarningCount(), 100) << "and is validated";
        } else {
            EXPECT_FALSE(std::filesystem::exists(OutputPath()));
            EXPECT_THAT(Markers(), ElementsAre(0x0BADu));
            EXPECT_EQ(m_Notes.data(), "old notes");
        }
    }
}

TEST_F(Agt16700Variants, DumpThatCannotWriteItsFileSaysSoAndReadsNothing) {
    RawSamples(3);
    std::filesystem::remove(WorkFolder());  // the current folder is gone: nothing can be created there
    Dump();

    // The file is opened before anything is read: the box names output.txt, and AcquisitionData is
    // never called.
    ASSERT_EQ(BoxTexts("Error Message").size(), 1u);
    EXPECT_NE(BoxTexts("Error Message")[0].find("output.txt"), std::string::npos);
    EXPECT_EQ(m_Server->CountCalls("A.AcquisitionData"), 0);
    EXPECT_EQ(m_Windows.Calls.back(), "HideProgress");
}
