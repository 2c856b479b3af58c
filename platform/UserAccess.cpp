/*
 * Asks the system, through faccessat and the account and group databases, what this process may do
 * with a file and which groups a user belongs to.
 */
#include "platform/UserAccess.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace UserAccess {

mode_t AtOnce(const std::filesystem::path& Path) {
    mode_t best = 0;
    // Write outranks any count of bits, and the count outranks the value. If only 5 and 2 pass, 2
    // (rank 530) beats 5 (rank 37); 0 results when nothing passes.
    const auto rank = [](mode_t Bits) { return (Bits & W_OK) << 8 | std::popcount(Bits) << 4 | Bits; };
    for (mode_t want = R_OK | W_OK | X_OK; want > 0; --want)
        if (rank(want) > rank(best) && ::faccessat(AT_FDCWD, Path.c_str(), static_cast<int>(want), AT_EACCESS) == 0)
            best = want;
    return best;
}

std::optional<bool> InGroup(uid_t User, gid_t Group) {
    std::vector<char> buffer(16384);
    passwd account {};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(User, &account, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found) return std::nullopt;
    // Its own group is among them.
    std::vector<gid_t> groups(64);
    int count = static_cast<int>(groups.size());
    // While the array is too small, getgrouplist fails and reports the size it needs in count; the
    // array then grows to that size or doubles.
    while (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0) {
        groups.resize(std::max(static_cast<std::size_t>(count), groups.size() * 2));
        count = static_cast<int>(groups.size());
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), Group) != groups.end();
}

}  // namespace UserAccess
