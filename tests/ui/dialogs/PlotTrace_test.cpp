// The plot's trace drawn with at most four points per pixel column gives the
// pixels of drawing every point.
#include "ui/dialogs/PlotTrace.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Point = PlotLine::Point;
using Series = std::vector<Point>;

// A plot area of 400 x 300 at a fractional place, showing x 0 to 1000 and
// y 0 to 100.
const QRectF Area(31.25, 12.5, 400.5, 300.25);
// XMax and YMax are the upper ends of the axes passed to FrameOf, and the series below are built
// against them.
constexpr double XMax = 1000;
constexpr double YMax = 100;

// Each case is drawn under every View, so the reduced trace must match at whole and fractional
// device pixel ratios, and at offsets that put the area off whole pixels.
struct View {
    double Ratio;     // device pixels per pixel
    QPointF Offset;   // of the chart in its window
};

// Draws the series into a white image of 480 x 340 logical pixels. That is enough for the area's
// far corner (431.75, 312.75) moved by the largest offset (11.3, 7.7). The frame is taken from the
// painter after translate, so mapping and clipping see the offset. When line is given, it receives
// the PlotLine that was drawn, so its size can be checked.
QImage Render(const Series& points, const View& view, bool reduce, PlotLine* line = nullptr) {
    // QSize times a ratio rounds each side: at 1.5 the image is 720 x 510 device pixels.
    QImage image(QSize(480, 340) * view.Ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(view.Ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(view.Offset);
    const PlotTrace::DeviceFrame frame = PlotTrace::FrameOf(painter, Area, 0, XMax, 0, YMax);
    PlotLine drawn(points, frame.Map, frame.Clip, reduce);
    PlotTrace::Draw(painter, QPen(QColor(0, 0, 255), 1), frame, drawn);
    if (line) *line = drawn;
    return image;
}

// Counts non-white pixels over the whole image in device pixels. It shows that a case draws
// something, and it reports both counts on a mismatch.
int Coloured(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

// Series of many points per pixel column, and the awkward ones.
Series Make(const std::function<Point(int, std::mt19937_64&)>& point, int count) {
    // A fixed seed makes every run build the same series, so a failure repeats.
    std::mt19937_64 random(7);
    Series series;
    for (int i = 0; i < count; ++i) series.push_back(point(i, random));
    return series;
}

double Uniform(std::mt19937_64& random, double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(random);
}

struct Case {
    std::string Name;
    Series Points;
    bool Monotonic = true;  // x never goes back, no gaps: one piece
};

std::vector<Case> Cases() {
    // 200000 points over 1000 units give a step of 0.005. A column at ratio 1 is 1000 / 400.5 ≈
    // 2.497 units, so about 500 points fall in each.
    constexpr int Dense = 200000;
    const double step = XMax / Dense;
    double walk = 50;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A pixel column is 1000 / 400.5 units wide; x close to its edges.
    const double column = XMax / Area.width();
    return {
        {"random walk", Make([&](int i, auto& r) {
             // walk is captured by reference and carried from point to point; the clamp keeps it
             // within the y axis.
             walk = std::clamp(walk + Uniform(r, -1, 1), 0.0, YMax);
             return Point{i * step, walk};
         }, Dense)},
        {"noise", Make([&](int i, auto& r) { return Point{i * step, Uniform(r, 0, YMax)}; }, Dense)},
        {"two levels", Make([&](int i, auto&) { return Point{i * step, i % 2 ? 10.0 : 90.0}; }, Dense)},
        {"a few points per column", Make([&](int i, auto& r) { return Point{i * 0.6, Uniform(r, 0, YMax)}; }, 1600)},
        {"x back and forth", Make([&](int, auto& r) { return Point{Uniform(r, 0, XMax), Uniform(r, 0, YMax)}; }, 20000), false},
        {"at column edges", Make([&](int i, auto& r) {
             // i / 8 is integer division, so eight points in a row share an edge, each moved below
             // or above it by less than 1e-9.
             const double edge = (i / 8) * column;
             return Point{edge + (i % 2 ? 1e-9 : -1e-9) * Uniform(r, 0, 1), 50 + 49 * std::sin(i * 0.37)};
         }, 40000)},
        {"flat", Make([&](int i, auto&) { return Point{i * step, 33.3}; }, Dense)},
        {"one pixel", Make([&](int, auto&) { return Point{500, 50}; }, 1000)},
        {"beyond the axes, with gaps", Make([&](int i, auto& r) {
             // i = 0 falls here too, so the series starts with a NaN. The other points run x from
             // -100 to 1100 and y from -60 to 160, past both axes on both sides.
             if (i % 997 == 0) return Point{i * step, nan};
             if (i % 1499 == 0) return Point{inf, 50};
             return Point{i * step * 1.2 - 100, Uniform(r, -60, 160)};
         }, Dense), false},
        {"huge values", Make([&](int i, auto& r) {
             // Every third point is huge: odd i gives 1e300 (i = 3) and even i gives -1e300 (i =
             // 6).
             return Point{i * 10.0, i % 3 ? Uniform(r, 0, YMax) : (i % 2 ? 1e300 : -1e300)};
         }, 300), false},
    };
}

TEST(PlotTrace, ReducedTraceGivesThePixelsOfEveryPoint) {
    const View views[] = {{1, {0, 0}}, {1, {11.3, 7.7}}, {1.5, {3, 3}}, {2, {0.5, 0.25}}};
    for (const Case& c : Cases()) {
        for (const View& view : views) {
            PlotLine reduced;
            const QImage every = Render(c.Points, view, false);
            const QImage few = Render(c.Points, view, true, &reduced);
            // Checked first, so the equality below cannot come from two blank images.
            ASSERT_GT(Coloured(every), 0) << c.Name;
            EXPECT_TRUE(every == few) << c.Name << " at ratio " << view.Ratio << ": "
                                      << Coloured(every) << " and " << Coloured(few) << " pixels";
            // At most four points per pixel column.
            if (c.Monotonic) {
                // At ratio 1 the bound is 4 * 406.5 = 1626 points, and at ratio 2 it is 3252. The
                // +6 allows six columns beyond the area's width.
                EXPECT_LE(reduced.Size(), 4 * (Area.width() + 6) * view.Ratio) << c.Name;
            }
        }
    }
}

}  // namespace
