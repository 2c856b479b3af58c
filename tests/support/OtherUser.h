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
inline constexpr uid_t Listed = 1005;    // named in access control lists
inline constexpr uid_t Excluded = 1006;  // in SharedGroup, shut out by a list

bool CanSwitch();

// A child process at work as another user, waited for by Finish (or at the
// latest when this goes).
class Child {
public:
    Child(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::function<std::string()>& Work);
    ~Child() { Finish(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // What Work returned. A child that fails on its own gives "no user
    // switch", "exit N" or "signal N".
    std::string Finish();

private:
    pid_t m_Pid = -1;
    int m_Result = -1;  // the pipe Work's result comes through
    std::string m_Failure;
};

// Runs Work in a child process as user Uid with primary group Gid and the
// supplementary Groups, and gives what Work returned (see Child::Finish).
std::string Run(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::function<std::string()>& Work);

// What user Uid (with Gid and Groups) may open File for: "r" and "w", with
// "-" in the place of each he may not.
std::string MayOpen(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::filesystem::path& File);

// What user Uid (with Gid and Groups) may ask of File at once, by the
// system's own check (faccessat): each largest set of permissions granted
// together, as "rwx" with "-" in the place of each left out, joined by "|"
// where one set does not hold all the others (a member of two groups of
// the file's access control list, each granting a part); "---" for none.
std::string MayAsk(uid_t Uid, gid_t Gid, const std::vector<gid_t>& Groups, const std::filesystem::path& File);

// Lets every user pass through the folders from the temporary folder down
// to Folder (they need not be able to list them).
void OpenTheWay(const std::filesystem::path& Folder);

}  // namespace OtherUser
