#include "ui/main/SettingsPath.h"

#include <gtest/gtest.h>

#include <string>

TEST(SettingsPath, WritesWhatWindows1252HoldsAsItIsAndAnythingElseAsAFileUrl) {
    struct Case {
        std::string Path;
        std::string Value;
    };
    const Case cases[] = {
        {"", ""},
        {"/home/lab/setup/Tasks.PerfIDSetup", "/home/lab/setup/Tasks.PerfIDSetup"},
        {"/home/lab/caf\xC3\xA9 100%.PerfIDSetup", "/home/lab/caf\xC3\xA9 100%.PerfIDSetup"},
        {"/home/lab/\xE4\xB8\xAD.PerfIDSetup", "file:///home/lab/%E4%B8%AD.PerfIDSetup"},
        {"/home/lab/b\xFF\xFE" "d.PerfIDSetup", "file:///home/lab/b%FF%FEd.PerfIDSetup"},
        {"/home/lab/\xF0\x9F\x98\x80 100%", "file:///home/lab/%F0%9F%98%80%20100%25"},
        {"/home/lab/ends in a blank ", "file:///home/lab/ends%20in%20a%20blank%20"},
        {"/home/lab/two\nlines", "file:///home/lab/two%0Alines"},
        {"file://looks/like/a/url", "file://file://looks/like/a/url"},
    };
    // Every case runs both ways, so each value must read back to exactly its path; the empty path
    // and the empty value map to each other.
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsPath::ToValue(c.Path), c.Value) << c.Path;
        EXPECT_EQ(SettingsPath::FromValue(c.Value), c.Path) << c.Value;
    }
}

TEST(SettingsPath, ReadsEscapesThatAreNoneAsTheyStand) {
    // %2, %zz and a trailing %4 are not a percent sign followed by two hex digits, so they are
    // kept as written.
    EXPECT_EQ(SettingsPath::FromValue("file:///a%2/b%zz%4"), "/a%2/b%zz%4");
    // Hex digits decode in either case: %2f and %2F each give a slash.
    EXPECT_EQ(SettingsPath::FromValue("file:///a%2f%2F"), "/a//");
}
