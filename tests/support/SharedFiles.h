#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// Files that several users share, each as a tester found one: the owner
// (OtherUser::Owner) keeps it in a folder of the shared group, and another
// user, who may write it but does not own it, saves it. What each of them
// may ask of the file (OtherUser::MayAsk) before and after the save.
namespace SharedFiles {

struct Person {
    const char* Who;
    uid_t Uid;
    gid_t Gid;
    std::vector<gid_t> Groups;
    std::string Access;  // before the save, and after it too unless After says otherwise
    std::string After = {};
};

struct Case {
    const char* Name;
    mode_t FolderMode;          // the folder is the superuser's, of OtherUser::SharedGroup
    std::string FolderDefault;  // its default access control list; empty for none
    gid_t Group;                // of the file, which is OtherUser::Owner's
    mode_t Mode;
    std::string List;  // the file's access control list; empty for none
    Person Saver;
    std::vector<Person> Others;  // the owner first
};

const std::vector<Case>& Cases();

// Makes Folder and File in it, with "old" in it, as the case has them;
// false where the file system keeps no access control lists.
bool Make(const Case& Shared, const std::filesystem::path& Folder, const std::filesystem::path& File);

// What the saver and every other person of the case may ask of File, a
// line "who: access" each: as they are (Observed) and as they should be
// before or after the save (Expected).
std::string Observed(const Case& Shared, const std::filesystem::path& File);
std::string Expected(const Case& Shared, bool After);

}  // namespace SharedFiles
