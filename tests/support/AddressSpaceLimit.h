#pragma once

#include <cstddef>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

// The bytes of address space this process has mapped now.
inline std::size_t MappedBytes() {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Lets this process map at most Spare bytes more than it has mapped now, so
// that a large allocation fails with std::bad_alloc. Meant for a child
// process (a death test): it is not undone.
inline void LimitAddressSpace(std::size_t Spare) {
    const rlim_t limit = MappedBytes() + Spare;
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_AS, &rl);
}

// While it lives, this process may map at most Spare bytes more than it had
// mapped when it was made. Only the soft limit is lowered, so that the next
// one may lie higher again: for a child process that tries one operation
// under many limits.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t Spare) {
        ::getrlimit(RLIMIT_AS, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = MappedBytes() + Spare;
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_Old); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit m_Old{};
};

// Runs Try under limits of 0, Stride, 2 x Stride ... up to Most bytes of
// address space to spare, so that each allocation Try makes fails under some
// of them. Before each try Prepare, and after it Check, run under no limit;
// Check tells what is wrong. Returns the first thing wrong, with the limit it
// came under, or nothing.
inline std::string UnderRisingLimits(std::size_t Most, std::size_t Stride, const std::function<void()>& Prepare,
                                     const std::function<void()>& Try, const std::function<std::string()>& Check) {
    for (std::size_t spare = 0; spare <= Most; spare += Stride) {
        Prepare();
        {
            const AddressSpaceLimit limit(spare);
            Try();
        }
        if (std::string wrong = Check(); !wrong.empty())
            return "with " + std::to_string(spare >> 20) + " MB to spare: " + wrong;
    }
    return {};
}

// Tries under rising limits, counted: those that ran out of memory and those
// that did not.
struct MemoryTries {
    int Failed = 0;
    int Done = 0;

    void Run(const std::function<void()>& Try) {
        try {
            Try();
            ++Done;
        } catch (const std::bad_alloc&) {
            ++Failed;
        }
    }
    // What is wrong: Wrong, which the checks found, or that the limits
    // made no try fail or none succeed; empty when nothing is.
    std::string Told(const std::string& Wrong) const {
        const std::string counts = std::to_string(Failed) + " failed, " + std::to_string(Done) + " done";
        if (!Wrong.empty()) return Wrong + " (" + counts + ")";
        return Failed > 0 && Done > 0 ? std::string() : "the limits left " + counts;
    }
};
