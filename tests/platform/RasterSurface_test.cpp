/*
 * Tests RasterSurface drawing: lines that leave out their end pixel, clipping and clamping of
 * coordinates, Xor and dotted pens, rectangle outlines, vertical runs, twip scaling, clearing and
 * refresh. Most checks compare the pixels that differ from the back colour, gathered by Lit, with
 * a set written out by hand or rebuilt from the stepping rule in integer arithmetic.
 */
#include "platform/RasterSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

namespace {

using Pen = RasterSurface::PenMode;
using Style = RasterSurface::PenStyle;
using PixelSet = std::set<std::pair<int, int>>;

// Scans every pixel; one drawn in the back colour, or toggled back to it by Xor, counts as unlit.
PixelSet Lit(const RasterSurface& s) {
    PixelSet lit;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != s.BackColor()) lit.insert({x, y});
    return lit;
}

}  // namespace

TEST(RasterSurface, LineLeavesOutItsEndPixel) {
    struct Case {
        int x0, y0, x1, y1;
        PixelSet expected;
    };
    // Each case lists the pixels from the start up to but not including the end, so a zero-length
    // line lights nothing. For 0,0 to 4,2 the steps at x = 1, 2 and 3 give y = 0.5, 1 and 1.5,
    // rounded up to 1, 1 and 2.
    const Case cases[] = {
        {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {4, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}}},
        {2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
        {2, 3, 2, 0, {{2, 3}, {2, 2}, {2, 1}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {5, 5, 5, 5, {}},
    };
    for (const Case& c : cases) {
        RasterSurface s(8, 8);
        s.SetPen(0xFFFFFF);
        s.MoveTo(c.x0, c.y0);
        s.LineTo(c.x1, c.y1);
        EXPECT_EQ(Lit(s), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(s.CurrentX(), c.x1);
        EXPECT_EQ(s.CurrentY(), c.y1);
    }
}

TEST(RasterSurface, PolylineJoinsWithoutGaps) {
    RasterSurface s(6, 6);
    s.SetPen(0x00FF00);
    s.MoveTo(0, 1);
    s.LineTo(3, 1);
    s.LineTo(3, 4);
    // The second segment starts on 3,1, which the first left out, so the corner is drawn once and
    // there is no gap.
    EXPECT_EQ(Lit(s), (PixelSet{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(s.Pixel(3, 1), 0x00FF00u);
}

TEST(RasterSurface, ClipsAndClampsHugeAndNonFiniteCoordinates) {
    RasterSurface s(10, 4);
    s.SetPen(0xFFFFFF);
    s.MoveTo(-2000000000, 2);
    s.LineTo(2000000000, 2);
    EXPECT_EQ(Lit(s).size(), 10u);
    // The lit row shows the line was clipped, while the stored end point is clamped.
    EXPECT_EQ(s.CurrentX(), RasterSurface::MaxCoordinate);

    // NaN maps to 0 and infinities clamp to MaxCoordinate with their sign; halves go to the even
    // neighbour, so 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    EXPECT_EQ(RasterSurface::ToPixel(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RasterSurface::ToPixel(std::numeric_limits<double>::infinity()),
              RasterSurface::MaxCoordinate);
    EXPECT_EQ(RasterSurface::ToPixel(-1e300), -RasterSurface::MaxCoordinate);
    EXPECT_EQ(RasterSurface::ToPixel(2.5), 2);
    EXPECT_EQ(RasterSurface::ToPixel(3.5), 4);
    EXPECT_EQ(RasterSurface::ToPixel(-0.5), 0);
    EXPECT_EQ(Lit(RasterSurface(0, 0)).size(), 0u);
}

TEST(RasterSurface, SlantedLineOutsideStaysExact) {
    // A long line clipped by the surface lights the same pixels as the part
    // of it that lies on a larger surface.
    RasterSurface big(60, 20);
    RasterSurface small(20, 20);
    // The same line starts far left of both surfaces; the small one must clip it without shifting
    // the rows its visible part lands on.
    for (RasterSurface* s : {&big, &small}) {
        s->SetPen(0xFFFFFF);
        s->MoveTo(-37, 2);
        s->LineTo(55, 17);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(big.Pixel(x, y), small.Pixel(x, y)) << x << "," << y;
}

TEST(RasterSurface, XorDrawnTwiceRestoresTheSurface) {
    RasterSurface s(12, 9);
    s.SetBackColor(0x123456);
    s.Clear();
    s.SetPen(0x0000FF);
    s.MoveTo(0, 0);
    s.LineTo(11, 8);
    const auto before = s.Pixels();
    for (Style style : {Style::Solid, Style::Dotted}) {
        // Each pass toggles the same pixels, so two passes restore every one of them however the
        // shapes overlap.
        for (int pass = 0; pass < 2; ++pass) {
            s.SetPen(0x00FFFF, Pen::Xor, style);
            s.Rectangle(9, 1, 2, 7);
            s.Rectangle(4, 0, 4, 12);  // zero width, reaching past the bottom
            s.MoveTo(5, 0);
            s.LineTo(5, 9);
        }
        EXPECT_EQ(s.Pixels(), before);
    }
    s.SetPen(0x00FFFF, Pen::Xor);
    s.SetPixel(3, 3);
    EXPECT_EQ(s.Pixel(3, 3), 0x123456u ^ 0x00FFFFu);
}

TEST(RasterSurface, RectangleOutlineIncludesBothCorners) {
    RasterSurface s(8, 8);
    s.SetPen(0xFFFFFF, Pen::Xor);
    // The corners come in any order and both are included: x runs from 2 to 5 and y from 1 to 4.
    // Under Xor a corner drawn by two edges would cancel out.
    s.Rectangle(5, 4, 2, 1);
    PixelSet expected;
    for (int x = 2; x <= 5; ++x) expected.insert({x, 1}), expected.insert({x, 4});
    for (int y = 2; y <= 3; ++y) expected.insert({2, y}), expected.insert({5, y});
    EXPECT_EQ(Lit(s), expected);  // every outline pixel toggled exactly once
}

TEST(RasterSurface, DottedStyleSkipsEveryOtherPixel) {
    RasterSurface s(8, 8);
    s.SetPen(0xFFFFFF, Pen::Copy, Style::Dotted);
    s.MoveTo(3, 0);
    s.LineTo(3, 7);
    // Steps 0, 2, 4 and 6 are lit; step 7 is the left-out end.
    EXPECT_EQ(Lit(s), (PixelSet{{3, 0}, {3, 2}, {3, 4}, {3, 6}}));
}

TEST(RasterSurface, ScaleClearAndRefresh) {
    RasterSurface s(4, 3, 15.0);
    EXPECT_DOUBLE_EQ(s.ScaleTwipsToPixelsY(360), 24.0);
    s.SetTwipsPerPixelY(12.0);
    EXPECT_DOUBLE_EQ(s.ScaleTwipsToPixelsY(360), 30.0);
    // 27 pixels for each 360 twips, so 63 such rows give exactly 1701 pixels, compared without
    // tolerance.
    s.SetVerticalScale(27, 360);  // whole rows of 360 twips stay whole
    EXPECT_EQ(s.ScaleTwipsToPixelsY(360 * 63), 27.0 * 63);
    s.SetTwipsPerPixelY(0);  // absurd scale falls back to 96 DPI
    EXPECT_DOUBLE_EQ(s.TwipsPerPixelY(), 15.0);
    // A near-zero pixel count is refused the same way.
    s.SetVerticalScale(1e-320, 360);
    EXPECT_DOUBLE_EQ(s.TwipsPerPixelY(), 15.0);

    s.SetPen(0xFF);
    s.SetPixel(1, 1);
    s.SetBackColor(0x0A0B0C);
    s.Clear();
    EXPECT_EQ(s.Pixel(1, 1), 0x0A0B0Cu);
    EXPECT_EQ(s.Pixel(-1, 0), 0u);

    int shown = 0;
    s.SetRefreshHandler([&] { ++shown; });
    s.Refresh();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.RefreshCount(), 1);
}

// Random lines, solid and dotted, against the rule written out pixel by
// pixel: step i of n = max(|dx|, |dy|) lies at start + i x (dx, dy) / n,
// rounded halves upwards, for i from 0 to n - 1.
TEST(RasterSurface, LinesFollowTheRuleExactly) {
    std::uint64_t seed = 12345;
    auto next = [&](int lo, int hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
    };
    // Rounds i * d / n to nearest with halves upward, as floor((2id + n) / 2n); C++ division
    // truncates toward zero, so a negative inexact quotient is moved down one. For i = 1, d = -3,
    // n = 4: -2 / 8 truncates to 0 and is corrected to -1, the rounding of -0.75.
    auto roundedStep = [](long long i, long long d, long long n) {
        const long long num = 2 * i * d + n, den = 2 * n;
        long long q = num / den;
        if (num % den != 0 && num < 0) --q;
        return q;
    };
    for (int round = 0; round < 3000; ++round) {
        const int x0 = next(-50, 80), y0 = next(-50, 80), x1 = next(-50, 80), y1 = next(-50, 80);
        const Style style = round % 2 ? Style::Dotted : Style::Solid;
        RasterSurface s(40, 30);
        s.SetPen(0xABCDEF, Pen::Copy, style);
        s.MoveTo(x0, y0);
        s.LineTo(x1, y1);
        PixelSet expected;
        const long long dx = x1 - x0, dy = y1 - y0;
        const long long n = std::max(std::llabs(dx), std::llabs(dy));
        for (long long i = 0; i < n; ++i) {
            if (style == Style::Dotted && i % 2) continue;
            // The major axis moves one pixel per step; only the minor axis is rounded.
            const bool xMajor = std::llabs(dx) >= std::llabs(dy);
            const long long x = xMajor ? x0 + i * (dx > 0 ? 1 : -1) : x0 + roundedStep(i, dx, n);
            const long long y = xMajor ? y0 + roundedStep(i, dy, n) : y0 + i * (dy > 0 ? 1 : -1);
            if (x >= 0 && x < 40 && y >= 0 && y < 30) expected.insert({static_cast<int>(x), static_cast<int>(y)});
        }
        ASSERT_EQ(Lit(s), expected) << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
}

TEST(RasterSurface, VerticalRunIncludesBothEndsAndKeepsThePoint) {
    RasterSurface s(4, 6);
    s.SetPen(0x112233);
    s.MoveTo(1, 1);
    s.VerticalRun(2, 4, 1);
    s.VerticalRun(3, -5, 50);  // clipped
    s.VerticalRun(9, 0, 5);    // outside
    PixelSet expected{{2, 1}, {2, 2}, {2, 3}, {2, 4}};
    for (int y = 0; y < 6; ++y) expected.insert({3, y});
    EXPECT_EQ(Lit(s), expected);
    EXPECT_EQ(s.CurrentX(), 1);
    s.SetPen(0x112233, Pen::Xor);
    s.VerticalRun(2, 1, 4);
    EXPECT_EQ(s.Pixel(2, 3), 0u);

    RasterSurface a(6, 5), b(6, 5);
    a.SetPen(0x445566);
    b.SetPen(0x445566);
    for (int x : {4, -1, 1, 9}) a.VerticalRun(x, 3, 1);
    // One VerticalRuns call must match a VerticalRun per column, off-surface columns included.
    b.VerticalRuns({4, -1, 1, 9}, 3, 1);
    EXPECT_EQ(a.Pixels(), b.Pixels());
    // Neighbouring and repeated columns, with both pens.
    for (const Pen mode : {Pen::Copy, Pen::Xor}) {
        RasterSurface c(9, 5), d(9, 5);
        c.SetPen(0x445566, mode);
        d.SetPen(0x445566, mode);
        // Column 3 appears twice, so under Xor it toggles back; the batched call must match
        // running each column in turn.
        const std::vector<int> columns{5, 2, 3, 3, 4, 8, 0};
        for (int x : columns) c.VerticalRun(x, 0, 4);
        d.VerticalRuns(columns, 4, 0);
        EXPECT_EQ(c.Pixels(), d.Pixels());
    }
}
