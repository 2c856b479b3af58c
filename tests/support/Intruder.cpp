#include "Intruder.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Tries to open Name in the folder until it is gone, he gets in, or a while
// has passed (a file he may never open and that stays).
bool OpensIt(int Folder, const char* Name) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    do {
        const int fd = ::openat(Folder, Name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EACCES) return false;
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

std::string Watch(const std::filesystem::path& Folder, int Ready, int Stop) {
    const int folder = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int events = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (folder < 0 || events < 0 || ::inotify_add_watch(events, Folder.c_str(), IN_CREATE) < 0)
        return "cannot watch " + Folder.string();
    const char ready = 1;
    if (::write(Ready, &ready, 1) != 1) return "cannot say so";
    ::close(Ready);
    int seen = 0;
    int opened = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    // He never sleeps: a file is tried the moment it is there. What came
    // before the stop is still read.
    pollfd stop{Stop, POLLIN, 0};
    for (bool stopping = false; !stopping;) {
        stopping = ::poll(&stop, 1, 0) > 0;
        const ssize_t n = ::read(events, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0) continue;
            ++seen;
            opened += OpensIt(folder, event->name);
        }
    }
    return "opened " + std::to_string(opened) + " of " + std::to_string(seen);
}

}  // namespace

Intruder::Intruder(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::filesystem::path& Folder) {
    int ready[2];
    int stop[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(stop) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_Child = std::make_unique<OtherUser::Child>(Uid, Gid, Groups, [&] {
        ::close(ready[0]);
        ::close(stop[1]);
        return Watch(Folder, ready[1], stop[0]);
    });
    ::close(ready[1]);
    ::close(stop[0]);
    m_Stop = stop[1];
    char watching = 0;
    while (::read(ready[0], &watching, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);  // a child that could not watch has said why by then
}

Intruder::~Intruder() { Stop(); }

std::string Intruder::Stop() {
    if (m_Stop >= 0) ::close(m_Stop);
    m_Stop = -1;
    return m_Child ? m_Child->Finish() : "no pipe";
}
