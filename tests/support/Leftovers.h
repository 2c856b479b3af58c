#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// What interrupted saves may leave beside a file, in a folder everyone may
// write that is not sticky: temporary files of the superuser's, one of them
// a FIFO and one a second name of another file, and of User's own, in the
// form of today's saves and in the form "<Target>.~tmp<pid>" of older ones.
namespace Leftovers {

// Makes them in Folder beside Target; gives the names of the folder, sorted,
// that a save of Target by User must leave: all but User's own regular
// files that have no other name (and Target, which the save makes).
std::vector<std::string> Make(const std::filesystem::path& Folder, const std::string& Target, uid_t User);

}  // namespace Leftovers
