#include "model/TimelineRows.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TimelineRows, LevelsOfTheRows) {
    const TimelineRows rows(24);  // 96 DPI
    EXPECT_EQ(rows.High(0), 2);
    EXPECT_EQ(rows.ExecThread(0), 12);
    EXPECT_EQ(rows.Low(0), 20);
    EXPECT_EQ(rows.High(63), 1514);
    EXPECT_EQ(rows.Low(63), 1532);
    EXPECT_DOUBLE_EQ(rows.RowHeightPixels(), 24);
    const TimelineRows odd(30);  // 120 DPI: 2.5 and 32.5 round to even
    EXPECT_EQ(odd.High(0), 2);
    EXPECT_EQ(odd.Low(0), 25);
    EXPECT_EQ(odd.High(1), 32);
    EXPECT_EQ(TimelineRows(1e300).Low(3), RasterSurface::MaxCoordinate);
}

// A surface of 27 pixels to the 360-twip row (13.3 twips per pixel, made
// whole): every level is the exact k x 360 x j + k x offset rounded, halves
// to even, which a scale of twips per pixel stored as one double misses.
TEST(TimelineRows, WholeRowsOfASurfaceConvertExactly) {
    RasterSurface surface(10, 64 * 27);
    surface.SetVerticalScale(27, 360);
    const TimelineRows rows = TimelineRows::Of(surface);
    EXPECT_EQ(rows.RowHeightPixels(), 27.0);
    for (int j = 0; j < 64; ++j) {
        // Low at 27 j + 22.5 and the execution thread at 27 j + 13.5.
        const int low = 27 * j + 22 + (27 * j % 2 == 0 ? 0 : 1);
        const int exec = 27 * j + 13 + (27 * j % 2 == 0 ? 1 : 0);
        ASSERT_EQ(rows.Low(j), low) << j;
        ASSERT_EQ(rows.ExecThread(j), exec) << j;
        ASSERT_EQ(rows.High(j), 27 * j + 2) << j;  // 2.25
    }
}

TEST(TimelineRows, RowsOfPixelsAboveTheFirstAndOfNoPitch) {
    const TimelineRows rows(24);
    EXPECT_EQ(rows.RowOfPixel(23), 0);
    EXPECT_EQ(rows.RowOfPixel(-1), -1);
    EXPECT_EQ(rows.RowOfPixel(-24), -1);
    EXPECT_EQ(rows.RowOfPixel(-25), -2);
    EXPECT_EQ(rows.RowOfPixel(std::int64_t{1} << 62), RasterSurface::MaxCoordinate / 24);
    EXPECT_EQ(TimelineRows(0).RowOfPixel(5), -1);
    EXPECT_EQ(TimelineRows(1e300).RowOfPixel(5), 0);
}

// The rows' top edge inside a pixel, and edges on pixel centres: a pixel is
// the row's whose span holds its centre, a centre on an edge the row above's.
TEST(TimelineRows, RowsOfPixelsWhenTheTopLiesInsideAPixel) {
    const struct {
        double Pitch, Top;
        std::int64_t Y, Row;
    } cases[] = {
        {30, 0.25, 0, 0},   {30, 0.25, 29, 0},  {30, 0.25, 30, 1},                      // edges 0.25, 30.25
        {30, -0.5, -1, -1}, {30, -0.5, 0, 0},   {30, -0.5, 29, 0},  {30, -0.5, 30, 1},  // -0.5, 29.5
        {30, 0.5, 0, -1},   {30, 0.5, 1, 0},    {30, 0.5, 30, 0},   {30, 0.5, 31, 1},   // 0.5, 30.5
        {27.5, 0, 27, 0},   {27.5, 0, 28, 1},   {27.5, 0, 54, 1},   {27.5, 0, 55, 2},   // 27.5, 55
        {24, 1e300, 5, -699051}, {24, NAN, 23, 0}, {24, NAN, 24, 1},  // held to 2^24 pixels down, and none
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimelineRows(c.Pitch).RowOfPixel(c.Y, c.Top), c.Row) << c.Pitch << ", " << c.Top << ", " << c.Y;
}
