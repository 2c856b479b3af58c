#pragma once

#include "platform/LargeArray.h"
#include "platform/RasterPen.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A retained drawing surface of 32-bit pixels, drawn with a current point.
//
// Colours are RGB values with red in the low byte (&HBBGGRR); pixels hold
// the same values. Coordinates are whole pixels, (0, 0) the top left;
// everything outside the surface is clipped.
//
// Drawing rules:
// - LineTo draws from the current point to the new point, leaving out the
//   new point's own pixel, and makes the new point current. A line to the
//   current point itself draws nothing.
// - Rectangle draws the outline of the box with both corners included, each
//   outline pixel exactly once.
// - The Copy pen replaces a pixel with the pen colour; the Xor pen replaces
//   it with pixel XOR pen colour, so drawing a figure twice restores the
//   surface.
// - The Dotted style draws every other pixel of a line, starting with its
//   first pixel; on a rectangle, the outline pixels whose distance (x + y)
//   from the top-left corner is even. The gaps are left untouched.
//
// The surface draws with a pen of its own; RasterPen draws with others.
class RasterSurface {
public:
    using PenMode = RasterPenState::Mode;
    using PenStyle = RasterPenState::Style;

    // Coordinates are held to +-MaxCoordinate before they are drawn.
    static constexpr int MaxCoordinate = 1 << 24;

    explicit RasterSurface(int width = 0, int height = 0, double twipsPerPixelY = 15.0);

    // New size; the content is cleared to the background colour.
    void Resize(int width, int height);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Vertical scale: Pixels pixels to every Twips twips (1 to 15 at 96
    // DPI). Kept as the pair, so that whole multiples of Twips convert to
    // whole multiples of Pixels exactly.
    void SetVerticalScale(double pixels, double twips);
    void SetTwipsPerPixelY(double twipsPerPixel) { SetVerticalScale(1, twipsPerPixel); }
    double TwipsPerPixelY() const { return m_ScaleTwips / m_ScalePixels; }
    // A vertical length in twips as pixels, not rounded.
    double ScaleTwipsToPixelsY(double twips) const { return twips * m_ScalePixels / m_ScaleTwips; }

    void SetBackColor(std::uint32_t color) { m_BackColor = color & 0xFFFFFF; }
    std::uint32_t BackColor() const { return m_BackColor; }
    // Fills the surface, or its rows First .. End - 1 (held to the
    // surface), with the background colour.
    void Clear();
    void ClearRows(int First, int End);

    void SetPen(std::uint32_t color, PenMode mode = PenMode::Copy, PenStyle style = PenStyle::Solid) {
        Pen().SetPen(color, mode, style);
    }
    std::uint32_t PenColor() const { return m_Pen.Color; }

    void MoveTo(int x, int y) { Pen().MoveTo(x, y); }
    void LineTo(int x, int y) { Pen().LineTo(x, y); }
    int CurrentX() const { return m_Pen.X; }
    int CurrentY() const { return m_Pen.Y; }

    void Rectangle(int x1, int y1, int x2, int y2) { Pen().Rectangle(x1, y1, x2, y2); }

    // Paints the single pixel (x, y) with the pen; the current point stays.
    void SetPixel(int x, int y) { Pen().SetPixel(x, y); }
    // Paints every pixel from (x, y1) to (x, y2), both included, with the
    // pen's colour and mode (solid); the current point stays.
    void VerticalRun(int x, int y1, int y2) { Pen().VerticalRun(x, y1, y2); }
    // VerticalRun(x, y1, y2) for every x of Columns, painted row by row.
    void VerticalRuns(std::vector<int> Columns, int y1, int y2) { Pen().VerticalRuns(Columns, y1, y2); }

    // The pixel at (x, y); 0 outside the surface.
    std::uint32_t Pixel(int x, int y) const;
    // Row-major pixels, Width() per row.
    using PixelStore = std::vector<std::uint32_t, LargeBlockAllocator<std::uint32_t>>;
    const PixelStore& Pixels() const { return m_Pixels; }

    // A coordinate in pixels as a whole pixel: rounded (halves to even) and
    // held to +-MaxCoordinate; a value that is not a number gives 0.
    static int ToPixel(double value);

    // Shows the drawing: calls the refresh handler (the widget that shows
    // the surface repaints itself).
    void Refresh();
    void SetRefreshHandler(std::function<void()> handler) { m_RefreshHandler = std::move(handler); }
    int RefreshCount() const { return m_RefreshCount; }

private:
    friend class RasterPen;
    friend class RasterStrokes;
    RasterPen Pen() { return RasterPen(*this, m_Pen); }

    int m_Width = 0;
    int m_Height = 0;
    double m_ScalePixels = 1.0;
    double m_ScaleTwips = 15.0;
    PixelStore m_Pixels;
    std::uint32_t m_BackColor = 0;
    RasterPenState m_Pen;
    int m_RefreshCount = 0;
    std::function<void()> m_RefreshHandler;
};
