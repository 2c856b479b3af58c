/*
 * Runs work in a forked child that has switched to another user and group set, and hands back the
 * string the work produced through a pipe. Child forks in its constructor, and Finish collects
 * that output together with the exit status. Run pairs the two, and MayOpen and MayAsk use Run to
 * probe a file's access as seen by that user. OpenTheWay adds search permission to the folders
 * leading down to a test folder, so that such a user can reach it.
 */
#include "OtherUser.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OtherUser {

bool CanSwitch() { return ::geteuid() == 0; }

Child::Child(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::function<std::string()>& Work) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        m_Failure = "no pipe";
        return;
    }
    m_Pid = ::fork();
    if (m_Pid < 0) {
        m_Failure = "no child";
        ::close(pipe[0]);
        ::close(pipe[1]);
        return;
    }
    if (m_Pid == 0) {
        ::close(pipe[0]);
        // The groups and the gid must change before the uid: once the process is no longer root,
        // setgroups and setgid would fail.
        const bool switched = ::setgroups(Groups.size(), Groups.data()) == 0 && ::setgid(Gid) == 0 &&
                              ::setuid(Uid) == 0;
        const std::string result = switched ? Work() : "no user switch";
        // A short write makes the child exit with 1, which Finish reports as "exit 1". _exit skips
        // the exit handlers and stdio flushing the child inherited from the parent.
        const bool sent = ::write(pipe[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    // The parent's write end is closed first, so reads on this end see end of file as soon as the
    // child exits.
    m_Result = pipe[0];
}

std::string Child::Finish() {
    // This branch covers a construction that failed before forking. It also covers every call
    // after the first, such as the destructor's call after Run has already finished.
    if (m_Pid < 0) return m_Failure;
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(m_Result, buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
    ::close(m_Result);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    // A signal or a non-zero exit replaces whatever text was read from the pipe.
    if (WIFSIGNALED(status)) result = "signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0) result = "exit " + std::to_string(WEXITSTATUS(status));
    m_Failure = result;  // what a second Finish gives
    return result;
}

std::string Run(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::function<std::string()>& Work) {
    return Child(Uid, Gid, Groups, Work).Finish();
}

std::string MayOpen(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::filesystem::path& File) {
    return Run(Uid, Gid, Groups, [&] {
        std::string may;
        for (const auto& [flags, letter] : {std::pair{O_RDONLY, 'r'}, std::pair{O_WRONLY, 'w'}}) {
            // O_NONBLOCK keeps open from waiting, for example on a FIFO that has nothing at its
            // other end.
            const int fd = ::open(File.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
            may += fd >= 0 ? letter : '-';
            if (fd >= 0) ::close(fd);
        }
        return may;
    });
}

std::string MayAsk(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::filesystem::path& File) {
    return Run(Uid, Gid, Groups, [&] {
        bool granted[8] = {};
        for (int want = 0; want < 8; ++want)
            granted[want] = ::faccessat(AT_FDCWD, File.c_str(), want, AT_EACCESS) == 0;
        std::string largest;
        // Keeps only the granted sets that no larger granted set contains, listed from "rwx"
        // downwards. If read and write are each granted but not together, the result is "r--|-w-".
        // An existing file with nothing granted gives "---" through mode 0 (F_OK).
        for (int want = 7; want >= 0; --want) {
            bool within = false;  // in a larger set granted
            for (int wider = 0; wider < 8; ++wider)
                within = within || (wider != want && (wider & want) == want && granted[wider]);
            if (!granted[want] || within) continue;
            if (!largest.empty()) largest += '|';
            largest += want & R_OK ? 'r' : '-';
            largest += want & W_OK ? 'w' : '-';
            largest += want & X_OK ? 'x' : '-';
        }
        return largest;
    });
}

void OpenTheWay(const std::filesystem::path& Folder) {
    std::filesystem::path way = std::filesystem::temp_directory_path();
    const std::filesystem::path below = Folder.lexically_relative(way);
    // lexically_relative yields a path starting with ".." when Folder lies outside the temporary
    // folder, and an empty path when the two cannot be related lexically.
    if (below.empty() || *below.begin() == "..") return;  // only ever below the temporary folder
    const auto open = [](const std::filesystem::path& p) {
        struct stat st {};
        // Adds execute (search) permission for owner, group and others, and keeps all the other
        // mode bits.
        if (::stat(p.c_str(), &st) == 0) ::chmod(p.c_str(), (st.st_mode & 07777) | 0111);
    };
    open(way);
    for (const auto& part : below) open(way /= part);
}

}  // namespace OtherUser
