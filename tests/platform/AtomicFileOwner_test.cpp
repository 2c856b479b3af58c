// A save by one who may write a file he does not own: the owner and every
// other user keep the access they had, and the saver gains none; where the
// file system cannot carry that over, the save is refused.
#include "platform/AtomicFile.h"

#include "model/FileMessages.h"
#include "support/AccessLists.h"
#include "support/FolderContents.h"
#include "support/Intruder.h"
#include "support/MemoryFolder.h"
#include "support/OtherUser.h"
#include "support/SharedFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace FolderContents;
using namespace OtherUser;

namespace {

// Saves "new" over Target as the user, with named or unnamed temporary
// files: "saved", or why not.
std::string SaveAs(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const fs::path& Target, bool Named) {
    return OtherUser::Run(Uid, Gid, Groups, [&] {
        TemporaryFile::UseNamedFilesOnly(Named);
        AtomicFile file(Target);
        file.Write("new");
        return file.Commit() ? std::string("saved") : file.Error();
    });
}

class AtomicFileOwner : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!CanSwitch()) GTEST_SKIP() << "only the superuser can save as other users";
    }

    const MemoryFolder m_Memory{fs::temp_directory_path() / "zvr_owner", "zvr_owner"};
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileOwner, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

}  // namespace

// Each user may ask of the saved file what he could of the old one, checked
// as that user by the system; the new file is the saver's, as only the
// superuser may give a file away.
TEST_P(AtomicFileOwner, EveryoneKeepsWhatHeMayDoWithTheFileAndTheSaverGainsNothing) {
    for (const SharedFiles::Case& c : SharedFiles::Cases()) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = m_Memory.Path / "team";
        const fs::path target = folder / "shared.zvr";
        if (!SharedFiles::Make(c, folder, target)) GTEST_SKIP() << "this file system keeps no access control lists";
        ASSERT_EQ(SharedFiles::Observed(c, target), SharedFiles::Expected(c, false));

        EXPECT_EQ(SaveAs(c.Saver.Uid, c.Saver.Gid, c.Saver.Groups, target, GetParam()), "saved");
        EXPECT_EQ(ReadAll(target), "new");
        EXPECT_EQ(SharedFiles::Observed(c, target), SharedFiles::Expected(c, true));
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.Saver.Uid);
        EXPECT_EQ(Names(folder), std::vector<std::string>{"shared.zvr"});
        fs::remove_all(folder);
    }
}

// Two users of the list save the file in turn, so that each save gives it
// to the other, while a member of its group, whom the list shuts out,
// watches the folder and tries to open each temporary file the moment it
// appears: the list that names the former owner goes on shut first there
// too.
TEST_P(AtomicFileOwner, ATemporaryFileIsNeverOpenToOneShutOutWhileTheFilePassesBetweenUsers) {
    using namespace AccessLists;
    const fs::path folder = m_Memory.Path / "pair";
    const fs::path target = folder / "shared.zvr";
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, SharedGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
    std::ofstream(target) << "old";
    ASSERT_EQ(::chown(target.c_str(), Owner, SharedGroup), 0);
    if (!SetAttribute(target, AccessLists::Access,
                      Acl({{Tag::Owner, 6}, {Tag::User, 6, Listed}, {Tag::Group, 0}, {Tag::Mask, 6}, {Tag::Others, 0}})))
        GTEST_SKIP() << "this file system keeps no access control lists";
    ASSERT_EQ(MayAsk(Excluded, Excluded, {SharedGroup}, target), "---");

    constexpr int Rounds = 100;
    Intruder intruder(Excluded, Excluded, {SharedGroup}, folder);
    for (int round = 0; round < Rounds; ++round)
        for (const uid_t saver : {Listed, Owner})
            ASSERT_EQ(SaveAs(saver, saver, {SharedGroup}, target, GetParam()), "saved") << round;
    // Children of one process may draw the same temporary names, whose
    // events the system merges while unread: he need not see all of them.
    const std::string watched = intruder.Stop();
    EXPECT_TRUE(watched.starts_with("opened 0 of ") && watched != "opened 0 of 0") << watched;
    EXPECT_EQ(MayAsk(Excluded, Excluded, {SharedGroup}, target), "---");
    EXPECT_EQ(MayAsk(Listed, Listed, {SharedGroup}, target) + " " + MayAsk(Owner, Owner, {SharedGroup}, target),
              "rw- rw-");
}

// A file system without access control lists: where the mode alone gives
// everyone what he had, the save goes on; elsewhere it is refused before
// anything is written, with the box of a file that cannot be opened.
TEST_P(AtomicFileOwner, WithoutListsOnlyWhatTheModeCanCarryIsSaved) {
    const fs::path folder = m_Memory.Path / "plain";
    fs::create_directories(folder);
    if (::mount("zvr", folder.c_str(), "ramfs", 0, "mode=0775") != 0) GTEST_SKIP() << "no file system can be mounted";
    ASSERT_EQ(::chown(folder.c_str(), 0, SharedGroup), 0);
    const passwd* daemon = ::getpwnam("daemon");  // an account of the system, in its own group
    struct Case {
        const char* Name;
        uid_t Owner;
        gid_t OwnerGroup;  // his own group
        gid_t Group;
        mode_t Mode;
        bool Saved;
        std::string ForTheOwner;  // what he and the saver (in Group) may ask of it, before and after
        std::string ForTheSaver;
    };
    std::vector<Case> cases = {
        {"the owner outside the group", Owner, Owner, SharedGroup, 0620, false, "rw-", "-w-"},
        {"the same for everyone", Owner, Owner, SharedGroup, 0666, true, "rw-", "rw-"},
    };
    if (daemon)
        cases.push_back({"the owner in the group", daemon->pw_uid, daemon->pw_gid, daemon->pw_gid, 0660, true, "rw-", "rw-"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path target = folder / "shared.zvr";
        std::ofstream(target) << "old";
        ASSERT_EQ(::chown(target.c_str(), c.Owner, c.Group), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.Mode), 0);
        const auto access = [&] {
            return MayAsk(c.Owner, c.OwnerGroup, {}, target) + " " + MayAsk(Member, Member, {SharedGroup, c.Group}, target);
        };
        const std::string before = access();
        ASSERT_EQ(before, c.ForTheOwner + " " + c.ForTheSaver);

        const std::string result = OtherUser::Run(Member, Member, {SharedGroup, c.Group}, [&] {
            TemporaryFile::UseNamedFilesOnly(GetParam());
            AtomicFile file(target);
            file.Write("new");
            if (file.Commit()) return std::string("saved");
            return file.IsOpen() ? "open: " + file.Error() : FileMessages::SaveError(target.string(), file);
        });
        EXPECT_EQ(result, c.Saved ? "saved"
                                  : "Error Opening File " + target.string() + ", Operation not permitted     ");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(ReadAll(target), c.Saved ? "new" : "old");
        EXPECT_EQ(st.st_uid, c.Saved ? Member : c.Owner);
        EXPECT_EQ(st.st_mode & 07777, c.Mode);
        EXPECT_EQ(access(), before);
        EXPECT_EQ(Names(folder), std::vector<std::string>{"shared.zvr"});
        fs::remove(target);
    }
    ::umount2(folder.c_str(), MNT_DETACH);
}
