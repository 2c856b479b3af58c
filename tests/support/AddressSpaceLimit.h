#pragma once

#include <cstddef>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

// Lets this process map at most Spare bytes more than it has mapped now, so
// that a large allocation fails with std::bad_alloc. Meant for a child
// process (a death test): it is not undone.
inline void LimitAddressSpace(std::size_t Spare) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + Spare;
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_AS, &rl);
}
