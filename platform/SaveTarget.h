#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

// The file a save really writes: symbolic links followed to the file they
// name (which need not exist yet), with what the save has to keep of it.
struct SaveTarget {
    std::filesystem::path Folder;  // absolute, its links followed
    std::string Name;              // the last component, in Folder
    bool Exists = false;
    mode_t Mode = 0;  // permission bits, when it exists
    uid_t Owner = 0;
    gid_t Group = 0;

    // Follows the links of Path, those on the way to its folder too, and
    // checks that a save may replace what they lead to. False, with the
    // reason in the system's words, for
    // - more links than the system follows in one path: a loop;
    // - a link the system would not follow in a shared folder (MayFollow);
    // - an existing file that is not a regular file;
    // - an existing file that the user may not write. A file that nobody may
    //   write stays read-only for the superuser too, as editors keep it.
    static bool Resolve(const std::filesystem::path& Path, SaveTarget& Target, std::string& Reason);

    // Whether User may follow a link owned by LinkOwner in a folder of that
    // owner and mode: the rule that protects sticky folders everyone may
    // write (such as /tmp), where anyone could plant a link to a file of
    // someone else. The link must be User's or the folder owner's there.
    static bool MayFollow(uid_t LinkOwner, uid_t FolderOwner, mode_t FolderMode, uid_t User);

    std::filesystem::path FullPath() const { return Folder / Name; }
};
