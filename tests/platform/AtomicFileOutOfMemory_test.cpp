// An AtomicFile whose buffer cannot be had: the constructor throws
// std::bad_alloc before it opens or creates anything.
#include "platform/AtomicFile.h"
#include "support/AddressSpaceLimit.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <new>

namespace {

namespace fs = std::filesystem;

std::ptrdiff_t OpenDescriptors() {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

TEST(AtomicFileOutOfMemory, ABufferThatCannotBeHadLeavesNothingOpen) {
    const fs::path folder = fs::temp_directory_path() / "zvr_atomic_file_out_of_memory";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string told = InChildProcess([&]() -> std::string {
        const std::ptrdiff_t before = OpenDescriptors();
        bool threw = false;
        {
            const AddressSpaceLimit limit(256 << 10);
            try {
                const AtomicFile file(folder / "target.txt");
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        if (!threw) return "the buffer was had";
        if (OpenDescriptors() != before) return "a descriptor was left open";
        return fs::is_empty(folder) ? "" : "a file was made";
    });
    fs::remove_all(folder);
    EXPECT_EQ(told, "");
}

}  // namespace
