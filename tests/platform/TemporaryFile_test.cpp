#include "platform/TemporaryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Until its writer gives it the target's permissions, no one else may open
// it, whether it has a name or not.
TEST(TemporaryFile, IsPrivateToItsWriterWhenMade) {
    const fs::path folder = fs::temp_directory_path() / "zvr_temporary_private";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const mode_t mask = ::umask(0);  // even where new files would be open to everyone
    for (const bool named : {false, true}) {
        TemporaryFile::UseNamedFilesOnly(named);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        {
            TemporaryFile temp;
            ASSERT_TRUE(temp.Create(fd)) << named;
            struct stat st {};
            ASSERT_EQ(::fstat(temp.Fd(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u) << named;
            std::vector<fs::path> names;
            for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path());
            ASSERT_EQ(names.size(), named ? 1u : 0u);
            if (named) {
                ASSERT_EQ(::lstat(names[0].c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0600u);
            }
        }
        ::close(fd);
    }
    ::umask(mask);
    TemporaryFile::UseNamedFilesOnly(false);
    fs::remove_all(folder);
}
