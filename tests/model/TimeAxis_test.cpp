/*
 * Checks TimeAxis, which maps times to whole pixel columns: its rounding (halves to even), its
 * clamping to ±RasterSurface::MaxCoordinate, AtOrLeftOf, which must equal PixelX(t) <= column for
 * any time, and ColumnLimit, the first time right of a column. Random axes come from fixed seeds,
 * so failures repeat.
 */
#include "model/TimeAxis.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

TEST(TimeAxis, PlacesTimesOnWholePixels) {
    const TimeAxis axis(100, 500, 1000);  // 2 pixels per microsecond
    EXPECT_EQ(axis.PixelX(100), 0);
    EXPECT_EQ(axis.PixelX(100.25), 0);  // 0.5: halves to even
    EXPECT_EQ(axis.PixelX(100.75), 2);  // 1.5
    EXPECT_EQ(axis.PixelX(600), 1000);
    EXPECT_EQ(axis.RightEnd(), 1000);
    // Times beyond any column, infinity included, are clamped to the surface's coordinate range.
    EXPECT_EQ(axis.PixelX(-1e300), -RasterSurface::MaxCoordinate);
    EXPECT_EQ(axis.PixelX(std::numeric_limits<double>::infinity()), RasterSurface::MaxCoordinate);
    EXPECT_EQ(TimeAxis(0, 0, 1000).PixelX(55), 0);  // no width: everything at 0
}

// The column test used to find the states of a column agrees with rounding.
TEST(TimeAxis, AtOrLeftOfAgreesWithPixelX) {
    std::mt19937_64 random(7);
    const double inf = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 200; ++round) {
        const double start = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
        // Widths run from 1e-3 to 1e9 on a log scale, spreading pixels per unit time over many
        // magnitudes.
        const double width = std::pow(10.0, std::uniform_real_distribution<double>(-3, 9)(random));
        const TimeAxis axis(start, width, 1 + static_cast<int>(random() % 3000));
        for (int i = 0; i < 500; ++i) {
            double t = start + std::uniform_real_distribution<double>(-0.2, 1.2)(random) * width;
            // Every 50th time becomes an infinity, +inf at multiples of 100 and -inf at the
            // others, to reach the clamped ends.
            if (i % 50 == 0) t = (i % 100 == 0) ? inf : -inf;
            const int x = axis.PixelX(t);
            // A disagreement with rounding would show next to x; the random column, -5 to 2994,
            // also goes past the surface.
            for (int column : {x - 1, x, x + 1, static_cast<int>(random() % 3000) - 5}) {
                ASSERT_EQ(axis.AtOrLeftOf(t, column), x <= column) << t << " " << column;
            }
        }
        // Exact halves: 2 pixels per microsecond puts every 0.25 us on one.
        const TimeAxis halves(0, 500, 1000);
        for (int k = -10; k < 2010; ++k) {
            // Odd k land on an exact half pixel, e.g. k = 1: t 0.25, x 0.5, so the tie must break
            // as in PixelX.
            const double t = k * 0.25;
            const int x = halves.PixelX(t);
            for (int column : {x - 1, x, x + 1}) ASSERT_EQ(halves.AtOrLeftOf(t, column), x <= column);
        }
    }
    const TimeAxis zero(0, 0, 1000);
    EXPECT_EQ(zero.AtOrLeftOf(inf, -1), zero.PixelX(inf) <= -1);
    EXPECT_EQ(zero.AtOrLeftOf(inf, 0), zero.PixelX(inf) <= 0);
    const TimeAxis huge(0, 1, 2000000000);
    EXPECT_TRUE(huge.AtOrLeftOf(1e300, RasterSurface::MaxCoordinate));
}

TEST(TimeAxis, ColumnLimitSplitsTheTimesExactly) {
    std::mt19937_64 random(11);
    for (int round = 0; round < 100; ++round) {
        const double start = std::uniform_real_distribution<double>(-1e9, 1e9)(random);
        const double width = std::pow(10.0, std::uniform_real_distribution<double>(-3, 12)(random));
        const int surface = 1 + static_cast<int>(random() % 3000);
        const TimeAxis axis(start, width, surface);
        for (int column : {-3, 0, 1, surface / 2, surface - 1, surface, surface + 7}) {
            const double limit = axis.ColumnLimit(column);
            // below is the largest double under the limit, so the two asserts leave no time
            // between the columns.
            const double below = std::nextafter(limit, -std::numeric_limits<double>::infinity());
            ASSERT_TRUE(axis.AtOrLeftOf(below, column)) << start << " " << width << " " << column;
            ASSERT_FALSE(axis.AtOrLeftOf(limit, column)) << start << " " << width << " " << column;
        }
    }
    const TimeAxis none(5, 0, 100);  // every time in column 0
    EXPECT_EQ(none.ColumnLimit(0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(none.ColumnLimit(-1), -std::numeric_limits<double>::max());
}
