/*
 * Tests that PlotLine turns points in device coordinates into pieces of integer pixels. A piece
 * ends where a point is not finite or where the line leaves the box, and a new piece starts where
 * it comes back in. With reduction on, each pixel column is cut down to a few points. A helper
 * builds a line over a 0 to 100 box, and another renders its pieces as "|" followed by the "x,y"
 * pairs of each piece.
 */
#include "model/PlotLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<std::vector<PlotLine::Pixel>>;

// Values are device coordinates; the box is 0 to 100 both ways.
Pixels PiecesOf(const std::vector<PlotLine::Point>& points, bool reduce) {
    // Each piece is copied out while the line is still alive.
    const PlotLine line(points, {1, 0, 1, 0}, {0, 0, 100, 100}, reduce);
    Pixels pieces;
    for (std::size_t p = 0; p < line.Pieces(); ++p) {
        const auto piece = line.Piece(p);
        pieces.emplace_back(piece.begin(), piece.end());
    }
    return pieces;
}

// An empty string means the line produced no pieces.
std::string Text(const Pixels& pieces) {
    std::ostringstream text;
    for (const auto& piece : pieces) {
        text << "|";
        for (const auto& pixel : piece) text << " " << pixel.X << "," << pixel.Y;
    }
    return text.str();
}

// 1.9,2.1 lands in pixel 1,2 and 99.999 in 99. When reduced, column 5 of 4,9,3,1,8,5 keeps the
// first point 4, the extremes 9 and 1 in the order they occur, and the last point 5. A column
// whose first and last points are already its extremes keeps just those two. Leaving the box at x
// 100 ends the piece there, and re-entering starts a new piece at 100,70.
TEST(PlotLine, PointsBecomePiecesOfPixels) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* Name;
        std::vector<PlotLine::Point> Points;
        bool Reduce;
        const char* Pieces;
    } cases[] = {
        {"pixel a point falls in", {{1.9, 2.1}, {3.5, -0.0}, {4, 99.999}}, false, "| 1,2 3,0 4,99"},
        {"every point of a column kept", {{5.1, 1}, {5.2, 9}, {5.3, 3}, {5.4, 7}, {5.5, 2}, {6, 0}}, false,
         "| 5,1 5,9 5,3 5,7 5,2 6,0"},
        {"first, lowest, highest, last", {{5.1, 4}, {5.2, 9}, {5.3, 3}, {5.4, 1}, {5.5, 8}, {5.6, 5}, {7, 0}}, true,
         "| 5,4 5,9 5,1 5,5 7,0"},
        {"highest before lowest", {{5, 4}, {5, 1}, {5, 2}, {5, 9}, {5, 3}, {6, 3}}, true, "| 5,4 5,1 5,9 5,3 6,3"},
        {"extremes at the ends", {{5, 1}, {5, 4}, {5, 2}, {5, 6}, {5, 9}}, true, "| 5,1 5,9"},
        {"one pixel", {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}}, true, "| 5,5 5,5"},
        {"not finite breaks the line", {{1, 1}, {2, nan}, {3, 3}, {4, 4}, {inf, 5}, {6, 6}}, false, "| 1,1| 3,3 4,4| 6,6"},
        {"leaves and enters the box", {{50, 50}, {150, 50}, {150, 70}, {50, 70}}, false, "| 50,50 100,50| 100,70 50,70"},
        {"crosses the box", {{-50, 50}, {150, 50}}, false, "| 0,50 100,50"},
        {"passes the box by", {{-50, 50}, {40, 160}, {-50, 250}}, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(PiecesOf(c.Points, c.Reduce)), c.Pieces) << c.Name;
}

}  // namespace
