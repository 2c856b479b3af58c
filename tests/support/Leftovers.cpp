/*
 * Fills a folder with the leftovers of interrupted saves, owned by the superuser (uid 0) or by
 * User. It records through keep the name of each leftover that a save must leave in place. Make
 * returns those names together with Target, which the save creates.
 */
#include "Leftovers.h"

#include <algorithm>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Leftovers {

namespace {

// The id of a process that has ended.
pid_t Gone() {
    // The child exits at once and the parent reaps it, so the returned id belongs to no running
    // process.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

void File(const fs::path& Path, uid_t Owner, mode_t Mode = 0644) {
    // User's id serves as both the owner and the group.
    std::ofstream(Path) << "left";
    ::chown(Path.c_str(), Owner, Owner);
    ::chmod(Path.c_str(), Mode);
}

void Fifo(const fs::path& Path, uid_t Owner) {
    ::mkfifo(Path.c_str(), 0644);
    ::chown(Path.c_str(), Owner, Owner);
}

void SecondName(const fs::path& Path, const fs::path& Of, uid_t Owner) {
    File(Of, Owner);
    // Both names share one inode, so the file has two links.
    fs::create_hard_link(Of, Path);
}

}  // namespace

std::vector<std::string> Make(const fs::path& Folder, const std::string& Target, uid_t User) {
    std::vector<std::string> kept = {Target};
    const auto keep = [&](const std::string& Name) {
        kept.push_back(Name);
        // Only names passed through keep are expected to survive the save.
        return Folder / Name;
    };
    File(keep(".~zvr0123456789abcdef.tmp"), 0);
    Fifo(keep(".~zvr00000000000000f1.tmp"), 0);
    SecondName(keep(".~zvr00000000000000f2.tmp"), keep("the superuser's"), 0);
    File(keep(Target + ".~tmp" + std::to_string(Gone())), 0);

    // These regular files belong to User and have a single name, so they are left out of kept: a
    // save is expected to remove them.
    File(Folder / ".~zvr00000000000000a1.tmp", User);
    File(Folder / ".~zvr00000000000000a4.tmp", User, 0200);  // he may only write what he saved
    File(Folder / (Target + ".~tmp" + std::to_string(Gone())), User);
    Fifo(keep(".~zvr00000000000000a2.tmp"), User);
    SecondName(keep(".~zvr00000000000000a3.tmp"), keep("mine"), User);
    // The sort puts the list in the same order as a sorted folder listing.
    std::sort(kept.begin(), kept.end());
    return kept;
}

}  // namespace Leftovers
