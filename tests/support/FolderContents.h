#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// What tests read back of the files and folders they made.
namespace FolderContents {

// The bytes of the file; empty where it cannot be read.
inline std::string ReadAll(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The names in the folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& Folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace FolderContents
