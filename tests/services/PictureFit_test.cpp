/*
 * Checks that FitPictureToPage scales a picture to a page without changing its aspect ratio, and
 * that it refuses input it cannot fit by throwing PictureError. Every expected size in the table
 * is the picture times the smaller of two factors, page width over picture width and page height
 * over picture height, so one side meets the page edge.
 */
#include "services/PictureFit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FitCase {
    const char* Name;
    double PictureWidth, PictureHeight, PageWidth, PageHeight;
    double Width, Height;
};

class FitPictureToPageTest : public testing::TestWithParam<FitCase> {};

// For 640 x 480 on a 3000 x 2000 page the factors are 4.6875 and about 4.17, so the height fills
// 2000 and the width is 2000 * 640 / 480.
TEST_P(FitPictureToPageTest, KeepsTheRatioAndFillsOneSide) {
    const FitCase& c = GetParam();
    const FittedSize size = FitPictureToPage(c.PictureWidth, c.PictureHeight, c.PageWidth, c.PageHeight);
    EXPECT_DOUBLE_EQ(size.Width, c.Width);
    EXPECT_DOUBLE_EQ(size.Height, c.Height);
}

// A zero width still fits: its width factor is infinite, so the height factor 30 wins and gives a
// 0 x 3000 line.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitPictureToPageTest,
    testing::Values(
        // A portrait page 2000 x 3000.
        FitCase{"WideFillsTheWidth", 800, 400, 2000, 3000, 2000, 1000},
        FitCase{"TallFillsTheHeight", 300, 900, 2000, 3000, 1000, 3000},
        FitCase{"PageRatioFillsBoth", 400, 600, 2000, 3000, 2000, 3000},
        FitCase{"SmallPictureGrows", 4, 2, 2000, 3000, 2000, 1000},
        FitCase{"LandscapePageTallPicture", 640, 480, 3000, 2000, 2000 * 640.0 / 480, 2000},
        FitCase{"LandscapePageWidePicture", 1000, 100, 3000, 2000, 3000, 300},
        FitCase{"NoWidthIsALine", 0, 100, 2000, 3000, 0, 3000}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.Name); });

// A zero picture height, by contrast, is refused, as are pages without width or height, negative
// sizes, NaN and infinity.
TEST(FitPictureToPage, RefusesWhatCannotBeFitted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(FitPictureToPage(100, 0, 2000, 3000), PictureError);  // empty picture
    EXPECT_THROW(FitPictureToPage(100, 50, 2000, 0), PictureError);    // no printable height
    EXPECT_THROW(FitPictureToPage(100, 50, 0, 3000), PictureError);    // no printable width
    EXPECT_THROW(FitPictureToPage(-100, 50, 2000, 3000), PictureError);
    EXPECT_THROW(FitPictureToPage(nan, 50, 2000, 3000), PictureError);
    EXPECT_THROW(FitPictureToPage(100, 50, inf, 3000), PictureError);
}

}  // namespace
