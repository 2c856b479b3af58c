// An AtomicFile whose buffer cannot be had: the constructor throws
// std::bad_alloc before it opens or creates anything.
#include "platform/AtomicFile.h"
#include "support/AddressSpaceLimit.h"
#include "support/ChildProcess.h"
#include "support/FolderContents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

namespace {

namespace fs = std::filesystem;

TEST(AtomicFileOutOfMemory, ABufferThatCannotBeHadLeavesNothingOpen) {
    const fs::path folder = fs::temp_directory_path() / "zvr_atomic_file_out_of_memory";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The address-space limit is set in a child process, so it cannot starve this test process; an
    // empty result string means success.
    const std::string told = InChildProcess([&]() -> std::string {
        // Open descriptors are counted through /proc/self/fd before and after, so a descriptor
        // left by the failed constructor would show.
        const std::size_t before = FolderContents::Names("/proc/self/fd").size();
        bool threw = false;
        {
            // 256 << 10 is 262144 bytes. The block ends the limit before the checks, so they run
            // without it.
            const AddressSpaceLimit limit(256 << 10);
            try {
                const AtomicFile file(folder / "target.txt");
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        if (!threw) return "the buffer was had";
        if (FolderContents::Names("/proc/self/fd").size() != before) return "a descriptor was left open";
        return fs::is_empty(folder) ? "" : "a file was made";
    });
    fs::remove_all(folder);
    EXPECT_EQ(told, "");
}

}  // namespace
