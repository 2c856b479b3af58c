// The main of the GoogleTest programs. CTest runs every test in a process of
// its own, many side by side, and several builds may test at once: each
// process gets a temporary folder of its own (TMPDIR, which every test's
// scratch files are made under) and removes it at the end, also when it
// ends with exit (a death test started anew); a child forked from it leaves
// the folder to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace {

class PrivateTempFolder {
public:
    PrivateTempFolder() : m_Owner(::getpid()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zvr_test_XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_Path = pattern;
            ::setenv("TMPDIR", m_Path.c_str(), 1);
        }
    }
    ~PrivateTempFolder() {
        std::error_code ignored;
        if (!m_Path.empty() && ::getpid() == m_Owner) std::filesystem::remove_all(m_Path, ignored);
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

private:
    pid_t m_Owner;
    std::filesystem::path m_Path;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static const PrivateTempFolder folder;
    return RUN_ALL_TESTS();
}
