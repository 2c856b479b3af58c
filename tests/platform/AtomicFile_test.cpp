#include "platform/AtomicFile.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

bool Save(const fs::path& target, const std::string& bytes) {
    AtomicFile file(target);
    file.Write(bytes);
    return file.Commit();
}

mode_t Mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// A folder of its own per test; the parameter makes every save use named
// temporary files, as on a file system without unnamed ones.
class AtomicFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        TemporaryFile::UseNamedFilesOnly(GetParam());
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("zvr_atomic_") + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_Dir = fs::temp_directory_path() / name;
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        TemporaryFile::UseNamedFilesOnly(false);
        fs::remove_all(m_Dir);
    }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_Dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_Dir;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

}  // namespace

TEST_P(AtomicFileTest, ReplacesTargetOnlyOnCommit) {
    const fs::path target = m_Dir / "out.txt";
    WriteAll(target, "old");
    {
        AtomicFile f(target);
        f.WriteLine("new");
        // not committed: the old file stays, no temporary is left behind
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
    {
        AtomicFile f(target);
        f.WriteLine("new");
        f.Write(std::string(3 << 20, 'x'));  // more than the buffer holds
        EXPECT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadAll(target), "new\r\n" + std::string(3 << 20, 'x'));
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_P(AtomicFileTest, ReportsFolderThatCannotBeWritten) {
    AtomicFile f(m_Dir / "missing" / "out.txt");
    EXPECT_FALSE(f.IsOpen());
    f.Write("x");
    EXPECT_FALSE(f.Commit());
    EXPECT_FALSE(f.Error().empty());
    EXPECT_EQ(f.Reason(), "No such file or directory");
}

TEST_P(AtomicFileTest, SavesEveryNameTheFolderTakes) {
    for (const std::size_t length : {246u, 250u, 255u}) {
        const fs::path target = m_Dir / std::string(length, 'n');
        WriteAll(target, "old");
        EXPECT_TRUE(Save(target, "new")) << length;
        EXPECT_EQ(ReadAll(target), "new") << length;
        fs::remove(target);
    }
    EXPECT_TRUE(Names().empty());
}

TEST_P(AtomicFileTest, WritesThroughSymbolicLinksToTheirFile) {
    fs::create_directories(m_Dir / "real");
    fs::create_directories(m_Dir / "links");
    struct Case {
        const char* Link;
        const char* Points;  // as written in the link
        const char* File;    // the file it names in the end
    };
    const Case cases[] = {
        {"links/absolute", nullptr, "real/a.zvr"},
        {"links/relative", "../real/b.zvr", "real/b.zvr"},
        {"links/chain", "relative", "real/b.zvr"},
        {"links/dangling", "../real/new.zvr", "real/new.zvr"},
    };
    WriteAll(m_Dir / "real/a.zvr", "old a");
    WriteAll(m_Dir / "real/b.zvr", "old b");
    for (const Case& c : cases) {
        const fs::path link = m_Dir / c.Link;
        const fs::path points = c.Points ? fs::path(c.Points) : m_Dir / c.File;
        fs::create_symlink(points, link);
        ASSERT_TRUE(Save(link, std::string("through ") + c.Link)) << c.Link;
        EXPECT_TRUE(fs::is_symlink(link)) << c.Link;
        EXPECT_EQ(fs::read_symlink(link), points) << c.Link;
        EXPECT_EQ(ReadAll(m_Dir / c.File), std::string("through ") + c.Link) << c.Link;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"links", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir / "real"), fs::directory_iterator()), 3);
}

TEST_P(AtomicFileTest, RefusesALoopOfLinks) {
    fs::create_symlink("b", m_Dir / "a");
    fs::create_symlink("a", m_Dir / "b");
    AtomicFile f(m_Dir / "a");
    f.Write("x");
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(f.Reason(), std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(m_Dir / "a"));
    EXPECT_TRUE(fs::is_symlink(m_Dir / "b"));
}

TEST_P(AtomicFileTest, KeepsThePermissionsOfTheOldFile) {
    for (const mode_t mode : {0600, 0640, 0755, 0444}) {
        const fs::path target = m_Dir / (std::to_string(mode) + ".txt");
        WriteAll(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        EXPECT_TRUE(Save(target, "new"));
        EXPECT_EQ(Mode(target), mode);
    }
    // A new file gets what the umask allows, as any new file does.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_TRUE(Save(m_Dir / "fresh", "new"));
    EXPECT_EQ(Mode(m_Dir / "fresh"), 0666 & ~mask);
}

TEST_P(AtomicFileTest, KeepsTheOwnerWhereTheSystemAllows) {
    const fs::path target = m_Dir / "owned";
    WriteAll(target, "old");
    if (::chown(target.c_str(), 4242, 4343) != 0) GTEST_SKIP() << "only the superuser may give a file away";
    EXPECT_TRUE(Save(target, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
}

TEST_P(AtomicFileTest, HardLinkedFileIsRewrittenUnderAllItsNames) {
    const fs::path a = m_Dir / "a.zvr";
    const fs::path b = m_Dir / "b.zvr";
    WriteAll(a, std::string(1000, 'o'));
    fs::create_hard_link(a, b);
    struct stat before {};
    ::stat(a.c_str(), &before);
    for (const std::string& content : {std::string("shorter"), std::string(5000, 'L'), std::string("s")}) {
        ASSERT_TRUE(Save(a, content));
        EXPECT_EQ(ReadAll(a), content);
        EXPECT_EQ(ReadAll(b), content);
    }
    struct stat after {};
    ::stat(b.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.zvr", "b.zvr"}));
}

TEST_P(AtomicFileTest, FailedWriteLeavesTheFileAndNoTemporary) {
    const fs::path plain = m_Dir / "plain.txt";
    const fs::path linked = m_Dir / "linked.txt";
    WriteAll(plain, "old plain");
    WriteAll(linked, "old linked");
    fs::create_hard_link(linked, m_Dir / "other.txt");
    {
        FileSizeLimit limit(4096);  // as a disk that fills up
        for (const fs::path& target : {plain, linked}) {
            AtomicFile f(target);
            f.Write(std::string(3 << 20, 'x'));
            EXPECT_FALSE(f.Commit()) << target;
            EXPECT_EQ(f.Reason(), std::strerror(EFBIG)) << target;
        }
    }
    EXPECT_EQ(ReadAll(plain), "old plain");
    EXPECT_EQ(ReadAll(linked), "old linked");
    EXPECT_EQ(ReadAll(m_Dir / "other.txt"), "old linked");
    EXPECT_EQ(Names(), (std::vector<std::string>{"linked.txt", "other.txt", "plain.txt"}));
}

// A save of a large file in a child process that is killed while it writes
// (or at the latest just before it would put the file in place).
static void KillMidSave(const fs::path& target) {
    int ready[2];
    int never[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(never), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(target);
        const std::string chunk(1 << 20, 'x');
        for (int mb = 0; mb < 32; ++mb) {
            file.Write(chunk);
            if (mb == 4) {
                const char started = 1;
                if (::write(ready[1], &started, 1) != 1) ::_exit(1);
            }
        }
        char go = 0;
        if (::read(never[0], &go, 1) == 1) file.Commit();
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(never[0]);
    char started = 0;
    EXPECT_EQ(::read(ready[0], &started, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(never[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_P(AtomicFileTest, InterruptedSavesLeaveNoTemporaryFile) {
    const fs::path target = m_Dir / "large.zvr";
    WriteAll(target, "old");
    for (int save = 0; save < 30; ++save) {
        KillMidSave(target);
        ASSERT_EQ(ReadAll(target), "old") << save;
        // A named temporary file stays until the next save in the folder.
        EXPECT_LE(Names().size(), GetParam() ? 2u : 1u) << save;
    }
    EXPECT_TRUE(Save(target, "new"));
    EXPECT_EQ(Names(), std::vector<std::string>{"large.zvr"});
}

TEST_P(AtomicFileTest, RemovesWhatInterruptedSavesLeftAndNothingElse) {
    const fs::path target = m_Dir / "work.zvr";
    WriteAll(target, "old");
    // The id of a process that has ended.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string left = ".~zvr0123456789abcdef.tmp";  // its writer died
    const std::string busy = ".~zvrfedcba9876543210.tmp";  // its writer still writes
    const std::vector<std::string> kept = {
        "other.zvr.~tmp" + std::to_string(gone),       // another file's: left to its own save
        "work.zvr.~tmp" + std::to_string(::getpid()),  // a save still under way
        "work.zvr.~tmpx",
        ".~zvr0123.tmp",
        ".~zvr0123456789ABCDEF.tmp",
    };
    for (const std::string& name : kept) WriteAll(m_Dir / name, "keep");
    WriteAll(m_Dir / left, "left");
    WriteAll(m_Dir / busy, "busy");
    WriteAll(m_Dir / ("work.zvr.~tmp" + std::to_string(gone)), "left by an older version");
    const int held = ::open((m_Dir / busy).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_TRUE(Save(target, "new"));
    ::close(held);
    std::vector<std::string> expected = kept;
    expected.push_back(busy);
    expected.push_back("work.zvr");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}
