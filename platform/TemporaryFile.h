#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// The file a save writes before it takes the place of the old one, created
// in the same folder. Where the file system allows, it has no name until it
// is finished (O_TMPFILE), so a save that is killed leaves nothing behind.
// Elsewhere it is named ".~zvr" + 16 hexadecimal digits + ".tmp" (short, so
// that it fits beside a target of any legal name) and locked while its
// writer lives; RemoveLeftovers clears the names of writers that died.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { Discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates it, open for reading and writing, in the folder open as
    // FolderFd (which must stay open while this lives), private to its
    // writer (mode 0600): no one else can open it before its permissions are
    // set. A folder's default access control list gives it entries, but the
    // mode it is made with limits them (its mask) to nothing. False with
    // errno set when the folder refuses.
    bool Create(int FolderFd);
    int Fd() const { return m_Fd; }

    // Gives it the name Target in the folder, replacing the file of that
    // name in one step. False with errno set; the old file then stays.
    bool Replace(const std::string& Target);

    // Closes it; a name it still has is removed.
    void Discard();

    // Removes the temporary files of saves in the folder whose writers are
    // gone: unlocked ones of this form, and "<Target>.~tmp<pid>" of a
    // process that no longer runs (the form older versions left). Only
    // regular files of this user's own with no other name are removed,
    // whoever else the folder lets remove files.
    static void RemoveLeftovers(int FolderFd, const std::string& Target);

    static bool IsTemporaryName(std::string_view Name);

    // Tests use named files only, as on a file system without unnamed ones.
    static void UseNamedFilesOnly(bool NamedOnly);

private:
    bool CreateNamed(int FolderFd);
    bool LinkUnnamed();

    int m_Folder = -1;
    int m_Fd = -1;
    std::string m_Name;  // empty while it has none
};
