// Who may open the listing idforge writes, and its temporary file while it
// is written; what a run that is killed leaves.

#include "IdforgeFolder.h"

#include "support/AccessLists.h"
#include "support/Intruder.h"
#include "support/Leftovers.h"
#include "support/MemoryFolder.h"
#include "support/OtherUser.h"
#include "support/SharedFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace AccessLists;
using namespace OtherUser;

namespace {

// Shell words after which the program finds no unnamed temporary files, as
// on a file system that has none, and makes named ones.
std::string NamedFilesOnly()
{
    return std::string("export LD_PRELOAD=") + Quoted(NO_UNNAMED_FILES_PATH) + "; ";
}

mode_t Mode(const fs::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Runs the program in Folder as the user, after the shell words Setup:
// "status N: " and what it printed.
std::string RunAs(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const fs::path& Folder,
                  const std::string& Setup = "")
{
    return OtherUser::Run(Uid, Gid, Groups, [&] {
        const std::string command = Setup + "cd " + Quoted(Folder) + " && exec " + Quoted(IDFORGE_PATH);
        std::FILE* program = ::popen(command.c_str(), "r");
        if (!program)
            return std::string("cannot run it");
        std::string output;
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, program)) > 0;)
            output.append(buffer, n);
        const int status = ::pclose(program);
        return "status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + output;
    });
}

class IdforgeAccess : public IdforgeFolder {
};

} // namespace

// The owner runs the program over and over, with named temporary files,
// while a member of the listing's group whom its list shuts out watches the
// folder and tries to open each temporary file the moment it appears.
TEST_F(IdforgeAccess, ATemporaryListingIsNeverOpenToOneTheOldListingShutOut)
{
    if (!CanSwitch())
        GTEST_SKIP() << "only the superuser can run it as other users";
    const MemoryFolder memory(m_Root, "idforge_access");
    const fs::path folder = memory.Path / "team";
    fs::create_directory(folder);
    OpenTheWay(folder);
    ASSERT_EQ(::chown(folder.c_str(), Owner, SharedGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    const fs::path listing = folder / kListingName;
    std::ofstream(listing) << "old";
    ASSERT_EQ(::chown(listing.c_str(), Owner, SharedGroup), 0);
    ASSERT_EQ(::chmod(listing.c_str(), 0660), 0);
    const std::string list =
        Acl({{Tag::Owner, 6}, {Tag::User, 6, Listed}, {Tag::Group, 0}, {Tag::Mask, 6}, {Tag::Others, 0}});
    if (!SetAttribute(listing, Access, list))
        GTEST_SKIP() << "this file system keeps no access control lists";
    ASSERT_EQ(MayOpen(Excluded, Excluded, {SharedGroup}, listing), "--");

    constexpr int Runs = 150;
    const std::string runs = NamedFilesOnly() + "cd " + Quoted(folder) + " && i=0; while [ $i -lt " +
                             std::to_string(Runs) + " ]; do " + Quoted(IDFORGE_PATH) +
                             " || exit 1; i=$((i + 1)); done";
    Intruder intruder(Excluded, Excluded, {SharedGroup}, folder);
    EXPECT_EQ(OtherUser::Run(Owner, Owner, {SharedGroup},
                             [&] { return std::system(runs.c_str()) == 0 ? "ran" : "failed"; }),
              "ran");
    EXPECT_EQ(intruder.Stop(), "opened 0 of " + std::to_string(Runs));
    EXPECT_EQ(Attribute(listing, Access), list);
    EXPECT_EQ(MayOpen(Excluded, Excluded, {SharedGroup}, listing), "--");
}

// In a folder whose default list names user 1005, a listing that is
// replaced keeps its own permissions and gains no entry of that list; a new
// one gets what the system gives any new file there.
TEST_F(IdforgeAccess, FolderDefaultListGoesToANewListingOnly)
{
    if (!CanSwitch())
        GTEST_SKIP() << "only the superuser can look as other users";
    OpenTheWay(m_WorkDir);
    const std::string folderDefault =
        Acl({{Tag::Owner, 7}, {Tag::User, 6, Listed}, {Tag::Group, 5}, {Tag::Mask, 7}, {Tag::Others, 5}});
    const std::string ownList =
        Acl({{Tag::Owner, 6}, {Tag::User, 4, 1007}, {Tag::Group, 6}, {Tag::Mask, 6}, {Tag::Others, 0}});
    struct Case {
        const char* Name;
        bool Exists;
        std::string List;  // the old listing's, empty for none
        std::string ForListed;  // what user 1005 may open the new listing for
    };
    const Case cases[] = {
        {"a listing without a list", true, "", "--"},
        {"a listing with a list of its own", true, ownList, "--"},
        {"no listing yet", false, "", "rw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(m_WorkDir);
        fs::create_directory(m_WorkDir);
        if (c.Exists) {
            std::ofstream(Listing()) << "old";
            ASSERT_EQ(::chmod(Listing().c_str(), 0660), 0);
            if (!c.List.empty()) {
                ASSERT_TRUE(SetAttribute(Listing(), Access, c.List));
            }
        }
        if (!SetAttribute(m_WorkDir, Default, folderDefault))
            GTEST_SKIP() << "this file system keeps no access control lists";
        // A file the system makes there, as a program opening it anew would.
        const fs::path reference = m_Root / "reference";
        fs::create_directory(reference);
        ASSERT_TRUE(SetAttribute(reference, Default, folderDefault));
        ::close(::open((reference / "made").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666));

        const RunResult result = Run();
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Output, "");
        EXPECT_EQ(SplitLines(ReadFile(Listing())).size(), 147u);
        EXPECT_EQ(Attribute(Listing(), Access),
                  c.Exists ? (c.List.empty() ? "(none)" : c.List) : Attribute(reference / "made", Access));
        EXPECT_EQ(Mode(Listing()), c.Exists ? 0660 : Mode(reference / "made"));
        EXPECT_EQ(MayOpen(Listed, Listed, {}, Listing()), c.ForListed);
        fs::remove_all(reference);
    }
}

// Killed as it writes (its file may grow no further than one block and it
// does not catch the signal), it leaves the old listing; a temporary file
// it left is gone after the next run.
TEST_F(IdforgeAccess, WhatARunKilledWhileWritingLeftIsRemovedByTheNext)
{
    const std::string previous = "previous listing\n";
    struct Case {
        const char* Name;
        std::string Setup;
    };
    const Case cases[] = {
        {"unnamed temporary files", ""},
        {"named temporary files", NamedFilesOnly()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(m_WorkDir);
        fs::create_directory(m_WorkDir);
        std::ofstream(Listing(), std::ios::binary) << previous;

        for (int killed = 0; killed < 3; ++killed) {
            EXPECT_NE(Run(false, c.Setup + "ulimit -f 1; ").Status, 0);
            EXPECT_EQ(ReadFile(Listing()), previous);
        }
        const RunResult next = Run(false, c.Setup);
        EXPECT_EQ(next.Status, 0);
        EXPECT_EQ(next.Output, "");
        EXPECT_EQ(SplitLines(ReadFile(Listing())).size(), 147u);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{kListingName});
    }
}

// Another user who may write the listing runs the program: its owner and
// everyone else keep what they could do with it, and he gains nothing.
TEST_F(IdforgeAccess, EveryoneKeepsWhatHeMayDoWithTheListingAndTheUserWhoRunsItGainsNothing)
{
    if (!CanSwitch())
        GTEST_SKIP() << "only the superuser can run it as other users";
    const MemoryFolder memory(m_Root, "idforge_owner");
    for (const std::string& setup : {std::string(), NamedFilesOnly()}) {
        SCOPED_TRACE(setup.empty() ? "unnamed temporary files" : "named temporary files");
        for (const SharedFiles::Case& c : SharedFiles::Cases()) {
            SCOPED_TRACE(c.Name);
            const fs::path folder = memory.Path / "team";
            const fs::path listing = folder / kListingName;
            if (!SharedFiles::Make(c, folder, listing))
                GTEST_SKIP() << "this file system keeps no access control lists";
            ASSERT_EQ(SharedFiles::Observed(c, listing), SharedFiles::Expected(c, false));

            EXPECT_EQ(RunAs(c.Saver.Uid, c.Saver.Gid, c.Saver.Groups, folder, setup), "status 0: ");
            EXPECT_EQ(SplitLines(ReadFile(listing)).size(), 147u);
            EXPECT_EQ(SharedFiles::Observed(c, listing), SharedFiles::Expected(c, true));
            fs::remove_all(folder);
        }
    }
}

// On a file system without access control lists the listing of another
// user, whose access the mode alone cannot carry over, is left as it is.
TEST_F(IdforgeAccess, WithoutListsAListingTheModeCannotCarryOverIsLeftAsItIs)
{
    if (!CanSwitch())
        GTEST_SKIP() << "only the superuser can run it as other users";
    if (::mount("idforge", m_WorkDir.c_str(), "ramfs", 0, "mode=0775") != 0)
        GTEST_SKIP() << "no file system can be mounted";
    OpenTheWay(m_WorkDir);
    ASSERT_EQ(::chown(m_WorkDir.c_str(), 0, SharedGroup), 0);
    std::ofstream(Listing()) << "old";
    ASSERT_EQ(::chown(Listing().c_str(), Owner, SharedGroup), 0);
    ASSERT_EQ(::chmod(Listing().c_str(), 0620), 0);
    for (const std::string& setup : {std::string(), NamedFilesOnly()}) {
        SCOPED_TRACE(setup.empty() ? "unnamed temporary files" : "named temporary files");
        EXPECT_EQ(RunAs(Member, Member, {SharedGroup}, m_WorkDir, setup),
                  std::string("status 1: ") + kFailureMessage);
        EXPECT_TRUE(ReadFile(Listing()) == "old");
        EXPECT_EQ(MayOpen(Owner, Owner, {}, Listing()), "rw");
        EXPECT_EQ(Mode(Listing()), 0620u);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{kListingName});
    }
}

// A run clears what interrupted runs of its own user left, and nothing of
// anyone else's, even where the folder would let it.
TEST_F(IdforgeAccess, ARunRemovesOnlyItsOwnUsersRegularFilesWithNoOtherName)
{
    if (!CanSwitch())
        GTEST_SKIP() << "only the superuser can run it as other users";
    constexpr uid_t Nobody = 65534;
    OpenTheWay(m_WorkDir);
    for (const std::string& setup : {std::string(), NamedFilesOnly()}) {
        SCOPED_TRACE(setup.empty() ? "unnamed temporary files" : "named temporary files");
        fs::remove_all(m_WorkDir);
        fs::create_directory(m_WorkDir);
        ASSERT_EQ(::chmod(m_WorkDir.c_str(), 0777), 0);
        const std::vector<std::string> kept = Leftovers::Make(m_WorkDir, kListingName, Nobody);

        EXPECT_EQ(RunAs(Nobody, Nobody, {}, m_WorkDir, setup), "status 0: ");
        EXPECT_EQ(FolderNames(), kept);
    }
}
