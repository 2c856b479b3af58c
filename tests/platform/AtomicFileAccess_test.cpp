// Who may open a saved file, and its temporary file while it is written:
// never anyone the old file shut out.
#include "platform/AtomicFile.h"

#include "support/AccessLists.h"
#include "support/Intruder.h"
#include "support/MemoryFolder.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace AccessLists;
using namespace OtherUser;

namespace {

bool Save(const fs::path& target, const std::string& bytes) {
    AtomicFile file(target);
    file.Write(bytes);
    return file.Commit();
}

// Saves with named temporary files, pausing between saves so that one who
// watches has done with each before the next.
std::string SaveOverAndOver(const fs::path& target, int saves) {
    TemporaryFile::UseNamedFilesOnly(true);
    for (int save = 0; save < saves; ++save) {
        if (!Save(target, "secret " + std::to_string(save))) return "save " + std::to_string(save) + " failed";
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return "saved";
}

// Makes File an old file of the owner's with Group, Mode and List (none
// where empty); false where the file system keeps no lists.
bool MakeOld(const fs::path& File, gid_t Group, mode_t Mode, const std::string& List) {
    std::ofstream(File) << "old";
    return ::chown(File.c_str(), Owner, Group) == 0 && ::chmod(File.c_str(), Mode) == 0 &&
           (List.empty() || SetAttribute(File, Access, List));
}

class AtomicFileAccess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CanSwitch()) GTEST_SKIP() << "only the superuser can save as other users";
    }
    void TearDown() override { TemporaryFile::UseNamedFilesOnly(false); }

    // A folder in memory, with a way to it for every user, that User owns
    // and the shared group may search.
    fs::path Folder(const std::string& Name, uid_t User) const {
        const fs::path folder = m_Memory.Path / Name;
        fs::create_directories(folder);
        OpenTheWay(folder);
        ::chown(folder.c_str(), User, SharedGroup);
        ::chmod(folder.c_str(), 0750);
        return folder;
    }

    const MemoryFolder m_Memory{fs::temp_directory_path() / "zvr_access", "zvr_access"};
};

}  // namespace

// The owner saves a file over and over with named temporary files while a
// member of its group, whom the file's list shuts out, watches the folder
// and tries to open each temporary file the moment it appears.
TEST_F(AtomicFileAccess, ATemporaryFileIsNeverOpenToOneTheOldFileShutOut) {
    struct Case {
        const char* Name;
        std::string FolderDefault;  // empty for none
        std::string TargetList;     // empty for none
        mode_t Mode;
    };
    const Case cases[] = {
        {"the file's list shuts out its group", "",
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Listed}, {Tag::Group, 0}, {Tag::Mask, 6}, {Tag::Others, 0}}), 0660},
        {"the folder's default list names him, the file has no list",
         Acl({{Tag::Owner, 7}, {Tag::User, 6, Excluded}, {Tag::Group, 5}, {Tag::Mask, 7}, {Tag::Others, 0}}), "", 0600},
    };
    constexpr int Saves = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = Folder("team", Owner);
        const fs::path target = folder / "secret.zvr";
        if (!MakeOld(target, SharedGroup, c.Mode, c.TargetList) ||
            (!c.FolderDefault.empty() && !SetAttribute(folder, Default, c.FolderDefault)))
            GTEST_SKIP() << "this file system keeps no access control lists";
        ASSERT_EQ(MayOpen(Excluded, Excluded, {SharedGroup}, target), "--");

        Intruder intruder(Excluded, Excluded, {SharedGroup}, folder);
        EXPECT_EQ(OtherUser::Run(Owner, Owner, {SharedGroup}, [&] { return SaveOverAndOver(target, Saves); }), "saved");
        EXPECT_EQ(intruder.Stop(), "opened 0 of " + std::to_string(Saves));
        EXPECT_EQ(MayOpen(Excluded, Excluded, {SharedGroup}, target), "--");
        fs::remove_all(folder);
    }
}

// A member of the file's list (1003) but not of its group (1005) saves it:
// the new file gets his group (1002), whose members had no more than
// everyone else and must not get more now. The list's group entry is cut to
// what others have, and to what each named group has (a member of one had
// that and not what others have); the mask is what the entries it limits
// still need, never more than it was. The file becomes his (only the
// superuser may give a file away): his entry gives him what he had, and
// the former owner (1001) has one by name.
TEST_F(AtomicFileAccess, AGroupThatCannotBeKeptGetsNoMoreThanOthersInTheListToo) {
    constexpr gid_t OldGroup = 1005;
    constexpr gid_t NamedGroup = 1007;
    struct Case {
        const char* Name;
        mode_t Mode;  // without a list
        std::string Before;
        std::string After;  // "(none)" for no list
        mode_t ModeAfter;
        std::string ForTheGroup;  // what a member of 1002 and 1007 may open it for
    };
    const Case cases[] = {
        {"others have nothing", 0660,
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Member}, {Tag::Group, 6}, {Tag::Mask, 6}, {Tag::Others, 0}}),
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Owner}, {Tag::Group, 0}, {Tag::Mask, 6}, {Tag::Others, 0}}), 0660,
         "--"},
        {"others may read", 0664,
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Member}, {Tag::Group, 6}, {Tag::Mask, 6}, {Tag::Others, 4}}),
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Owner}, {Tag::Group, 4}, {Tag::Mask, 6}, {Tag::Others, 4}}), 0664,
         "r-"},
        {"the mask is what is left, the former owner's entry with it", 0770,
         Acl({{Tag::Owner, 7}, {Tag::User, 6, Member}, {Tag::Group, 7}, {Tag::Mask, 7}, {Tag::Others, 0}}),
         Acl({{Tag::Owner, 6}, {Tag::User, 7, Owner}, {Tag::Group, 0}, {Tag::Mask, 7}, {Tag::Others, 0}}), 0670,
         "--"},
        {"the mask never widens", 0660,
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Member}, {Tag::User, 7, Listed}, {Tag::Group, 6}, {Tag::Mask, 6},
              {Tag::Others, 0}}),
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Owner}, {Tag::User, 6, Listed}, {Tag::Group, 0}, {Tag::Mask, 6},
              {Tag::Others, 0}}),
         0660, "--"},
        {"a named group has less than others", 0664,
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Member}, {Tag::Group, 6}, {Tag::NamedGroup, 0, NamedGroup},
              {Tag::Mask, 6}, {Tag::Others, 4}}),
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Owner}, {Tag::Group, 0}, {Tag::NamedGroup, 0, NamedGroup},
              {Tag::Mask, 6}, {Tag::Others, 4}}),
         0664, "--"},
        // Without a list the mode alone: its group bits are cut the same
        // way. The former owner, who may or may not be in the new group,
        // needs an entry of his own.
        {"no list, the group has less than others", 0646, "",
         Acl({{Tag::Owner, 6}, {Tag::User, 6, Owner}, {Tag::Group, 4}, {Tag::Mask, 6}, {Tag::Others, 6}}), 0666,
         "r-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = Folder("theirs", Member);
        const fs::path target = folder / "shared.zvr";
        if (!MakeOld(target, OldGroup, c.Mode, c.Before))
            GTEST_SKIP() << "this file system keeps no access control lists";

        EXPECT_EQ(OtherUser::Run(Member, SharedGroup, {SharedGroup},
                                 [&] { return Save(target, "new") ? "saved" : "refused"; }),
                  "saved");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, SharedGroup);
        EXPECT_EQ(Attribute(target, Access), c.After);
        EXPECT_EQ(st.st_mode & 07777, c.ModeAfter);
        EXPECT_EQ(MayOpen(Excluded, Excluded, {SharedGroup, NamedGroup}, target), c.ForTheGroup);
        fs::remove_all(folder);
    }
}
