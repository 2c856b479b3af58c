/*
 * Returns the folder set by SetPath if there is one. Otherwise it returns the executable's folder,
 * read from /proc/self/exe, or the current directory when that link cannot be read.
 */
#include "platform/ProgramFolder.h"

#include <system_error>

namespace {

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

}  // namespace

std::filesystem::path ProgramFolder::Path() {
    if (!Override().empty()) return Override();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

void ProgramFolder::SetPath(const std::filesystem::path& path) { Override() = path; }
