#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// A folder in memory where there is one, removed with this: kills and races
// then fall on the writing and replacing rather than on waiting for the disk.
// Elsewhere the fallback folder is used as it is.
struct MemoryFolder {
    MemoryFolder(const std::filesystem::path& Fallback, const std::string& Name) : Path(Fallback) {
        std::error_code ec;
        if (!std::filesystem::is_directory("/dev/shm", ec)) return;
        Path = std::filesystem::path("/dev/shm") / (Name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(Path, ec);
        std::filesystem::create_directories(Path);
    }
    ~MemoryFolder() {
        std::error_code ec;
        if (Path.parent_path() == "/dev/shm") std::filesystem::remove_all(Path, ec);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    std::filesystem::path Path;
};
