#include "model/cInifile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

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
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteBytes(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    cInifile Ini(const std::string& path, const std::string& section) const {
        cInifile ini;
        ini.SetPath(path);
        ini.SetSection(section);
        return ini;
    }

    fs::path m_Dir;
};

}  // namespace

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

TEST_F(cInifileTest, KeepsFreeTextAndAppendsNewSectionAfterIt) {
    WriteBytes(File("a.ini"), "[S]\r\nK=1\r\nfree line one\r\nfree line two\r\n");
    cInifile ini = Ini(File("a.ini"), "New");
    ini.SetKey("K");
    ini.SetValue("2");
    EXPECT_EQ(Read(File("a.ini")), "[S]\r\nK=1\r\nfree line one\r\nfree line two\r\n[New]\r\nK=2\r\n");
}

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

    ini.SetKey("k");
    ini.DeleteKey();
    EXPECT_TRUE(ini.Success());
    ini.SetSection("b");
    ini.SetINISection("ignored");
    EXPECT_EQ(Read(File("a.ini")), "[A]\r\n=empty name\r\nL=2\r\n[C]\r\nM=3\r\n");
    ini.SetSection("C");
    ini.DeleteSection();
    EXPECT_EQ(ini.Sections(), std::string("A\0", 2));
}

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
