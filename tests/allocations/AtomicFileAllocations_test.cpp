// A save that runs out of memory part way (ReplacedNew fails one allocation
// at a time): it leaves no descriptor open and no file behind, and a save
// whose failure could not even be told is never committed. Each case runs in
// a child process.
#include "platform/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/FolderContents.h"

#include "ReplacedNew.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

namespace fs = std::filesystem;

class AtomicFileAllocations : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        std::ofstream(m_Target) << "old";
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    fs::path m_Folder = fs::temp_directory_path() / "zvr_atomic_file_allocations";
    fs::path m_Target = m_Folder / "target.txt";
};

// Every allocation of the constructor in turn, the old file's attributes
// and the clean-up of the folder among them, until one is made whole.
TEST_F(AtomicFileAllocations, AnAllocationThatFailsInTheConstructorLeavesNothingOpen) {
    bool made = false;
    for (long nth = 0; nth < 200 && !made; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        const std::string told = InChildProcess([&]() -> std::string {
            const std::size_t before = FolderContents::Names("/proc/self/fd").size();
            bool threw = false;
            {
                const fs::path target = m_Target;
                ReplacedNew::FailNth(nth);
                try {
                    const AtomicFile file(target);
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
                ReplacedNew::FailNone();
            }
            if (FolderContents::Names("/proc/self/fd").size() != before) return "a descriptor was left open";
            if (FolderContents::Names(m_Folder).size() != 1) return "a file was left behind";
            return threw ? "" : "made";
        });
        made = told == "made";
        if (!made) {
            EXPECT_EQ(told, "");
        }
    }
    EXPECT_TRUE(made);
}

// A write the disk refuses, while the text of its failure cannot be had.
TEST_F(AtomicFileAllocations, AFailureThatCannotBeToldIsNotCommitted) {
    for (long nth = 0; nth < 4; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        EXPECT_EQ(InChildProcess([&]() -> std::string {
                      bool committed = false;
                      {
                          const FileSizeLimit limit(1000);
                          AtomicFile file(m_Target);
                          const std::string bytes(4 << 20, 'x');  // beyond the buffer: written at once
                          ReplacedNew::FailNth(nth);
                          try {
                              file.Write(bytes);
                          } catch (const std::bad_alloc&) {
                          }
                          ReplacedNew::FailNone();
                          committed = file.Commit();
                      }
                      if (committed) return "the save succeeded";
                      return FolderContents::ReadAll(m_Target) == "old" ? "" : "the file was changed";
                  }),
                  "");
    }
}

}  // namespace
