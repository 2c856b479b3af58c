#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// A file opened to be read, when it is a regular file. Anything else is
// refused at once and never opened: a folder, a FIFO (which would wait for a
// writer), a device (which may never end) or a socket.
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& Path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return m_Fd >= 0; }
    // No file of that name (nor the folder it would be in).
    bool Missing() const { return m_Missing; }
    // Why it is not open, in the system's words.
    const std::string& Reason() const { return m_Reason; }

    int Fd() const { return m_Fd; }
    // Its size when it was opened.
    std::uint64_t Size() const { return m_Size; }
    // The file as a stream that from then on owns it; null when not open.
    std::FILE* TakeStream();

    // Why a file of this type (st_mode) is neither read nor replaced:
    // "Is a directory", "Not a regular file"; empty for a regular file.
    static std::string Refusal(mode_t Mode);
    // Why Path, without opening it, is no file to read: as Refusal, or the
    // system's words when it cannot be looked at; empty for a regular file.
    // Missing tells whether there is no file of that name.
    static std::string RefusalOf(const std::filesystem::path& Path, bool& Missing);

private:
    int m_Fd = -1;
    bool m_Missing = false;
    std::uint64_t m_Size = 0;
    std::string m_Reason;
};
