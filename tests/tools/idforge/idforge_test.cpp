// Runs the built idforge in a scratch folder and checks the listing it writes.

#include "IdforgeFolder.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One parsed row: the name, the hexadecimal identifier and the decimal value of the third column.
struct ListingRow {
    std::string Name;
    int MsgId = 0;
    int AppId = 0;
};

// A group's comment line and the rows that follow it until the next comment line.
struct ListingGroup {
    std::string Comment;
    std::vector<ListingRow> Rows;
};

// Groups the lines: a line starting "/*" opens a group, an empty line closes it.
std::vector<ListingGroup> ParseListing(const std::vector<std::string>& lines)
{
    // A row is an upper-case name, one space, 0x and exactly four upper-case hex digits, three
    // spaces, then a decimal with no leading zero; any other spacing fails the match.
    static const std::regex rowForm("([A-Z0-9_]+) 0x([0-9A-F]{4})   (0|[1-9][0-9]*)");
    std::vector<ListingGroup> groups;
    for (const std::string& line : lines) {
        std::smatch match;
        // Empty lines are skipped, so a group really ends only when the next comment line opens
        // another.
        if (line.starts_with("/*")) {
            groups.push_back({line, {}});
        } else if (!line.empty()) {
            // A mismatch is reported but parsing goes on without that line; rows before the first
            // comment are dropped as well.
            EXPECT_TRUE(std::regex_match(line, match, rowForm)) << "row: " << line;
            if (groups.empty() || match.empty())
                continue;
            groups.back().Rows.push_back(
                {match[1], std::stoi(match[2], nullptr, 16), std::stoi(match[3])});
        }
    }
    return groups;
}

std::vector<int> MsgIds(const ListingGroup& group, std::size_t first, std::size_t last)
{
    std::vector<int> ids;
    // Stops at the row count, so a range past the end gives a shorter list instead of reading out
    // of bounds.
    for (std::size_t i = first; i < last && i < group.Rows.size(); ++i)
        ids.push_back(group.Rows[i].MsgId);
    return ids;
}

// The digit runs of a name, e.g. "TEST_SERVICE12_CMD_MID" -> {"12"}.
std::vector<std::string> DigitRuns(const std::string& name)
{
    static const std::regex digits("[0-9]+");
    std::vector<std::string> runs;
    for (std::sregex_iterator it(name.begin(), name.end(), digits), end; it != end; ++it)
        runs.push_back(it->str());
    return runs;
}

class IdforgeTest : public IdforgeFolder {
protected:
    // Uses EXPECT, so a failed run still parses whatever listing exists; a missing file reads as
    // empty text and gives no groups, which each caller's ASSERT on the group count catches.
    std::vector<ListingGroup> RunAndParse() const
    {
        const RunResult result = Run();
        EXPECT_EQ(result.Status, 0);
        EXPECT_EQ(result.Output, "");
        return ParseListing(SplitLines(ReadFile(Listing())));
    }
};

TEST_F(IdforgeTest, WritesCommentEmptyAndRowLinesInFileOrder)
{
    const RunResult result = Run();
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Output, "");

    const std::string text = ReadFile(Listing());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const std::vector<std::string> lines = SplitLines(text);
    // 147 lines are 6 comment lines, 5 empty separators and 136 rows, the row total the next test
    // checks.
    ASSERT_EQ(lines.size(), 147u);
    EXPECT_EQ(lines.front(), "/* ZUL Command MsgIds for CPU1 - Processor 1 */");
    EXPECT_FALSE(lines.back().empty());

    // Every comment but the first follows an empty line; nothing else is empty.
    int comments = 0;
    int empties = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("/*")) {
            ++comments;
            if (i > 0) {
                EXPECT_EQ(lines[i - 1], "") << "line " << i + 1;
            }
        } else if (lines[i].empty()) {
            ++empties;
            // An empty last line would have no comment after it; the ASSERT stops before indexing
            // past the end.
            ASSERT_LT(i + 1, lines.size());
            EXPECT_TRUE(lines[i + 1].starts_with("/*")) << "line " << i + 2;
        }
    }
    EXPECT_EQ(comments, 6);
    EXPECT_EQ(empties, 5);
}

TEST_F(IdforgeTest, GroupsHaveTheirCommentCountRangeAndFirstValue)
{
    struct Expected {
        const char* Comment;
        std::size_t Rows;
        int Lowest;
        int Highest;
        // Distinct is below Rows in the test groups because identifiers repeat, for example 59
        // rows with 15 values.
        std::size_t Distinct;
        // FirstAppId is Lowest & 0x7FF: 0x1801 gives 1, 0x1880 gives 128 and 0x1900 gives 256.
        int FirstAppId;
    };
    const Expected expected[] = {
        {"/* ZUL Command MsgIds for CPU1 - Processor 1 */",                12, 0x1801, 0x1811, 12,   1},
        {"/* ZUL Telemetry MsgIds for CPU1 - Processor 1 */",              11, 0x0800, 0x0810, 11,   0},
        {"/* Application Command MsgIds for CPU1 - Processor 1 */",         4, 0x1880, 0x1885,  4, 128},
        {"/* Test Application Command MsgIds for CPU1 - Processor 1 */",   59, 0x1900, 0x191C, 15, 256},
        {"/* Application Telemetry MsgIds for CPU1 - Processor 1 */",       3, 0x0880, 0x0884,  3, 128},
        {"/* Test Application Telemetry MsgIds for CPU1 - Processor 1 */", 47, 0x0900, 0x0924, 25, 256},
    };

    const std::vector<ListingGroup> groups = RunAndParse();
    ASSERT_EQ(groups.size(), std::size(expected));
    std::size_t total = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g + 1));
        const ListingGroup& group = groups[g];
        const Expected& want = expected[g];
        EXPECT_EQ(group.Comment, want.Comment);
        ASSERT_EQ(group.Rows.size(), want.Rows);
        total += group.Rows.size();

        const std::vector<int> ids = MsgIds(group, 0, group.Rows.size());
        EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), want.Lowest);
        EXPECT_EQ(*std::max_element(ids.begin(), ids.end()), want.Highest);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), want.Distinct);
        // The first and last rows hold the extremes even in the groups that repeat identifiers.
        EXPECT_EQ(ids.front(), want.Lowest);
        EXPECT_EQ(ids.back(), want.Highest);
        EXPECT_EQ(group.Rows.front().AppId, want.FirstAppId);

        // Commands at 0x1800 and above, telemetry from 0x0800 below them.
        const bool commands = std::string(want.Comment).find("Command") != std::string::npos;
        for (int id : ids) {
            if (commands)
                EXPECT_GE(id, 0x1800);
            else
                EXPECT_TRUE(id >= 0x0800 && id < 0x1800) << id;
        }
    }
    // 12 + 11 + 4 + 59 + 3 + 47 = 136 rows.
    EXPECT_EQ(total, 136u);
}

TEST_F(IdforgeTest, DecimalColumnIsTheLowElevenBitsOfTheIdentifier)
{
    const std::vector<ListingGroup> groups = RunAndParse();
    ASSERT_EQ(groups.size(), 6u);
    // Masking drops the bits that set a group's range, so 0x1917 & 0x7FF = 0x117 = 279 and 0x0910
    // gives 0x110 = 272.
    for (const ListingGroup& group : groups)
        for (const ListingRow& row : group.Rows)
            EXPECT_EQ(row.AppId, row.MsgId & 0x7FF) << row.Name;

    // Repeated identifiers repeat their value.
    EXPECT_EQ(groups[1].Rows.front().MsgId, 0x0800);
    EXPECT_EQ(groups[1].Rows.front().AppId, 0);
    for (const ListingRow& row : groups[3].Rows) {
        if (row.MsgId == 0x1917) {
            EXPECT_EQ(row.AppId, 279);
        }
        if (row.MsgId == 0x1918) {
            EXPECT_EQ(row.AppId, 280);
        }
    }
    for (const ListingRow& row : groups[5].Rows) {
        if (row.MsgId == 0x0910) {
            EXPECT_EQ(row.AppId, 272);
        }
    }
}

TEST_F(IdforgeTest, PlainGroupsIncreaseStrictly)
{
    const std::vector<ListingGroup> groups = RunAndParse();
    ASSERT_EQ(groups.size(), 6u);
    // These are the four groups whose Distinct equals Rows; greater_equal finds the first pair
    // that does not rise, so no match means strictly increasing.
    for (std::size_t g : {0u, 1u, 2u, 4u}) {
        const std::vector<int> ids = MsgIds(groups[g], 0, groups[g].Rows.size());
        EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end())
            << "group " << g + 1;
    }
}

TEST_F(IdforgeTest, TestCommandGroupHasElevenRowsThenNumberedPairsThenTwo)
{
    const std::vector<ListingGroup> groups = RunAndParse();
    ASSERT_EQ(groups.size(), 6u);
    const ListingGroup& group = groups[3];
    ASSERT_EQ(group.Rows.size(), 59u);

    const std::vector<int> leading = MsgIds(group, 0, 11);
    EXPECT_TRUE(std::adjacent_find(leading.begin(), leading.end(), std::greater_equal<>()) == leading.end());
    EXPECT_EQ(leading.front(), 0x1900);
    EXPECT_EQ(leading.back(), 0x1914);

    for (int number = 2; number <= 24; ++number) {
        // Number n sits at row 11 + 2(n - 2) and the one after it: n = 2 at 11 and 12, n = 24 at
        // 55 and 56. The 23 pairs fill rows 11 to 56, leaving 57 and 58, so 11 + 46 + 2 = 59 rows
        // and 11 + 2 + 2 = 15 distinct identifiers.
        const std::size_t first = 11 + 2 * static_cast<std::size_t>(number - 2);
        for (std::size_t i : {first, first + 1}) {
            const ListingRow& row = group.Rows[i];
            EXPECT_EQ(row.MsgId, i == first ? 0x1917 : 0x1918) << row.Name;
            EXPECT_EQ(DigitRuns(row.Name), std::vector<std::string>{std::to_string(number)}) << row.Name;
        }
    }
    EXPECT_EQ(MsgIds(group, 57, 59), (std::vector<int>{0x191B, 0x191C}));
}

TEST_F(IdforgeTest, TestTelemetryGroupHasEightRowsThenNumberedRowsThenSixteen)
{
    const std::vector<ListingGroup> groups = RunAndParse();
    ASSERT_EQ(groups.size(), 6u);
    const ListingGroup& group = groups[5];
    ASSERT_EQ(group.Rows.size(), 47u);

    const std::vector<int> leading = MsgIds(group, 0, 8);
    EXPECT_TRUE(std::adjacent_find(leading.begin(), leading.end(), std::greater_equal<>()) == leading.end());
    EXPECT_EQ(leading.front(), 0x0900);
    EXPECT_EQ(leading.back(), 0x090D);

    for (int number = 2; number <= 24; ++number) {
        // Numbers 2 to 24 fill rows 8 to 30 with one identifier. Rows 31 to 45 then hold 0x0913 to
        // 0x0921 once each and row 46 holds 0x0924, giving 8 + 23 + 15 + 1 = 47 rows and 25
        // distinct values.
        const ListingRow& row = group.Rows[8 + static_cast<std::size_t>(number - 2)];
        EXPECT_EQ(row.MsgId, 0x0910) << row.Name;
        EXPECT_EQ(DigitRuns(row.Name), std::vector<std::string>{std::to_string(number)}) << row.Name;
    }

    std::vector<int> oneEach;
    for (int id = 0x0913; id <= 0x0921; ++id)
        oneEach.push_back(id);
    // The range end is exclusive, so this covers rows 31 to 45.
    EXPECT_EQ(MsgIds(group, 31, 46), oneEach);
    EXPECT_EQ(group.Rows[46].MsgId, 0x0924);
}

TEST_F(IdforgeTest, NamesAreDistinctEndInMidAndOnlyFrameworkGroupsUseThePrefix)
{
    const std::vector<ListingGroup> groups = RunAndParse();
    ASSERT_EQ(groups.size(), 6u);
    std::set<std::string> names;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const ListingRow& row : groups[g].Rows) {
            EXPECT_TRUE(row.Name.ends_with("_MID")) << row.Name;
            // Only the first two groups, indices 0 and 1, may carry the ZUL_ prefix.
            EXPECT_EQ(row.Name.starts_with("ZUL_"), g < 2) << row.Name;
            // insert's second is false when the name was already in the set.
            EXPECT_TRUE(names.insert(row.Name).second) << "repeated name " << row.Name;
        }
    }
}

TEST_F(IdforgeTest, ReplacesAnExistingFileWithOneListing)
{
    // The old file is far longer than one listing, so any tail left over would change the line
    // count.
    std::ofstream(Listing()) << std::string(20000, 'x') << "\nold content\n";
    ASSERT_EQ(Run().Status, 0);
    const std::string first = ReadFile(Listing());
    EXPECT_EQ(SplitLines(first).size(), 147u);

    ASSERT_EQ(Run().Status, 0);
    // A second run over its own output gives the same bytes, so the result does not depend on what
    // it replaces.
    EXPECT_EQ(ReadFile(Listing()), first);
}

TEST_F(IdforgeTest, FolderWhereTheFileCannotBeCreatedGivesTheMessageAndFails)
{
    struct Case {
        const char* Name;
        bool RemoveWorkDir;
        std::function<void(const fs::path&)> Prepare;
    };
    const Case cases[] = {
        {"listing name is a folder", false,
         [](const fs::path& dir) { fs::create_directory(dir / kListingName); }},
        {"current folder was removed", true, [](const fs::path&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(m_WorkDir);
        fs::create_directory(m_WorkDir);
        // Each case starts from a fresh work folder, since the first case leaves a folder under
        // the listing's name.
        c.Prepare(m_WorkDir);

        // With RemoveWorkDir the shell enters the folder and then removes it, so the program runs
        // in a folder that no longer exists.
        const RunResult result = Run(c.RemoveWorkDir);
        EXPECT_EQ(result.Output, kFailureMessage);
        EXPECT_NE(result.Status, 0);
        if (!c.RemoveWorkDir) {
            // The folder in the listing's place must be left there and still be empty.
            EXPECT_TRUE(fs::is_directory(Listing()));
            EXPECT_TRUE(fs::is_empty(Listing()));
        }
    }
}

// A disk that fills up while the listing is written: the previous listing
// stays whole and no temporary file is left beside it.
TEST_F(IdforgeTest, FileThatOpensButCannotBeWrittenSaysWritingFailed)
{
    // Over 3000 bytes, and read back whole afterwards, so a listing cut short or overwritten in
    // place would show.
    const std::string previous = std::string(3000, 'p') + "\nprevious listing\n";
    struct Case {
        const char* Name;
        std::string Setup;  // for the shell, before the program runs
        bool (*Prepare)(const fs::path& WorkDir);  // false where this system cannot
    };
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process, so the program gets to report it.
    const Case cases[] = {
        // Files may grow to 1 KiB only, as the superuser's too.
        {"file size limit", "trap '' XFSZ; ulimit -f 2; ", [](const fs::path&) { return true; }},
        // A file system of two pages, one of them taken by the previous listing.
        {"full file system", "",
         [](const fs::path& dir) { return ::mount("idforge", dir.c_str(), "tmpfs", 0, "size=8k,mode=0755") == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A case this system cannot set up is reported and skipped on its own, so the other case
        // still runs.
        if (!c.Prepare(m_WorkDir)) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": not on this system\n";
            continue;
        }
        std::ofstream(Listing(), std::ios::binary) << previous;

        const RunResult result = Run(false, c.Setup);
        EXPECT_EQ(result.Output, kWriteFailureMessage);
        EXPECT_EQ(result.Status, 1);
        EXPECT_EQ(ReadFile(Listing()), previous);
        // Only the listing remains, so the failed write left no temporary file.
        EXPECT_EQ(FolderNames(), std::vector<std::string>{kListingName});
        ::umount2(m_WorkDir.c_str(), MNT_DETACH);
        // The unmount just above undoes the tmpfs mount; in the other case there is nothing to
        // unmount and its error is ignored. The folder is then made afresh for the next case.
        fs::remove_all(m_WorkDir);
        fs::create_directory(m_WorkDir);
    }
}

// What is there under the listing's name and may not be replaced stays as
// it is, and the program says so at once instead of waiting on it.
TEST_F(IdforgeTest, RefusesWhatItMayNotReplaceAndLeavesIt)
{
    struct Case {
        const char* Name;
        bool (*Make)(const fs::path& Listing, const fs::path& Root);  // false where this system cannot
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& l, const fs::path&) { return ::mkfifo(l.c_str(), 0644) == 0; }},
        {"file nobody may write",
         [](const fs::path& l, const fs::path&) {
             std::ofstream(l, std::ios::binary) << "kept";
             return ::chmod(l.c_str(), 0444) == 0;
         }},
        {"link to a device", [](const fs::path& l, const fs::path&) { return ::symlink("/dev/full", l.c_str()) == 0; }},
        {"links in a loop",
         [](const fs::path& l, const fs::path&) {
             // loop points to the listing and the listing points to loop, so resolving either
             // never ends.
             return ::symlink("loop", l.c_str()) == 0 && ::symlink(kListingName, (l.parent_path() / "loop").c_str()) == 0;
         }},
        // Planted by another user in a sticky folder everyone may write; only
        // the superuser can give a link away.
        {"link planted in a shared folder",
         [](const fs::path& l, const fs::path& root) {
             // The target lies outside the work folder, so the test can check that nothing was
             // written through the link.
             const fs::path mine = root / "mine.h";
             std::ofstream(mine, std::ios::binary) << "kept";
             // lchown to another user needs the superuser; elsewhere it fails and the case is
             // skipped.
             return ::chmod(l.parent_path().c_str(), S_ISVTX | 0777) == 0 && ::symlink(mine.c_str(), l.c_str()) == 0 &&
                    ::lchown(l.c_str(), 4242, 4242) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(m_WorkDir);
        // Removed each time so that the check on mine.h below applies only to the case that made
        // it.
        fs::remove(m_Root / "mine.h");
        fs::create_directory(m_WorkDir);
        if (!c.Make(Listing(), m_Root)) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": not on this system\n";
            continue;
        }
        const std::vector<std::string> names = FolderNames();
        struct stat before {};
        // lstat does not follow links, so inode and mode are those of the link, FIFO or file
        // itself.
        ASSERT_EQ(::lstat(Listing().c_str(), &before), 0);

        const RunResult result = Run();
        EXPECT_EQ(result.Output, kFailureMessage);
        EXPECT_EQ(result.Status, 1);
        struct stat after {};
        ASSERT_EQ(::lstat(Listing().c_str(), &after), 0);
        // The same inode means the entry was not replaced by a new one.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(FolderNames(), names);
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(ReadFile(Listing()), "kept");
        }
        if (fs::exists(m_Root / "mine.h")) {
            EXPECT_EQ(ReadFile(m_Root / "mine.h"), "kept");
        }
    }
}

// A link of the user's own is followed, and the file it names keeps its
// permissions, group and user attributes.
TEST_F(IdforgeTest, WritesThroughALinkAndKeepsThePermissionsOfTheFile)
{
    const fs::path real = m_Root / "real.h";
    std::ofstream(real, std::ios::binary) << "previous";
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // When chown fails, grouped stays false and the group check below is skipped; setxattr and
    // noted work the same way.
    const bool grouped = ::chown(real.c_str(), ::geteuid(), 4343) == 0;  // only the superuser may give it away
    const bool noted = ::setxattr(real.c_str(), "user.note", "kept", 4, 0) == 0;
    struct stat before {};
    ASSERT_EQ(::stat(real.c_str(), &before), 0);
    fs::create_symlink(real, Listing());

    const RunResult result = Run();
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Output, "");
    // The listing must still be a link, so the program wrote to its target instead of replacing
    // the link.
    EXPECT_TRUE(fs::is_symlink(Listing()));
    EXPECT_EQ(SplitLines(ReadFile(real)).size(), 147u);
    struct stat after {};
    ASSERT_EQ(::stat(real.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (grouped) {
        EXPECT_EQ(after.st_gid, 4343u);
    }
    if (noted) {
        // The buffer is zeroed past the four bytes read, so EXPECT_STREQ sees a terminated string.
        char note[8] = {};
        EXPECT_EQ(::getxattr(real.c_str(), "user.note", note, sizeof note), 4);
        EXPECT_STREQ(note, "kept");
    }
    // No temporary file or copy is left beside the link.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{kListingName});
}

} // namespace
