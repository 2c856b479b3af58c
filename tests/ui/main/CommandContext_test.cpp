#include "ui/main/CommandContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(DialogFolder, StartsInTheFolderOfTheRememberedPath) {
    const fs::path folder = fs::temp_directory_path() / "DialogFolderTest";
    fs::create_directories(folder / "data");
    std::ofstream(folder / "data" / "trace.dat") << "x";

    struct Case {
        fs::path Remembered;
        fs::path Start;
    };
    const Case cases[] = {
        {folder / "data", folder / "data"},                     // a folder: itself
        {folder / "data" / "trace.dat", folder / "data"},       // a file: its folder
        {folder / "data" / "deleted.zvr", folder / "data"},     // a file since deleted
        {folder / "missing", folder},                           // a folder not made yet
    };
    for (const Case& c : cases) EXPECT_EQ(DialogFolder(c.Remembered.string()), c.Start.string()) << c.Remembered;
    EXPECT_EQ(DialogFolder(""), "");
    EXPECT_EQ(DialogFolder("name.txt"), "name.txt");  // no folder to go by
    fs::remove_all(folder);
}
