#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// Runs Try in a child process of this one and gives what it returned (empty
// when all is well), or how the child ended when Try did not return: a
// terminate or a crash then fails one try, not the test program. The child
// starts with a copy of everything this process holds and ends with Try;
// nothing it changes comes back.
inline std::string InChildProcess(const std::function<std::string()>& Try) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe to a child process";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return "no child process";
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string told = Try();
        for (std::size_t done = 0; done < told.size();) {
            const ssize_t n = ::write(pipeEnds[1], told.data() + done, told.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) told.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(WEXITSTATUS(status));
    return told;
}

// Runs Try in a process started anew from the test program, which has run
// nothing but this test up to here (a death test of the "threadsafe" style):
// no thread of an earlier test has run in it and its heap has not grown, as
// in a program that starts with what Try does. Try returns what is wrong,
// empty when all is well; anything else fails the test with that text.
inline void ExpectInFreshProcess(const std::function<std::string()>& Try) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong = Try();
            std::fputs(wrong.c_str(), stderr);
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
