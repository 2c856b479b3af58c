#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// Writes a file through a temporary file beside the target and renames it
// over the target only when every write succeeded: a failed save leaves the
// old file as it was. Output is buffered; nothing is converted.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();  // discards the temporary file unless Commit succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return m_File != nullptr; }
    void Write(std::string_view bytes);
    void WriteLine(std::string_view bytes) { Write(bytes); Write("\r\n"); }

    // Flushes, closes and renames; false (and the target untouched) when any
    // step or any earlier write failed. Error() then tells why.
    bool Commit();
    const std::string& Error() const { return m_Error; }
    // The system's reason alone, without what was being done and the file.
    const std::string& Reason() const { return m_Reason; }

private:
    void Fail(const std::string& what);

    std::filesystem::path m_Target;
    std::filesystem::path m_Temp;
    std::FILE* m_File = nullptr;
    bool m_Failed = false;
    bool m_Committed = false;
    std::string m_Error;
    std::string m_Reason;
};
