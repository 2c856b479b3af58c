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
