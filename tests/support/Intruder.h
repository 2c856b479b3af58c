#pragma once

#include "OtherUser.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Another user who watches a folder and tries to open every file that
// appears in it the moment it appears, again and again until it is gone or
// he gets in: a save that gives its temporary file more than the old file
// allowed, even for an instant, lets him read what it writes.
class Intruder {
public:
    // Returns once he watches the folder.
    Intruder(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::filesystem::path& Folder);
    ~Intruder();
    Intruder(const Intruder&) = delete;
    Intruder& operator=(const Intruder&) = delete;

    // Stops him; "opened N of M" new files, or why he could not watch.
    std::string Stop();

private:
    int m_Stop = -1;  // closed to stop him
    std::unique_ptr<OtherUser::Child> m_Child;
};
