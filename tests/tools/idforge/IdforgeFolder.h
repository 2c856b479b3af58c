#pragma once

// A scratch folder to run the built idforge in.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline constexpr const char* kListingName = "ZULMsgIDs.h";
inline constexpr const char* kFailureMessage = "could not open file for writing";
inline constexpr const char* kWriteFailureMessage = "could not write file";

struct RunResult {
    int Status = -1;
    std::string Output;
};

inline std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class IdforgeFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "idforge_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        m_WorkDir = m_Root / "work";
        std::filesystem::create_directory(m_WorkDir);
    }

    void TearDown() override
    {
        ::umount2(m_WorkDir.c_str(), MNT_DETACH);  // where a test mounted a file system there
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // Runs the program with the work folder as current folder; with
    // removeWorkDir the folder is deleted after entering it. Setup is shell
    // commands run first. A program that does not end within a minute is
    // stopped and gives the status 124.
    RunResult Run(bool removeWorkDir = false, const std::string& setup = "") const
    {
        const std::filesystem::path outputFile = m_Root / "stdout.txt";
        std::string command = setup + "cd " + Quoted(m_WorkDir) + " && ";
        if (removeWorkDir)
            command += "rmdir " + Quoted(m_WorkDir) + " && ";
        command += "exec timeout 60 " + Quoted(IDFORGE_PATH) + " > " + Quoted(outputFile);
        const int status = std::system(command.c_str());
        RunResult result;
        result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.Output = ReadFile(outputFile);
        return result;
    }

    std::filesystem::path Listing() const { return m_WorkDir / kListingName; }

    // The names in the work folder, sorted.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_WorkDir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_Root;
    std::filesystem::path m_WorkDir;
};
