/*
 * Picks a file dialog's start folder: an empty path or existing folder is returned unchanged,
 * otherwise its parent.
 */
#include "ui/main/CommandContext.h"

#include <filesystem>

std::string DialogFolder(const std::string& RememberedPath) {
    std::error_code ignored;
    if (RememberedPath.empty() || std::filesystem::is_directory(RememberedPath, ignored))
        return RememberedPath;
    const std::filesystem::path folder = std::filesystem::path(RememberedPath).parent_path();
    return folder.empty() ? RememberedPath : folder.string();
}
