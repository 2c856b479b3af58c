#pragma once

#include <cstdint>
#include <vector>

class RasterSurface;

// A pen's colour, mode and style and its current point.
struct RasterPenState {
    enum class Mode { Copy, Xor };
    enum class Style { Solid, Dotted };

    std::uint32_t Color = 0;
    Mode PenMode = Mode::Copy;
    Style PenStyle = Style::Solid;
    int X = 0;
    int Y = 0;
};

// Draws on the pixels of a surface by its drawing rules (RasterSurface) with
// a pen state of its own. Pens with states of their own may draw on one
// surface at the same time, each on pixels that no other touches.
class RasterPen {
public:
    RasterPen(RasterSurface& Surface, RasterPenState& State) : m_Surface(Surface), m_State(State) {}

    void SetPen(std::uint32_t Color, RasterPenState::Mode Mode = RasterPenState::Mode::Copy,
                RasterPenState::Style Style = RasterPenState::Style::Solid);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void SetPixel(int x, int y);
    void VerticalRun(int x, int y1, int y2);
    // VerticalRun in each of Columns, which serves as scratch space and is
    // left changed: no memory is taken.
    void VerticalRuns(std::vector<int>& Columns, int y1, int y2);

private:
    void Plot(int x, int y);
    void DrawLine(int x0, int y0, int x1, int y1);
    // The first pixel of row y (on the surface).
    std::uint32_t* Row(int y) const;

    RasterSurface& m_Surface;
    RasterPenState& m_State;
};
