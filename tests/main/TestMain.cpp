// The main of the GoogleTest programs. CTest runs every test in a process of
// its own, many side by side, and several builds may test at once: each
// process gets a temporary folder of its own (TMPDIR, which every test's
// scratch files are made under) and removes it at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace {

class PrivateTempFolder {
public:
    PrivateTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zvr_test_XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_Path = pattern;
            ::setenv("TMPDIR", m_Path.c_str(), 1);
        }
    }
    ~PrivateTempFolder() {
        std::error_code ignored;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

private:
    std::filesystem::path m_Path;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const PrivateTempFolder folder;
    return RUN_ALL_TESTS();
}
