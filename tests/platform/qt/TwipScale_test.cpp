/*
 * Tests TwipScale: choosing twips per pixel from a font's letter width, line height and DPI, and
 * converting between twips and pixels at a fixed scale.
 */
#include "platform/qt/TwipScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FontCase {
    const char* Name;
    double LetterWidth;
    double LineHeight;
    double Dpi;
    double TwipsPerPixel;
};

class TwipScaleForFont : public testing::TestWithParam<FontCase> {};

}  // namespace

// The design font at 96 DPI keeps 15 twips per pixel; a wider or taller font
// gets proportionally fewer, never more than the screen's own scale.
TEST_P(TwipScaleForFont, FollowsTheWiderOfLetterAndLine) {
    const FontCase& c = GetParam();
    // The expected values fit the smallest of 15 * 96 / Dpi, 15 * 5.5 / LetterWidth and 15 * 13 /
    // LineHeight, with NaN or zero inputs left out: TallerLines gives 15 * 13 / 26 = 7.5.
    EXPECT_NEAR(TwipScale::ForFontMetrics(c.LetterWidth, c.LineHeight, c.Dpi).TwipsPerPixel(), c.TwipsPerPixel, 1e-9);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, TwipScaleForFont,
    testing::Values(FontCase{"DesignFont", 5.5, 13, 96, 15}, FontCase{"WiderLetters", 7.4, 14, 96, 15 * 5.5 / 7.4},
                    FontCase{"TallerLines", 5.5, 26, 96, 7.5}, FontCase{"SmallerFontKeepsTheScreenScale", 4, 10, 96, 15},
                    FontCase{"HigherDpi", 11, 26, 192, 7.5}, FontCase{"HigherDpiSmallFont", 5.5, 13, 192, 7.5},
                    FontCase{"UnknownMetrics", NaN, 0, 96, 15}, FontCase{"UnknownDpi", 5.5, 13, 0, 15}),
    [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.Name); });

TEST(TwipScale, ConvertsBothWays) {
    const TwipScale scale(12);
    EXPECT_EQ(scale.Px(360), 30);
    EXPECT_EQ(scale.Px(1005), 84);  // 83.75 rounds up
    EXPECT_DOUBLE_EQ(scale.Twips(30), 360);
    // Each of left, top, width and height is converted alone: 1215 / 12 = 101.25 gives 101.
    EXPECT_EQ(scale.Rect(120, 240, 1215, 375), QRect(10, 20, 101, 31));
}
