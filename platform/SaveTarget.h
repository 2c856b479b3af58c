#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// The file a save really writes: symbolic links followed to the file they
// name (which need not exist yet), with what the save has to keep of it.
struct SaveTarget {
    std::filesystem::path Folder;  // "." for a bare name
    std::string Name;              // the last component, in Folder
    bool Exists = false;
    bool IsRegular = false;
    mode_t Mode = 0;  // permission bits, when it exists
    uid_t Owner = 0;
    gid_t Group = 0;
    nlink_t Links = 0;

    // Follows the links of Path; false (with the system's reason) for a
    // chain of links too long to be anything but a loop.
    static bool Resolve(const std::filesystem::path& Path, SaveTarget& Target, std::string& Reason);

    std::filesystem::path FullPath() const { return Folder / Name; }
};
