#include "platform/RasterStrokes.h"

#include "platform/ParallelChunks.h"
#include "platform/RasterSurface.h"

#include <gtest/gtest.h>

#include <random>

// Strokes painted band by band on many threads give the pixels of painting
// each one at once, in order: overlapping strokes, strokes that reach past
// the surface or lie outside it, single pixels, surfaces of one band and of
// many.
TEST(RasterStrokes, PaintAsIfEachStrokeWerePaintedInTurn) {
    std::mt19937 random(7);
    ParallelChunks workers;
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{40, 7}, std::pair{37, 300}, std::pair{200, 1000}}) {
        RasterSurface expected(width, height), painted(width, height);
        RasterStrokes strokes(height);
        for (int k = 0; k < 400; ++k) {
            const std::uint32_t color = static_cast<std::uint32_t>(k + 1);
            const int a = between(-20, width + 20), b = between(-20, width + 20);
            const int c = between(-50, height + 50), d = between(-50, height + 50);
            expected.SetPen(color);
            if (k % 2 == 0) {  // a column
                strokes.Add(a, std::min(c, d), a, std::max(c, d), color);
                expected.VerticalRun(a, c, d);
            } else {  // a row
                strokes.Add(std::min(a, b), c, std::max(a, b), c, color);
                for (int x = std::min(a, b); x <= std::max(a, b); ++x) expected.SetPixel(x, c);
            }
        }
        strokes.PaintOn(painted, workers);
        EXPECT_EQ(painted.Pixels(), expected.Pixels()) << width << " x " << height;
    }
}

// Strokes kept in several sets and painted set after set give the pixels of
// one set that holds them all in that order, also where the strokes of
// neighbouring columns that share rows and colour run from one set into the
// next.
TEST(RasterStrokes, SetsPaintAsOneSetOfTheirStrokesInTurn) {
    std::mt19937 random(11);
    ParallelChunks workers;
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int width = 120, height = 200;
    RasterStrokes all(height);
    std::vector<RasterStrokes> sets(4, RasterStrokes(height));
    for (int k = 0; k < 600; ++k) {
        const auto color = static_cast<std::uint32_t>(between(1, 3));  // few colours: strokes join into boxes
        const int x = k < 300 ? k % width : between(-5, width + 5);
        const int y1 = k < 300 ? 40 : between(-20, height + 20), y2 = k < 300 ? 150 : between(y1, height + 40);
        RasterStrokes& set = sets[static_cast<std::size_t>(k * 4 / 600)];
        if (k % 7 == 0) {  // a row
            all.Add(x - 10, y1, x + 10, y1, color);
            set.Add(x - 10, y1, x + 10, y1, color);
        } else {
            all.Add(x, y1, x, y2, color);
            set.Add(x, y1, x, y2, color);
        }
    }
    RasterSurface expected(width, height), painted(width, height);
    all.PaintOn(expected, workers);
    RasterStrokes::PaintOn({&sets[0], &sets[1], &sets[2], &sets[3]}, painted, workers);
    EXPECT_EQ(painted.Pixels(), expected.Pixels());
}
