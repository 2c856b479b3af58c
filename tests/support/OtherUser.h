#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Work done as another user, in a child process: only the superuser can
// switch users, so tests that need one skip elsewhere (CanSwitch).
namespace OtherUser {

// User and group ids that no account of a usual system has.
inline constexpr uid_t Owner = 1001;
inline constexpr gid_t SharedGroup = 1002;
inline constexpr uid_t Member = 1003;
inline constexpr uid_t Stranger = 1004;

bool CanSwitch();

// Runs Work in a child process as user Uid with primary group Gid and the
// supplementary Groups, and gives what Work returned. A child that fails on
// its own gives "no user switch", "exit N" or "signal N".
std::string Run(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::function<std::string()>& Work);

// Lets every user pass through the folders from the temporary folder down
// to Folder (they need not be able to list them).
void OpenTheWay(const std::filesystem::path& Folder);

}  // namespace OtherUser
