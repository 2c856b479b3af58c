#pragma once

#include <filesystem>

// The program folder: the folder of the running executable. It holds
// "ZVR.ini", "ImportError.log" and the "data", "setup" and "help" subfolders.
class ProgramFolder {
public:
    static std::filesystem::path Path();

    // Overrides the folder (tests point it at a temporary folder).
    static void SetPath(const std::filesystem::path& path);
};
