/*
 * Tests cInifile against real files in a fresh temporary folder for each test. cInifile reads and
 * writes keys of named sections in an INI file with CRLF line ends, and section and key names
 * match without regard to case. Every object is built through Ini(), which sets the path and
 * section before any key is set. The tests then call SetKey, SetDefault, SetValue, Value and the
 * delete and enumerate calls, and check both the returned values and the exact file bytes. The
 * form-position tests pass FakeWindow, so the placement that LoadFormPosition and SaveFormPosition
 * read or set can be checked field by field.
 */
#include "model/cInifile.h"

#include "platform/FormWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder under the system temp directory, named after the test. SetUp
// first clears anything left from an earlier run of the same test, and TearDown deletes the folder
// with every file the test wrote.
class cInifileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("zvr_cinifile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string File(const std::string& name) const { return (m_Dir / name).string(); }
    // Reads the whole file in binary, so CRLF line ends are compared byte for byte.
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes in binary and replaces any existing file, which sets up content that no cInifile
    // wrote.
    static void WriteBytes(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Returns a cInifile by value with path and section already set; each test sets the key and
    // default afterwards.
    cInifile Ini(const std::string& path, const std::string& section) const {
        cInifile ini;
        ini.SetPath(path);
        ini.SetSection(section);
        return ini;
    }

    fs::path m_Dir;
};

// A window at (2000, 1000), 5000 x 3500 twips, on a screen of 1024 x 768
// pixels of 15 twips each.
struct FakeWindow : FormWindow {
    // Position and size in twips, starting at the placement described above; LoadFormPosition
    // results are read back from these fields.
    std::int32_t L = 2000, T = 1000, W = 5000, H = 3500;
    bool Minimized = false, Maximized = false;
    std::int32_t ScreenW = 1024 * 15, ScreenH = 768 * 15;
    double Twips = 15;
    // Counts only the Move calls that succeeded, so a test can prove the window was never moved.
    int Moves = 0;

    std::int32_t Left() const override { return L; }
    std::int32_t Top() const override { return T; }
    std::int32_t Width() const override { return W; }
    std::int32_t Height() const override { return H; }
    bool IsMinimized() const override { return Minimized; }
    bool IsMaximized() const override { return Maximized; }
    // Refuses to move a minimised or maximised window, returning false and leaving every field as
    // it was; tests rely on this to check how cInifile handles a failed move.
    bool Move(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) override {
        if (Minimized || Maximized) return false;
        L = Left, T = Top, W = Width, H = Height;
        ++Moves;
        return true;
    }
    void Maximize() override { Maximized = true; }
    std::int32_t ScreenWidth() const override { return ScreenW; }
    std::int32_t ScreenHeight() const override { return ScreenH; }
    double TwipsPerPixel() const override { return Twips; }
};

}  // namespace

// A missing file, section or key each yields the current default, which starts empty. Section T
// and key Other both miss in a.ini, because the file holds Other only under S.
TEST_F(cInifileTest, MissingFileSectionOrKeyReadsAsDefault) {
    cInifile ini = Ini(File("missing.ini"), "S");
    ini.SetKey("K");
    EXPECT_EQ(ini.Value(), "");  // Default never set
    ini.SetDefault("dflt");
    EXPECT_EQ(ini.Value(), "dflt");
    EXPECT_EQ(ini.Sections(), "");
    EXPECT_FALSE(fs::exists(File("missing.ini")));  // reading creates nothing

    WriteBytes(File("a.ini"), "[S]\r\nOther=1\r\n");
    ini.SetPath(File("a.ini"));
    EXPECT_EQ(ini.Value(), "dflt");
    ini.SetSection("T");
    ini.SetKey("Other");
    EXPECT_EQ(ini.Value(), "dflt");
}

// The reader asks for second/k2 and finds what the writer stored as Second/K2. Sections() returns
// each section name followed by a NUL.
TEST_F(cInifileTest, WritesThenReadsBackAcrossObjects) {
    cInifile writer = Ini(File("a.ini"), "First");
    writer.SetKey("K1");
    writer.SetValue("v1");
    EXPECT_TRUE(writer.Success());
    writer.SetSection("Second");
    writer.SetKey("K2");
    writer.SetValue(std::string("a\0b\0\0c", 6));  // NULs are removed
    EXPECT_EQ(Read(File("a.ini")), "[First]\r\nK1=v1\r\n[Second]\r\nK2=abc\r\n");

    cInifile reader = Ini(File("a.ini"), "second");
    reader.SetKey("k2");
    EXPECT_EQ(reader.Value(), "abc");
    EXPECT_EQ(reader.Sections(), std::string("First\0Second\0", 13));
}

// Neither object caches the file: each Value() rereads it, and each SetValue() rewrites it from
// its current content. Writes from a and b therefore interleave, and an outside edit is seen at
// once.
TEST_F(cInifileTest, SeesChangesMadeByAnotherObjectOrProgram) {
    cInifile a = Ini(File("a.ini"), "S");
    cInifile b = Ini(File("a.ini"), "S");
    a.SetKey("K");
    b.SetKey("K");
    a.SetValue("1");
    EXPECT_EQ(b.Value(), "1");
    b.SetValue("2");
    EXPECT_EQ(a.Value(), "2");
    a.SetKey("L");
    a.SetValue("3");  // must not lose b's write
    EXPECT_EQ(Read(File("a.ini")), "[S]\r\nK=2\r\nL=3\r\n");
    WriteBytes(File("a.ini"), "[S]\r\nK=outside\r\n");
    EXPECT_EQ(b.Value(), "outside");
}

// A write into a folder that does not exist, or below a regular file, sets LastReturnCode to 0,
// Success to false and LastError to a non-empty text. The next read then falls back to the
// default, and a good write sets the code to 1 and empties LastError.
TEST_F(cInifileTest, FailedWriteIsReportedAndLeavesNothing) {
    cInifile ini = Ini(File("no folder/a.ini"), "S");
    ini.SetKey("K");
    ini.SetValue("v");
    EXPECT_EQ(ini.LastReturnCode(), 0);
    EXPECT_FALSE(ini.Success());
    EXPECT_FALSE(ini.LastError().empty());
    ini.SetDefault("d");
    EXPECT_EQ(ini.Value(), "d");

    WriteBytes(File("plain"), "x");
    cInifile below = Ini(File("plain") + "/a.ini", "S");  // a path below a regular file
    below.SetKey("K");
    below.SetValue("v");
    EXPECT_FALSE(below.Success());

    cInifile good = Ini(File("a.ini"), "S");
    good.SetKey("K");
    good.SetValue("v");
    EXPECT_EQ(good.LastReturnCode(), 1);
    EXPECT_TRUE(good.LastError().empty());
}

// Lines that are neither sections nor key=value stay where they are, and a new section is appended
// at the end of the file, after that free text.
TEST_F(cInifileTest, KeepsFreeTextAndAppendsNewSectionAfterIt) {
    WriteBytes(File("a.ini"), "[S]\r\nK=1\r\nfree line one\r\nfree line two\r\n");
    cInifile ini = Ini(File("a.ini"), "New");
    ini.SetKey("K");
    ini.SetValue("2");
    EXPECT_EQ(Read(File("a.ini")), "[S]\r\nK=1\r\nfree line one\r\nfree line two\r\n[New]\r\nK=2\r\n");
}

// The line "=empty name" counts as a key whose name is empty. INISection() lists the current
// section's key names, each followed by a NUL, so K, the empty name and L give "K\0\0L\0".
TEST_F(cInifileTest, DeletesAndEnumerates) {
    WriteBytes(File("a.ini"), "[A]\r\nK=1\r\n=empty name\r\nL=2\r\n[B]\r\n[C]\r\nM=3\r\n");
    cInifile ini = Ini(File("a.ini"), "A");
    EXPECT_EQ(ini.INISection(), std::string("K\0\0L\0", 5));
    std::vector<std::string> names;
    std::int32_t count = -1;
    ini.EnumerateCurrentSection(names, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, (std::vector<std::string>{"K", "", "L"}));
    ini.EnumerateAllSections(names, count);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));

    // DeleteKey matches "k" against K. SetINISection on the empty section B then removes B, and
    // the text passed to it is not written.
    ini.SetKey("k");
    ini.DeleteKey();
    EXPECT_TRUE(ini.Success());
    ini.SetSection("b");
    ini.SetINISection("ignored");
    EXPECT_EQ(Read(File("a.ini")), "[A]\r\n=empty name\r\nL=2\r\n[C]\r\nM=3\r\n");
    ini.SetSection("C");
    ini.DeleteSection();
    // Only A is left, since B went with SetINISection and C with DeleteSection.
    EXPECT_EQ(ini.Sections(), std::string("A\0", 2));
}

// CLngDefault trims spaces, accepts exponents and rounds fractions. In these cases a half goes to
// the even neighbour and a comma is read as the decimal point: 2.5 gives 2 and "3,5" gives 4.
// Empty text, trailing letters or a value beyond 32 bits give the default.
TEST(cInifile, CLngDefault) {
    struct Case {
        const char* Text;
        std::int32_t Expected;
    };
    for (const Case& c : {Case{" 42 ", 42}, Case{"-7", -7}, Case{"2.5", 2}, Case{"3,5", 4},
                          Case{"", -1}, Case{"abc", -1}, Case{"1e3", 1000}, Case{"3000000000", -1},
                          Case{"12abc", -1}})
        EXPECT_EQ(cInifile::CLngDefault(c.Text, -1), c.Expected) << c.Text;
}

// SaveFormPosition writes Maximised, Left, Top, Width and Height under the current section, then
// puts back the key that was set before the call.
TEST_F(cInifileTest, SaveFormPositionStoresThePlacementUnlessMinimised) {
    cInifile ini = Ini(File("ZVR.ini"), "frmMain");
    ini.SetKey("Other");
    FakeWindow window;
    ini.SaveFormPosition(window);
    EXPECT_EQ(ini.LastReturnCode(), 1);
    EXPECT_EQ(ini.Key(), "Other");
    const std::string normal = "[frmMain]\r\nMaximised=0\r\nLeft=2000\r\nTop=1000\r\nWidth=5000\r\nHeight=3500\r\n";
    EXPECT_EQ(Read(File("ZVR.ini")), normal);

    // Maximised: only the flag; the place to restore to stays.
    window.Maximized = true;
    // Left changes here so the test can show it is not written while the window is maximised.
    window.L = 0;
    ini.SaveFormPosition(window);
    EXPECT_EQ(Read(File("ZVR.ini")), "[frmMain]\r\nMaximised=1\r\nLeft=2000\r\nTop=1000\r\nWidth=5000\r\nHeight=3500\r\n");

    // A minimised window saves nothing: the file keeps its bytes and the key is restored.
    window.Minimized = true;
    WriteBytes(File("ZVR.ini"), normal);
    ini.SaveFormPosition(window);
    EXPECT_EQ(Read(File("ZVR.ini")), normal);
    EXPECT_EQ(ini.Key(), "Other");

    // A file that cannot be written.
    window.Minimized = window.Maximized = false;
    // A failed write sets LastReturnCode to 0 but still restores the key.
    ini.SetPath(File("no folder/ZVR.ini"));
    ini.SaveFormPosition(window);
    EXPECT_EQ(ini.LastReturnCode(), 0);
    EXPECT_EQ(ini.Key(), "Other");
}

// Margins are 4 pixels, which is 60 twips at 15 twips per pixel. A left of 14000 becomes 15360 -
// 60 - 6000 = 9300, and a top of 10000 becomes 11520 - 60 - 4500 = 6960. A width of 20000 is cut
// to 15360 - 2 x 60 = 15240 at left 60. At 12 twips per pixel the margin is 48, so the top becomes
// 12288 - 48 - 3000 = 9240. The value 4500.5 is read as 4500.
TEST_F(cInifileTest, LoadFormPositionKeepsTheWindowOnTheScreen) {
    struct Case {
        const char* Stored;  // the section's lines
        std::int32_t MinWidth, MinHeight;
        std::int32_t Left, Top, Width, Height;  // afterwards
        double Twips = 15;
        std::int32_t ScreenWidthPx = 1024, ScreenHeightPx = 768;
    };
    // Screen of 15360 x 11520 twips, margins of 60.
    const Case cases[] = {
        {"Left=1500\r\nTop=1200\r\nWidth=6000\r\nHeight=4500", 3000, 2000, 1500, 1200, 6000, 4500},
        {"Left=-300\r\nTop=0\r\nWidth=6000\r\nHeight=4500", 3000, 2000, 60, 60, 6000, 4500},
        // Past the right and bottom edges: moved back.
        {"Left=14000\r\nTop=10000\r\nWidth=6000\r\nHeight=4500", 3000, 2000, 9300, 6960, 6000, 4500},
        // Wider than the screen: at the left margin, narrowed to fit.
        {"Left=100\r\nTop=100\r\nWidth=20000\r\nHeight=4500", 3000, 2000, 60, 100, 15240, 4500},
        // Smaller than the minimum: raised to it.
        {"Left=1500\r\nTop=1200\r\nWidth=1000\r\nHeight=800", 3000, 2000, 1500, 1200, 3000, 2000},
        // Missing or unreadable keys keep the window's own values.
        {"", 3000, 2000, 2000, 1000, 5000, 3500},
        {"Left=abc\r\nTop=\r\nWidth=4500.5\r\nHeight=3000", 3000, 2000, 2000, 1000, 4500, 3000},
        // Narrowed below the minimum: not moved at all.
        {"Left=100\r\nTop=100\r\nWidth=20000\r\nHeight=4500", 16000, 2000, 2000, 1000, 5000, 3500},
        // Margins of 4 pixels of 12 twips on a screen of 1280 x 1024 pixels.
        {"Left=-5\r\nTop=12000\r\nWidth=4000\r\nHeight=3000", 3000, 2000, 48, 9240, 4000, 3000, 12, 1280, 1024},
    };
    for (const Case& c : cases) {
        WriteBytes(File("ZVR.ini"), std::string("[frmMain]\r\n") + c.Stored + "\r\n");
        cInifile ini = Ini(File("ZVR.ini"), "frmMain");
        FakeWindow window;
        window.Twips = c.Twips;
        window.ScreenW = static_cast<std::int32_t>(c.Twips * c.ScreenWidthPx);
        window.ScreenH = static_cast<std::int32_t>(c.Twips * c.ScreenHeightPx);
        ini.LoadFormPosition(window, c.MinWidth, c.MinHeight);
        EXPECT_EQ(window.L, c.Left) << c.Stored;
        EXPECT_EQ(window.T, c.Top) << c.Stored;
        EXPECT_EQ(window.W, c.Width) << c.Stored;
        EXPECT_EQ(window.H, c.Height) << c.Stored;
        EXPECT_FALSE(window.Maximized) << c.Stored;
    }
}

// A Maximised value of 1 or -1 maximises the window, while 0, yes or empty do not. The move comes
// first because FakeWindow refuses to move once maximised, and the caller's key and default
// survive the load.
TEST_F(cInifileTest, LoadFormPositionMaximisesAndKeepsKeyAndDefault) {
    const struct {
        const char* Flag;
        bool Maximized;
    } cases[] = {{"1", true}, {"-1", true}, {"0", false}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        WriteBytes(File("ZVR.ini"), std::string("[frmMain]\r\nMaximised=") + c.Flag + "\r\nLeft=300\r\n");
        cInifile ini = Ini(File("ZVR.ini"), "frmMain");
        ini.SetKey("Other");
        ini.SetDefault("dflt");
        FakeWindow window;
        ini.LoadFormPosition(window, 0, 0);
        EXPECT_EQ(window.Maximized, c.Maximized) << c.Flag;
        EXPECT_EQ(window.L, 300) << c.Flag;  // moved first, then maximised
        EXPECT_EQ(ini.Key(), "Other");
        EXPECT_EQ(ini.Default(), "dflt");
    }
}

// The minimised window refuses the move, so LoadFormPosition sets LastReturnCode to 0 and does not
// go on to maximise. It still restores key K and the empty default. The earlier SetValue set the
// code to 1, which proves the 0 comes from the load.
TEST_F(cInifileTest, LoadFormPositionOnAWindowThatCannotMoveFails) {
    WriteBytes(File("ZVR.ini"), "[frmMain]\r\nLeft=300\r\nMaximised=1\r\n");
    cInifile ini = Ini(File("ZVR.ini"), "frmMain");
    ini.SetKey("K");
    ini.SetValue("v");
    ASSERT_EQ(ini.LastReturnCode(), 1);
    FakeWindow window;
    window.Minimized = true;
    ini.LoadFormPosition(window, 0, 0);
    EXPECT_EQ(ini.LastReturnCode(), 0);
    EXPECT_EQ(window.Moves, 0);
    EXPECT_FALSE(window.Maximized);
    EXPECT_EQ(ini.Key(), "K");
    EXPECT_EQ(ini.Default(), "");
}
