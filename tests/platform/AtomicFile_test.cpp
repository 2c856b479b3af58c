#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(AtomicFile, ReplacesTargetOnlyOnCommit) {
    const fs::path dir = fs::temp_directory_path() / "zvr_atomic_test";
    fs::create_directories(dir);
    const fs::path target = dir / "out.txt";
    { std::ofstream(target) << "old"; }
    {
        AtomicFile f(target);
        f.WriteLine("new");
        // not committed: the old file stays, no temporary is left behind
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    {
        AtomicFile f(target);
        f.WriteLine("new");
        EXPECT_TRUE(f.Commit());
    }
    EXPECT_EQ(ReadAll(target), "new\r\n");
    fs::remove_all(dir);
}

TEST(AtomicFile, ReportsFolderThatCannotBeWritten) {
    AtomicFile f("/nonexistent-folder/out.txt");
    EXPECT_FALSE(f.IsOpen());
    f.Write("x");
    EXPECT_FALSE(f.Commit());
    EXPECT_FALSE(f.Error().empty());
    EXPECT_EQ(f.Reason(), "No such file or directory");
}
