#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

// What users may do with files, as the system decides it.
namespace UserAccess {

// The largest permissions (read 4, write 2, execute 1) this process may ask
// of the file at Path at once. Where no one such set holds every other (a
// member of two groups of an access control list that grant a part each
// is granted a request only when one of them holds all of it), the one
// with write, which a save has used, and of those the one with the most.
mode_t AtOnce(const std::filesystem::path& Path);

// Whether the account of User belongs to Group, as its own group or one of
// its others; nullopt where User has no account.
std::optional<bool> InGroup(uid_t User, gid_t Group);

}  // namespace UserAccess
