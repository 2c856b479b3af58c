#pragma once

#include "platform/RasterSurface.h"

// Vertical layout of the timeline rows: row j (the j-th visible PerfID) is
// 360 twips high; its levels lie 30 (high), 180 (execution thread) and 300
// (low) twips below the row's top. PixelsPerTwip is the surface's vertical
// scale; every level is rounded to a whole pixel, halves to even, and held
// to the surface's coordinate range.
class TimelineRows {
public:
    static constexpr double RowHeightTwips = 360;
    static constexpr double TraceHighTwips = 30;
    static constexpr double ExecThreadTwips = 180;
    static constexpr double TraceLowTwips = 300;

    explicit TimelineRows(double PixelsPerTwip) : m_K(PixelsPerTwip) {}

    int High(int Row) const { return Level(Row, TraceHighTwips); }
    int Low(int Row) const { return Level(Row, TraceLowTwips); }
    int ExecThread(int Row) const { return Level(Row, ExecThreadTwips); }
    double RowHeightPixels() const { return m_K * RowHeightTwips; }

private:
    int Level(int Row, double OffsetTwips) const {
        return RasterSurface::ToPixel(m_K * RowHeightTwips * Row + m_K * OffsetTwips);
    }

    double m_K;
};
