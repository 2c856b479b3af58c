#include "OtherUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OtherUser {

bool CanSwitch() { return ::geteuid() == 0; }

std::string Run(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::function<std::string()>& Work) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
        ::close(pipe[0]);
        const bool switched = ::setgroups(Groups.size(), Groups.data()) == 0 && ::setgid(Gid) == 0 &&
                              ::setuid(Uid) == 0;
        const std::string result = switched ? Work() : "no user switch";
        const bool sent = ::write(pipe[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
    return result;
}

void OpenTheWay(const std::filesystem::path& Folder) {
    std::filesystem::path way = std::filesystem::temp_directory_path();
    const std::filesystem::path below = Folder.lexically_relative(way);
    if (below.empty() || *below.begin() == "..") return;  // only ever below the temporary folder
    const auto open = [](const std::filesystem::path& p) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) ::chmod(p.c_str(), (st.st_mode & 07777) | 0111);
    };
    open(way);
    for (const auto& part : below) open(way /= part);
}

}  // namespace OtherUser
