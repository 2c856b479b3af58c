/*
 * Tests FileDialogFilter: splitting a filter string of description and pattern pieces, separated
 * by "|" or ":", into pairs, turning each pair into a Qt name filter, building the NUL-separated
 * platform list and picking one pair out of it by index.
 */
#include "services/FileDialogFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FileDialogFilter, ParsesPairsAndConvertsToQtNameFilters) {
    struct Case {
        std::string filter;
        std::vector<std::string> qt;
    };
    // A Qt filter puts the patterns in parentheses after the description, with ";" becoming a
    // space and "*.*" becoming "*"; blanks before a pattern are dropped.
    const Case cases[] = {
        {"All Files (*.*)|*.*|Text Files|*.txt", {"All Files (*.*) (*)", "Text Files (*.txt)"}},
        {"All (*.*)| *.*", {"All (*.*) (*)"}},  // the default filter, blank before its pattern
        {"Pictures|*.bmp;*.BMP", {"Pictures (*.bmp *.BMP)"}},
        {"ZUL Files|*.dat|", {"ZUL Files (*.dat)"}},
        {"Odd|*.a|Lonely", {"Odd (*.a)"}},           // a description without pattern is dropped
        {"A|*.a||B|*.b", {"A (*.a)"}},              // an empty piece ends the list
        {"A:*.a|B|*.b", {"A (*.a)", "B (*.b)"}},    // ":" separates too
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> qt;
        for (const auto& pair : FileDialogFilter::Parse(c.filter))
            qt.push_back(FileDialogFilter::QtNameFilter(pair));
        EXPECT_EQ(qt, c.qt) << c.filter;
    }
}

TEST(FileDialogFilter, KeepsTheOriginalPattern) {
    const auto pairs = FileDialogFilter::Parse("All Files (*.*)|*.*|Agt 16700 Setup Files|*.Agt16700Setup");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].Pattern, "*.*");
    EXPECT_EQ(pairs[1].Description, "Agt 16700 Setup Files");
    EXPECT_EQ(pairs[1].Pattern, "*.Agt16700Setup");
}

TEST(FileDialogFilter, FilterPairAtTakesThePairsOfThePlatformList) {
    using namespace std::string_literals;
    const std::string list = FileDialogFilter::PlatformList("All Files (*.*)|*.*|Text Files:*.txt");
    EXPECT_EQ(list, "All Files (*.*)\0*.*\0Text Files\0*.txt\0\0"s);
    // Indexes count from 1; index 0, an index past the last pair, or a list without any NUL gives
    // an empty string.
    EXPECT_EQ(FileDialogFilter::FilterPairAt(list, 1), "All Files (*.*)\0*.*"s);
    EXPECT_EQ(FileDialogFilter::FilterPairAt(list, 2), "Text Files\0*.txt"s);
    EXPECT_EQ(FileDialogFilter::FilterPairAt(list, 4), "");  // past the end
    EXPECT_EQ(FileDialogFilter::FilterPairAt(list, 0), "");
    EXPECT_EQ(FileDialogFilter::FilterPairAt("", 1), "");
    EXPECT_EQ(FileDialogFilter::FilterPairAt("no separator", 1), "");
    EXPECT_EQ(FileDialogFilter::FilterPairAt("Lonely\0*.a"s, 1), "Lonely\0*.a"s);  // no closing NUL
}
