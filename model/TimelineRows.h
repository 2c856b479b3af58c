#pragma once

#include "platform/RasterSurface.h"

#include <cstdint>

// Vertical layout of the timeline rows: row j (the j-th visible PerfID) is
// 360 twips high; its levels lie 30 (high), 180 (execution thread) and 300
// (low) twips below the row's top. RowPixels is the surface's conversion of
// the 360-twip row; every level is rounded to a whole pixel, halves to even,
// and held to the surface's coordinate range. A whole RowPixels keeps every
// row in the same place on its own pitch, however many rows lie above it.
class TimelineRows {
public:
    static constexpr double RowHeightTwips = 360;
    static constexpr double TraceHighTwips = 30;
    static constexpr double ExecThreadTwips = 180;
    static constexpr double TraceLowTwips = 300;

    explicit TimelineRows(double RowPixels) : m_RowPixels(RowPixels) {}
    // The rows of a surface, on its own vertical scale.
    static TimelineRows Of(const RasterSurface& Surface) {
        return TimelineRows(Surface.ScaleTwipsToPixelsY(RowHeightTwips));
    }

    int High(int Row) const { return Level(Row, TraceHighTwips); }
    int Low(int Row) const { return Level(Row, TraceLowTwips); }
    int ExecThread(int Row) const { return Level(Row, ExecThreadTwips); }
    double RowHeightPixels() const { return m_RowPixels; }
    // The row of the whole pixel Y (negative above row 0), the rows' top
    // edge lying Top pixels below the top of pixel 0: the row whose label
    // the screen paints on that pixel. The screen puts an edge that falls
    // inside a pixel on the pixel boundary nearest it, halves to the next
    // pixel, so a pixel is the row's that holds its centre, a centre on an
    // edge going to the row above. Counted in integers of 1/65536 pixel, so
    // that no fraction of a pixel in the pitch or the top is lost.
    std::int64_t RowOfPixel(std::int64_t Y, double Top = 0) const;

private:
    // k x 360 x Row + k x Offset, with k x 360 the row's pixels: exact
    // wherever the true value is a half.
    int Level(int Row, double OffsetTwips) const {
        return RasterSurface::ToPixel(m_RowPixels * Row + m_RowPixels * OffsetTwips / RowHeightTwips);
    }

    double m_RowPixels;
};
