/*
 * Checks the settings of cAgt16700IF apart from any download: their values before and after Reset,
 * and the check of a collection mode's layout. Also checks the dirty flag that setters raise, that
 * CopyFrom carries over, and that Reset, SaveSetup and LoadSetup clear. The setup file tests save
 * to and load from a per-test temporary folder and read the bytes back. They pin the section, the
 * key order and the CRLF endings, and the defaults for missing or unreadable values. They also pin
 * that a failed load or save leaves the settings, the file name and the flag as they were.
 */
#include "acquisition/cAgt16700IF.h"

#include "model/FileMessages.h"
#include "support/OtherUser.h"
#include "support/RecordingDesktop.h"
#include "support/SimulatedAnalyzer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The box text ends in seven spaces, so a comparison that trims either side would not match.
const std::string kTooWide =
    "ERROR: Invalid Multiple States Per ID Config, The ID Can't Be More Than 32 Bits Wide!" +
    std::string(7, ' ');

// Each call builds a fresh simulated server, and being bound to one is what makes DriverInstalled
// true.
cAgt16700IF WithServer() { return cAgt16700IF(std::make_shared<SimulatedAnalyzer>()); }

}  // namespace

TEST(cAgt16700IF, StartsEmptyUntilReset) {
    cAgt16700IF analyzer(nullptr);
    // Before Reset the text settings are empty and the counts zero. Reset supplies Time,
    // /hplogic/, one state of 32 bits and SingleStatePerID, and leaves the analyzer clean.
    EXPECT_EQ(analyzer.TimeLabel(), "");
    EXPECT_EQ(analyzer.Configuration(), "");
    EXPECT_EQ(analyzer.StatesPerID(), 0);
    EXPECT_EQ(analyzer.BitsPerState(), 0);

    analyzer.Reset();
    EXPECT_EQ(analyzer.Name(), "");
    EXPECT_EQ(analyzer.Module(), "");
    EXPECT_EQ(analyzer.DataLabel(), "");
    EXPECT_EQ(analyzer.TimeLabel(), "Time");
    EXPECT_EQ(analyzer.Configuration(), "/hplogic/");
    EXPECT_EQ(analyzer.SyncLabel(), "");
    EXPECT_EQ(analyzer.StatesPerID(), 1);
    EXPECT_EQ(analyzer.BitsPerState(), 32);
    EXPECT_EQ(analyzer.CollectionMode(), SingleStatePerID);
    EXPECT_EQ(analyzer.SetupFilename(), "");
    EXPECT_FALSE(analyzer.IsDirty());
}

TEST(cAgt16700IF, DriverInstalledFollowsTheServer) {
    EXPECT_FALSE(cAgt16700IF().DriverInstalled());  // no server on this platform
    EXPECT_FALSE(cAgt16700IF(nullptr).DriverInstalled());
    EXPECT_TRUE(WithServer().DriverInstalled());

    // Reset leaves it alone; a copy carries it over, so without a server
    // every copy says so.
    cAgt16700IF none(nullptr);
    // Reset does not bind a server, so none stays without one, and CopyFrom passes that lack on to
    // copy, which had a server.
    none.Reset();
    cAgt16700IF copy = WithServer();
    copy.CopyFrom(none);
    EXPECT_FALSE(copy.DriverInstalled());
}

TEST(cAgt16700IF, SettersMarkDirtyOnlyOnChange) {
    struct Case {
        const char* what;
        void (*set)(cAgt16700IF&);
        bool dirty;
    };
    // Each case runs on a freshly Reset analyzer, so dirty shows whether the setter saw a change
    // from the Reset value. The comparison is case-sensitive, since Time to time counts as a
    // change.
    const Case cases[] = {
        {"same empty name", [](cAgt16700IF& a) { a.SetName(""); }, false},
        {"new name", [](cAgt16700IF& a) { a.SetName("lab-16700"); }, true},
        {"same time label", [](cAgt16700IF& a) { a.SetTimeLabel("Time"); }, false},
        {"time label in lower case", [](cAgt16700IF& a) { a.SetTimeLabel("time"); }, true},
        {"same configuration", [](cAgt16700IF& a) { a.SetConfiguration("/hplogic/"); }, false},
        {"new configuration", [](cAgt16700IF& a) { a.SetConfiguration("/hplogic/a.cfg"); }, true},
        {"module", [](cAgt16700IF& a) { a.SetModule("A"); }, true},
        {"data label", [](cAgt16700IF& a) { a.SetDataLabel("DATA"); }, true},
        {"sync label", [](cAgt16700IF& a) { a.SetSyncLabel("SYNC"); }, true},
        {"same states per ID", [](cAgt16700IF& a) { a.SetStatesPerID(1); }, false},
        {"states per ID out of range", [](cAgt16700IF& a) { a.SetStatesPerID(40); }, true},
        {"same bits per state", [](cAgt16700IF& a) { a.SetBitsPerState(32); }, false},
        {"bits per state", [](cAgt16700IF& a) { a.SetBitsPerState(8); }, true},
        {"same mode", [](cAgt16700IF& a) { a.SetCollectionMode(SingleStatePerID); }, false},
        {"mode", [](cAgt16700IF& a) { a.SetCollectionMode(MultipleStatesPerID); }, true},
    };
    for (const Case& c : cases) {
        cAgt16700IF analyzer(nullptr);
        analyzer.Reset();
        c.set(analyzer);
        EXPECT_EQ(analyzer.IsDirty(), c.dirty) << c.what;
    }

    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    analyzer.SetStatesPerID(40);  // no range check
    EXPECT_EQ(analyzer.StatesPerID(), 40);
    analyzer.SetStatesPerID(1);  // changing back still leaves it dirty
    EXPECT_TRUE(analyzer.IsDirty());
    // Reset clears the flag again.
    analyzer.Reset();
    EXPECT_FALSE(analyzer.IsDirty());
}

TEST(cAgt16700IF, CopyFromTakesEverySettingAndTheDirtyFlag) {
    cAgt16700IF main = WithServer();
    main.Reset();
    main.SetName("lab");
    main.SetModule("A");
    main.SetDataLabel("DATA");
    main.SetTimeLabel("T");
    main.SetConfiguration("/hplogic/x");
    main.SetSyncLabel("SYNC");
    main.SetStatesPerID(4);
    main.SetBitsPerState(8);
    main.SetCollectionMode(MultipleStatesPerID);

    cAgt16700IF work = WithServer();
    work.CopyFrom(main);
    EXPECT_EQ(work.Name(), "lab");
    EXPECT_EQ(work.Module(), "A");
    EXPECT_EQ(work.DataLabel(), "DATA");
    EXPECT_EQ(work.TimeLabel(), "T");
    EXPECT_EQ(work.Configuration(), "/hplogic/x");
    EXPECT_EQ(work.SyncLabel(), "SYNC");
    EXPECT_EQ(work.StatesPerID(), 4);
    EXPECT_EQ(work.BitsPerState(), 8);
    EXPECT_EQ(work.CollectionMode(), MultipleStatesPerID);
    // The dirty flag is copied along with the settings, so work is dirty though it was never
    // edited itself.
    EXPECT_TRUE(work.IsDirty());

    // Copying back after OK keeps the main setup dirty, so the exit question
    // is still asked.
    main.CopyFrom(work);
    EXPECT_TRUE(main.IsDirty());

    cAgt16700IF clean(nullptr);
    clean.Reset();
    // Copying from a clean, Reset analyzer clears the flag and brings back the Reset defaults.
    main.CopyFrom(clean);
    EXPECT_FALSE(main.IsDirty());
    EXPECT_EQ(main.TimeLabel(), "Time");
}

TEST(cAgt16700IF, ValidateCollectionMode) {
    struct Case {
        std::int16_t mode, states, bits;
        bool valid;
    };
    // For MultipleStatesPerID a case passes when states times bits stays within 32: 4×8 and 1×32
    // give 32, while 3×11 gives 33 and 8×8 gives 64. 32767×32767 lies far beyond what 16 bits
    // hold, and it is still refused. SingleStatePerID and the unknown mode 5 pass whatever the
    // widths.
    const Case cases[] = {
        {MultipleStatesPerID, 4, 8, true},    {MultipleStatesPerID, 1, 32, true},
        {MultipleStatesPerID, 3, 11, false},  {MultipleStatesPerID, 32, 32, false},
        {MultipleStatesPerID, 8, 8, false},   {MultipleStatesPerID, 32767, 32767, false},
        {SingleStatePerID, 32, 32, true},     {SingleStatePerID, 3, 11, true},
        {5, 32, 32, true},
    };
    for (const Case& c : cases) {
        cAgt16700IF analyzer = WithServer();
        analyzer.Reset();
        analyzer.SetCollectionMode(c.mode);
        analyzer.SetStatesPerID(c.states);
        analyzer.SetBitsPerState(c.bits);
        RecordingDesktop desktop;
        EXPECT_EQ(analyzer.ValidateCollectionMode(desktop), c.valid)
            << c.mode << " " << c.states << "x" << c.bits;
        if (c.valid) {
            EXPECT_TRUE(desktop.Boxes.empty());
        } else {
            ASSERT_EQ(desktop.Boxes.size(), 1u);
            EXPECT_EQ(desktop.Boxes[0].Text, kTooWide);
            EXPECT_EQ(desktop.Boxes[0].Title, "Validation Error");
            EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
        }
    }
}

TEST(cAgt16700IF, ValidateChecksTheLayoutWithoutServerToo) {
    // Whether a missing server lets OK pass is the properties dialog's rule.
    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    analyzer.SetCollectionMode(MultipleStatesPerID);
    analyzer.SetStatesPerID(3);
    analyzer.SetBitsPerState(11);
    RecordingDesktop desktop;
    EXPECT_FALSE(analyzer.ValidateCollectionMode(desktop));
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Text, kTooWide);
}

// --- setup file ----------------------------------------------------------

namespace {

namespace fs = std::filesystem;

class Agt16700Setup : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the test, so tests never share files. It is removed first in
        // case an earlier run left it behind.
        m_Dir = fs::temp_directory_path() /
                ("zvr_agt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string PathOf(const std::string& name) const { return (m_Dir / name).string(); }

    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_Dir;
};

// Every setting differs from its Reset default, and the values hold dots, angle brackets and a
// space, so a save and load must carry each one through unchanged.
void Configure(cAgt16700IF& analyzer) {
    analyzer.Reset();
    analyzer.SetName("lab-16700.example");
    analyzer.SetModule("Analyzer<A>");
    analyzer.SetDataLabel("DATA");
    analyzer.SetTimeLabel("Time Tag");
    analyzer.SetConfiguration("/hplogic/configs/perf");
    analyzer.SetSyncLabel("SYNC");
    analyzer.SetStatesPerID(4);
    analyzer.SetBitsPerState(8);
    analyzer.SetCollectionMode(MultipleStatesPerID);
}

}  // namespace

TEST_F(Agt16700Setup, SavesTheSectionInItsOrder) {
    cAgt16700IF analyzer(nullptr);
    Configure(analyzer);
    const std::string path = PathOf("lab.Agt16700Setup");
    ASSERT_TRUE(analyzer.SaveSetup(path));
    // The file holds one section, a Version=1 line, then one key per setting in this order, each
    // line ending in CRLF; MultipleStatesPerID is stored as 1.
    EXPECT_EQ(Read(path),
              "[Agt16700]\r\nVersion=1\r\nName=lab-16700.example\r\nModule=Analyzer<A>\r\n"
              "DataLabel=DATA\r\nTimeLabel=Time Tag\r\nConfiguration=/hplogic/configs/perf\r\n"
              "SyncLabel=SYNC\r\nStatesPerID=4\r\nBitsPerState=8\r\nCollectionMode=1\r\n");
    // A successful save records the path and clears the dirty flag.
    EXPECT_EQ(analyzer.SetupFilename(), path);
    EXPECT_FALSE(analyzer.IsDirty());
}

TEST_F(Agt16700Setup, RoundTripRestoresEverySetting) {
    cAgt16700IF saved(nullptr);
    Configure(saved);
    saved.SetStatesPerID(-3);  // stored and read back without a range check
    const std::string path = PathOf("lab.Agt16700Setup");
    ASSERT_TRUE(saved.SaveSetup(path));

    cAgt16700IF loaded(nullptr);
    loaded.Reset();
    // The name is edited before loading, so the checks show that the load overwrote it and cleared
    // the flag.
    loaded.SetName("edited");
    RecordingDesktop desktop;
    ASSERT_TRUE(loaded.LoadSetup(path, desktop));
    EXPECT_EQ(loaded.Name(), "lab-16700.example");
    EXPECT_EQ(loaded.Module(), "Analyzer<A>");
    EXPECT_EQ(loaded.DataLabel(), "DATA");
    EXPECT_EQ(loaded.TimeLabel(), "Time Tag");
    EXPECT_EQ(loaded.Configuration(), "/hplogic/configs/perf");
    EXPECT_EQ(loaded.SyncLabel(), "SYNC");
    EXPECT_EQ(loaded.StatesPerID(), -3);
    EXPECT_EQ(loaded.BitsPerState(), 8);
    EXPECT_EQ(loaded.CollectionMode(), MultipleStatesPerID);
    EXPECT_EQ(loaded.SetupFilename(), path);
    EXPECT_FALSE(loaded.IsDirty());
}

TEST_F(Agt16700Setup, MissingKeysReadTheirDefaults) {
    // No TimeLabel: empty, not the "Time" of Reset; no Configuration: "/hplogic/".
    const std::string path = PathOf("sparse.Agt16700Setup");
    // Lower-case section and key names and bare LF endings still load, and every key missing from
    // the file takes its default rather than the value Configure set.
    Write(path, "[agt16700]\nname=lab\n");
    cAgt16700IF analyzer(nullptr);
    Configure(analyzer);
    RecordingDesktop desktop;
    ASSERT_TRUE(analyzer.LoadSetup(path, desktop));
    EXPECT_EQ(analyzer.Name(), "lab");
    EXPECT_EQ(analyzer.Module(), "");
    EXPECT_EQ(analyzer.DataLabel(), "");
    EXPECT_EQ(analyzer.TimeLabel(), "");
    EXPECT_EQ(analyzer.Configuration(), "/hplogic/");
    EXPECT_EQ(analyzer.SyncLabel(), "");
    EXPECT_EQ(analyzer.StatesPerID(), 1);
    EXPECT_EQ(analyzer.BitsPerState(), 32);
    EXPECT_EQ(analyzer.CollectionMode(), SingleStatePerID);
}

TEST_F(Agt16700Setup, NumbersThatDoNotReadTakeTheirDefaults) {
    struct Case {
        const char* value;
        std::int16_t states;
    };
    // Numbers are read as 16-bit integers. Empty, non-numeric and out-of-range text (40000,
    // -32769) fall back to the default. Surrounding spaces are ignored, -32768 is the lowest value
    // accepted, and 2.5 reads as 2. Version=x does not stop the load.
    const Case cases[] = {
        {"", 1}, {"four", 1}, {"40000", 1}, {"-32769", 1}, {" 7 ", 7}, {"-32768", -32768}, {"2.5", 2},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf("numbers.Agt16700Setup");
        Write(path, std::string("[Agt16700]\r\nVersion=x\r\nStatesPerID=") + c.value +
                        "\r\nBitsPerState=" + c.value + "\r\nCollectionMode=" + c.value + "\r\n");
        cAgt16700IF analyzer(nullptr);
        analyzer.Reset();
        RecordingDesktop desktop;
        ASSERT_TRUE(analyzer.LoadSetup(path, desktop)) << c.value;
        EXPECT_EQ(analyzer.StatesPerID(), c.states) << '"' << c.value << '"';
        // No case parses to 1, so an expected 1 marks a fallback, and then the other keys take
        // their own defaults, 32 bits and mode 0.
        const bool fallback = c.states == 1;
        EXPECT_EQ(analyzer.BitsPerState(), fallback ? 32 : c.states) << '"' << c.value << '"';
        EXPECT_EQ(analyzer.CollectionMode(), fallback ? 0 : c.states) << '"' << c.value << '"';
    }
}

TEST_F(Agt16700Setup, LoadOfNoFileChangesNothing) {
    // A missing file, an empty path and a folder all make LoadSetup return false without touching
    // the settings, the file name or the flag.
    for (const std::string& path : {PathOf("missing.Agt16700Setup"), std::string(), m_Dir.string()}) {
        cAgt16700IF analyzer(nullptr);
        Configure(analyzer);
        // Saving first gives a file name to check, and the edit to Name afterwards makes the
        // analyzer dirty again.
        ASSERT_TRUE(analyzer.SaveSetup(PathOf("kept.Agt16700Setup")));
        analyzer.SetName("edited");
        RecordingDesktop desktop;
        EXPECT_FALSE(analyzer.LoadSetup(path, desktop)) << path;
        EXPECT_EQ(analyzer.SetupFilename(), PathOf("kept.Agt16700Setup"));
        EXPECT_TRUE(analyzer.IsDirty());
        EXPECT_EQ(analyzer.Name(), "edited");
    }
}

// A setup the user may not read replaces nothing: the "Open File" box says
// why, and the settings, their file name and the unsaved flag stay.
TEST_F(Agt16700Setup, FileThatCannotBeReadChangesNothingAndSaysSo) {
    if (!OtherUser::CanSwitch()) GTEST_SKIP() << "only the superuser can read as another user";
    OtherUser::OpenTheWay(m_Dir);
    struct Case {
        const char* Name;
        mode_t Mode;
        uid_t Owner;
    };
    // The load runs as OtherUser::Stranger, who can read neither file: one belongs to the
    // superuser with mode 0600, the other to the stranger with no permission bits.
    const Case cases[] = {
        {"another user's", 0600, 0},
        {"nobody's to read", 0000, OtherUser::Stranger},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf(std::string(c.Name) + ".Agt16700Setup");
        Write(path, "[Agt16700]\r\nName=lab\r\n");
        ASSERT_EQ(::chown(path.c_str(), c.Owner, c.Owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.Mode), 0);
        // Everything the analyzer ends up with is folded into one string inside the other user's
        // run and compared outside it.
        const std::string seen = OtherUser::Run(OtherUser::Stranger, OtherUser::Stranger, {}, [&] {
            cAgt16700IF analyzer(nullptr);
            analyzer.Reset();
            analyzer.SetName("edited");
            RecordingDesktop desktop;
            const bool loaded = analyzer.LoadSetup(path, desktop);
            std::string result = std::string(loaded ? "loaded" : "refused") + "|" + analyzer.Name() + "|" +
                                 analyzer.TimeLabel() + "|" + analyzer.SetupFilename() + "|" +
                                 (analyzer.IsDirty() ? "dirty" : "clean");
            for (const RecordingDesktop::Box& box : desktop.Boxes) result += "|" + box.Title + ": " + box.Text;
            return result;
        });
        // Time comes from Reset, and the file name stays empty since nothing was saved. The box
        // text is the standard open error with the EACCES description.
        EXPECT_EQ(seen, "refused|edited|Time||dirty|Open File: " +
                            FileMessages::OpenError(path, std::strerror(EACCES)))
            << c.Name;
    }
}

TEST_F(Agt16700Setup, SavingOverAFileLeavesNothingOfIt) {
    const std::string path = PathOf("old.Agt16700Setup");
    // The old file has another section, and an unknown key in the Agt16700 section.
    Write(path, "[Other]\r\nKey=1\r\n[Agt16700]\r\nExtra=2\r\nName=old\r\n");
    cAgt16700IF analyzer(nullptr);
    Configure(analyzer);
    ASSERT_TRUE(analyzer.SaveSetup(path));
    const std::string bytes = Read(path);
    EXPECT_EQ(bytes.find("Other"), std::string::npos);
    EXPECT_EQ(bytes.find("Extra"), std::string::npos);
    // Neither survives the save, and the file starts exactly as a fresh save writes it.
    EXPECT_EQ(bytes.rfind("[Agt16700]\r\nVersion=1\r\nName=lab-16700.example\r\n", 0), 0u);
}

TEST_F(Agt16700Setup, FailedSaveKeepsTheOldFileAndTheFlags) {
    cAgt16700IF analyzer(nullptr);
    Configure(analyzer);
    const std::string kept = PathOf("kept.Agt16700Setup");
    ASSERT_TRUE(analyzer.SaveSetup(kept));
    analyzer.SetName("edited");

    // A path below a regular file cannot be written, even by root.
    std::string error;
    // The optional second argument receives the error text.
    EXPECT_FALSE(analyzer.SaveSetup(kept + "/below.Agt16700Setup", &error));
    EXPECT_FALSE(error.empty());
    // The file name, the dirty flag and the earlier file's content all stay as they were before
    // the failed save.
    EXPECT_EQ(analyzer.SetupFilename(), kept);
    EXPECT_TRUE(analyzer.IsDirty());
    EXPECT_NE(Read(kept).find("Name=lab-16700.example"), std::string::npos);
}
