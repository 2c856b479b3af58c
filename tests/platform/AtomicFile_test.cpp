#include "platform/AtomicFile.h"
#include "platform/SaveTarget.h"

#include "support/AccessLists.h"
#include "support/FileSizeLimit.h"
#include "support/FolderContents.h"
#include "support/MemoryFolder.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace AccessLists;
using FolderContents::ReadAll;

namespace {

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
    std::vector<std::string> Names() const { return FolderContents::Names(m_Dir); }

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
    // A link on the way to the folder, and ".." after it, as the system takes them.
    fs::create_symlink("../real", m_Dir / "links/folder");
    ASSERT_TRUE(Save(m_Dir / "links/folder/c.zvr", "c"));
    ASSERT_TRUE(Save(m_Dir / "links/folder/../real/d.zvr", "d"));
    EXPECT_EQ(ReadAll(m_Dir / "real/c.zvr"), "c");
    EXPECT_EQ(ReadAll(m_Dir / "real/d.zvr"), "d");
    EXPECT_EQ(Names(), (std::vector<std::string>{"links", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir / "real"), fs::directory_iterator()), 5);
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

// Whether a save may go there is settled before anything is written: what
// is not a regular file, or not the user's to write, stays as it was.
TEST_P(AtomicFileTest, RefusesTargetsItMustNotReplace) {
    struct Case {
        const char* Name;
        bool (*Make)(const fs::path&);  // false where this system cannot make it
        std::string Reason;
    };
    const Case cases[] = {
        {"read-only", [](const fs::path& p) { WriteAll(p, "old"); return ::chmod(p.c_str(), 0444) == 0; },
         std::strerror(EACCES)},
        {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, "Not a regular file"},
        // Only the superuser may make a device: elsewhere the row is left out.
        {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; },
         "Not a regular file"},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, std::strerror(EISDIR)},
        {"link to a fifo",
         [](const fs::path& p) {
             const fs::path fifo = p.parent_path() / "linked fifo";
             return ::mkfifo(fifo.c_str(), 0666) == 0 && ::symlink(fifo.c_str(), p.c_str()) == 0;
         },
         "Not a regular file"},
    };
    for (const Case& c : cases) {
        const fs::path target = m_Dir / c.Name;
        if (!c.Make(target)) continue;
        const std::vector<std::string> names = Names();
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0) << c.Name;
        AtomicFile f(target);
        EXPECT_FALSE(f.IsOpen()) << c.Name;
        f.Write("new");
        EXPECT_FALSE(f.Commit()) << c.Name;
        EXPECT_EQ(f.Reason(), c.Reason) << c.Name;
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0) << c.Name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.Name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.Name;
        EXPECT_EQ(Names(), names) << c.Name;
    }
    EXPECT_EQ(ReadAll(m_Dir / "read-only"), "old");
}

TEST(SaveTarget, FollowsALinkInAStickyFolderEveryoneMayWriteOnlyForItsOwnerOrTheFolders) {
    constexpr mode_t Shared = S_ISVTX | 0777;  // such as /tmp
    struct Case {
        uid_t Link, Folder;
        mode_t Mode;
        uid_t User;
        bool Follows;
    };
    const Case cases[] = {
        {1000, 0, Shared, 1000, true},          // the user's own link
        {0, 0, Shared, 1000, true},             // the folder owner's
        {2000, 0, Shared, 1000, false},         // planted by someone else
        {2000, 0, Shared, 0, false},            // not even for the superuser
        {2000, 0, 0777, 1000, true},            // a folder that is not sticky
        {2000, 0, S_ISVTX | 0775, 1000, true},  // sticky, but not everyone may write it
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveTarget::MayFollow(c.Link, c.Folder, c.Mode, c.User), c.Follows)
            << c.Link << " " << c.Folder << " " << std::oct << c.Mode << " " << std::dec << c.User;
}

TEST_P(AtomicFileTest, RefusesALinkPlantedByAnotherUserInASharedFolder) {
    const fs::path shared = m_Dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), S_ISVTX | 0777), 0);
    const fs::path mine = m_Dir / "mine.zvr";
    WriteAll(mine, "mine");
    const fs::path link = shared / "export.txt";
    fs::create_symlink(mine, link);
    if (::lchown(link.c_str(), 4242, 4242) != 0) GTEST_SKIP() << "only the superuser may give a link away";

    AtomicFile f(link);
    f.Write("redirected");
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(f.Reason(), std::strerror(EACCES));
    EXPECT_EQ(ReadAll(mine), "mine");
    EXPECT_TRUE(fs::is_symlink(link));
    // Nor is a planted link to a folder followed on the way.
    const fs::path folder = shared / "folder";
    fs::create_symlink(m_Dir, folder);
    ASSERT_EQ(::lchown(folder.c_str(), 4242, 4242), 0);
    EXPECT_FALSE(Save(folder / "mine.zvr", "redirected"));
    EXPECT_EQ(ReadAll(mine), "mine");

    // The same link is followed in the link owner's folder, or in one that is not sticky.
    ASSERT_EQ(::chown(shared.c_str(), 4242, 4242), 0);
    EXPECT_TRUE(Save(link, "in its owner's folder"));
    EXPECT_EQ(ReadAll(mine), "in its owner's folder");
    ASSERT_EQ(::chown(shared.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    EXPECT_TRUE(Save(link, "not sticky"));
    EXPECT_EQ(ReadAll(mine), "not sticky");
}

TEST_P(AtomicFileTest, KeepsThePermissionsOfTheOldFile) {
    for (const mode_t mode : {0600, 0640, 0755, 0200}) {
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

// Members of a file's group save it in turn in a folder they share: each
// save keeps the group, so the next member may save it again.
TEST_P(AtomicFileTest, KeepsTheGroupForAnotherMemberOfIt) {
    if (!OtherUser::CanSwitch()) GTEST_SKIP() << "only the superuser can save as other users";
    using namespace OtherUser;
    OpenTheWay(m_Dir);
    const fs::path folder = m_Dir / "team";
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), Owner, SharedGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    const fs::path target = folder / "shared.zvr";
    WriteAll(target, "old");
    ASSERT_EQ(::chown(target.c_str(), Owner, SharedGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);

    for (const uid_t user : {Member, Owner, Member}) {
        const std::string bytes = "saved by " + std::to_string(user);
        EXPECT_EQ(OtherUser::Run(user, user, {SharedGroup}, [&] {
                      AtomicFile file(target);
                      file.Write(bytes);
                      return file.Commit() ? std::string("saved") : file.Error();
                  }),
                  "saved")
            << user;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, user);  // only the superuser may give a file away
        EXPECT_EQ(st.st_gid, SharedGroup) << user;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << user;
        EXPECT_EQ(ReadAll(target), bytes);
    }

    // One who may write it only as everyone may gives his own group no more
    // than everyone has, and himself no read: the file is his now, but he
    // may only write it, as before.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0672), 0);
    EXPECT_EQ(OtherUser::Run(Stranger, Stranger, {}, [&] { return Save(target, "by a stranger") ? "saved" : "refused"; }), "saved");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, Stranger);
    EXPECT_EQ(st.st_mode & 07777, 0262u);
}

TEST_P(AtomicFileTest, KeepsTheAccessControlListAndUserAttributes) {
    const fs::path target = m_Dir / "listed.zvr";
    WriteAll(target, "old");
    // The owner may read and write it, user 1005 and the group may read it.
    const std::string acl = Acl({{1, 6}, {2, 4, 1005}, {4, 4}, {0x10, 4}, {0x20, 0}});
    if (!SetAttribute(target, Access, acl) || !SetAttribute(target, "user.origin", "lab 7") ||
        !SetAttribute(target, "user.empty", ""))
        GTEST_SKIP() << "this file system keeps no access control lists or user attributes";
    const std::string kept = Attribute(target, Access);

    ASSERT_TRUE(Save(target, "new"));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(Attribute(target, Access), kept);
    EXPECT_EQ(Attribute(target, "user.origin"), "lab 7");
    EXPECT_EQ(Attribute(target, "user.empty"), "");
    EXPECT_EQ(Mode(target), 0640u);
}

// A new file gets what the folder's default list gives every new file; a
// file replaced there keeps its own permissions and gains no entry of it.
TEST_P(AtomicFileTest, FolderDefaultListGoesToNewFilesOnly) {
    const fs::path folder = m_Dir / "listed";
    fs::create_directory(folder);
    if (!SetAttribute(folder, Default, Acl({{1, 7}, {2, 7, 1005}, {4, 5}, {0x10, 7}, {0x20, 5}})))
        GTEST_SKIP() << "this file system keeps no access control lists";
    const fs::path reference = folder / "made by the system";
    const int made = ::open(reference.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
    ASSERT_GE(made, 0);
    ::close(made);

    ASSERT_TRUE(Save(folder / "new.zvr", "new"));
    EXPECT_EQ(Attribute(folder / "new.zvr", Access), Attribute(reference, Access));
    EXPECT_EQ(Mode(folder / "new.zvr"), Mode(reference));

    const fs::path plain = folder / "plain.zvr";
    WriteAll(m_Dir / "plain.zvr", "old");
    ASSERT_EQ(::chmod((m_Dir / "plain.zvr").c_str(), 0644), 0);
    fs::rename(m_Dir / "plain.zvr", plain);
    ASSERT_TRUE(Save(plain, "new"));
    EXPECT_EQ(Attribute(plain, Access), "(none)");
    EXPECT_EQ(Mode(plain), 0644u);
}

TEST_P(AtomicFileTest, HardLinkedFileIsReplacedWhileItsOtherNamesKeepTheOldContent) {
    const fs::path a = m_Dir / "a.zvr";
    const fs::path b = m_Dir / "b.zvr";
    WriteAll(a, "old");
    fs::create_hard_link(a, b);
    for (const std::string& content : {std::string("new"), std::string(5000, 'L')}) {
        ASSERT_TRUE(Save(a, content));
        EXPECT_EQ(ReadAll(a), content);
        EXPECT_EQ(ReadAll(b), "old");
    }
    EXPECT_EQ(fs::hard_link_count(a), 1u);
    EXPECT_EQ(fs::hard_link_count(b), 1u);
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

// A file of one byte repeated, and whether a file is one such whole.
static std::string Filled(char c) { return std::string(8 << 20, c); }
static bool IsWhole(const std::string& bytes) {
    return bytes.size() == (8u << 20) && bytes.find_first_not_of(bytes.front()) == std::string::npos;
}

TEST_P(AtomicFileTest, HardLinkedFileKilledAtAnyMomentOfASaveIsOneWholeVersion) {
    const MemoryFolder memory(m_Dir, "zvr_atomic");
    const fs::path& folder = memory.Path;
    const fs::path target = folder / "work.zvr";
    const fs::path other = folder / "other name.zvr";
    WriteAll(target, Filled('a'));
    fs::create_hard_link(target, other);

    // How long one save takes here; the kills are spread over that time.
    const fs::path probe = folder / "probe.zvr";
    WriteAll(probe, Filled('a'));
    fs::create_hard_link(probe, folder / "probe link.zvr");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Save(probe, Filled('b')));
    const auto save = std::chrono::steady_clock::now() - start;
    fs::remove(probe);
    fs::remove(folder / "probe link.zvr");

    constexpr int Kills = 40;
    for (int kill = 0; kill < Kills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const char started = 1;
            if (::write(ready[1], &started, 1) != 1) ::_exit(1);
            ::_exit(Save(target, Filled(static_cast<char>('b' + kill % 2))) ? 0 : 1);
        }
        char started = 0;
        EXPECT_EQ(::read(ready[0], &started, 1), 1);
        std::this_thread::sleep_for(save * (kill + 1) / Kills);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_TRUE(IsWhole(ReadAll(target))) << "kill " << kill;
        ASSERT_EQ(ReadAll(other), Filled('a')) << "kill " << kill;
    }
    EXPECT_TRUE(Save(target, "last"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other name.zvr", "work.zvr"}));
}

TEST_P(AtomicFileTest, TwoSavesOfAHardLinkedFileAtOnceLeaveOneOfThemWhole) {
    const MemoryFolder memory(m_Dir, "zvr_atomic");
    const fs::path& folder = memory.Path;
    const fs::path target = folder / "work.zvr";
    WriteAll(target, Filled('a'));
    fs::create_hard_link(target, folder / "other name.zvr");
    for (int round = 0; round < 10; ++round) {
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = ::fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] == 0) {
                ::close(go[1]);
                char none = 0;
                [[maybe_unused]] const ssize_t start = ::read(go[0], &none, 1);  // both start at its end
                ::_exit(Save(target, Filled(static_cast<char>('x' + w))) ? 0 : 1);
            }
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t writer : writers) {
            int status = -1;
            ::waitpid(writer, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const std::string bytes = ReadAll(target);
        ASSERT_TRUE(IsWhole(bytes) && (bytes.front() == 'x' || bytes.front() == 'y')) << "round " << round;
        EXPECT_EQ(ReadAll(folder / "other name.zvr"), Filled('a'));
    }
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
