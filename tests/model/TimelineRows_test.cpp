#include "model/TimelineRows.h"

#include <gtest/gtest.h>

TEST(TimelineRows, LevelsOfTheRows) {
    const TimelineRows rows(1.0 / 15);  // 96 DPI
    EXPECT_EQ(rows.High(0), 2);
    EXPECT_EQ(rows.ExecThread(0), 12);
    EXPECT_EQ(rows.Low(0), 20);
    EXPECT_EQ(rows.High(63), 1514);
    EXPECT_EQ(rows.Low(63), 1532);
    EXPECT_DOUBLE_EQ(rows.RowHeightPixels(), 24);
    const TimelineRows odd(1.0 / 12);  // 120 DPI: 2.5 and 32.5 round to even
    EXPECT_EQ(odd.High(0), 2);
    EXPECT_EQ(odd.Low(0), 25);
    EXPECT_EQ(odd.High(1), 32);
    EXPECT_EQ(TimelineRows(1e300).Low(3), RasterSurface::MaxCoordinate);
}
