#pragma once

#include "platform/SaveTarget.h"
#include "platform/TemporaryFile.h"

#include <filesystem>
#include <string>
#include <string_view>

// Writes a file so that it is either wholly replaced or left as it was.
//
// The bytes go into a temporary file in the target's folder, which replaces
// the target only when every write succeeded and the bytes are on the disk;
// the folder is then flushed too, so that the new name survives a power
// loss. A save that is interrupted leaves no temporary file behind (see
// TemporaryFile), and any name the folder accepts can be saved.
//
// A symbolic link is followed and the file it names is replaced, except
// where the system itself would not follow it (see SaveTarget); the old
// file's permissions, access control list and user extended attributes and,
// where the system allows, its owner and group carry over (FileAttributes).
// A file of another user's that the user may write becomes his, but
// everyone, its former owner too, keeps the access he had, and the user
// gains none; where the file system cannot carry that over, the save is
// refused before anything is written. A file with more than one hard link
// is replaced like any other: its other names keep the old content. Only a
// regular file that the user may write is replaced; any other target
// refuses the save before anything is written.
//
// Output is buffered; nothing is converted. The buffer is had first: where
// it cannot be, the constructor throws std::bad_alloc before anything is
// opened or created.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();  // discards what was written unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return m_Temp.Fd() >= 0; }
    void Write(std::string_view bytes);
    void WriteLine(std::string_view bytes) { Write(bytes); Write("\r\n"); }

    // Puts the bytes in the target's place; false when any step or any
    // earlier write failed, and Error() then tells why. The target is then
    // as it was, except after a folder that could not be flushed (the new
    // file is in place but may not be safe on the disk yet).
    bool Commit();
    const std::string& Error() const { return m_Error; }
    // The system's reason alone, without what was being done and the file.
    const std::string& Reason() const { return m_Reason; }

private:
    void Open();   // the folder, the temporary file and its attributes
    void Close();  // discards the temporary file, closes the folder
    // Marks the save failed, then tells why: Doing ("cannot write") File.
    void Fail(const char* Doing, const std::filesystem::path& File, int Error);
    bool WriteOut(std::string_view bytes);

    std::filesystem::path m_Path;  // as the caller named it
    SaveTarget m_Target;
    int m_Folder = -1;
    TemporaryFile m_Temp;
    std::string m_Buffer;
    bool m_Failed = false;
    std::string m_Error;
    std::string m_Reason;
};
