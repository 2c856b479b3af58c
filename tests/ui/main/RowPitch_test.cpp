#include "ui/main/RowPitch.h"

#include <gtest/gtest.h>

// 360 twips in whole pixels, and on screens above 100 % a whole number of
// the screen's pixels where a pitch near it allows.
TEST(RowPitch, WholePixelsOfTheWindowAndOfTheScreen) {
    const struct {
        double TwipsPerPixel, Ratio;
        int Pixels;
    } cases[] = {
        {15, 1, 24},       {11.14, 1, 32},    {13.3, 1, 27},   {13.3, 2, 27},
        {11.14, 1.25, 32}, {13.3, 1.25, 28},  {13.3, 1.5, 28}, {11.14, 1.1, 30},
        {12, 1.25, 32},    // 30 would be 37.5: 28 and 32 are as near, the larger wins
        {13.3, 1.33, 27},  // no whole pitch near: the nearest
        {1e9, 1.25, 1},    {0, 1, 24},        {15, 0, 24},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowPitch(c.TwipsPerPixel, c.Ratio).Pixels(), c.Pixels) << c.TwipsPerPixel << " at " << c.Ratio;
}

TEST(RowPitch, PagesOfRowsAreWholeLabels) {
    const RowPitch pitch(11.14);  // 32 pixels, where 360 twips are 32.3
    for (int rows = 0; rows <= 64; ++rows) EXPECT_EQ(pitch.Px(360.0 * rows), 32 * rows);
    EXPECT_DOUBLE_EQ(pitch.Twips(32 * 16), 5760);
}
