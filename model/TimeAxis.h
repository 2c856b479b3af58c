#pragma once

#include "platform/RasterSurface.h"

#include <cmath>

// The mapping of times to pixel columns of a view: the x of a time is
// (t - start) x (surface width / view width), rounded to a whole pixel
// (halves to even) and held to the surface's coordinate range. Traces,
// markers and the execution-thread line all place their times with it, so
// they line up exactly.
class TimeAxis {
public:
    TimeAxis(double StartTime, double Width, int SurfaceWidth)
        : m_StartTime(StartTime),
          m_PixelsPerUs(Width > 0 ? SurfaceWidth / Width : 0.0),
          m_RightEnd(RasterSurface::ToPixel(Width * m_PixelsPerUs)) {}

    int PixelX(double Us) const { return RasterSurface::ToPixel((Us - m_StartTime) * m_PixelsPerUs); }

    // PixelX(Us) <= Column, without the rounding: a value rounds to at most
    // Column below Column + 0.5, and at Column + 0.5 when Column is even.
    bool AtOrLeftOf(double Us, int Column) const {
        if (Column >= RasterSurface::MaxCoordinate) return true;
        if (Column < -RasterSurface::MaxCoordinate) return false;
        const double v = (Us - m_StartTime) * m_PixelsPerUs;
        if (std::isnan(v)) return Column >= 0;
        const double half = Column + 0.5;
        return v < half || (v == half && Column % 2 == 0);
    }
    // x of the view's right end (the surface width up to rounding).
    int RightEnd() const { return m_RightEnd; }

    // The smallest time whose column lies right of Column: for every time t
    // that is a number, t < ColumnLimit(Column) exactly when
    // AtOrLeftOf(t, Column). Infinite when no time lies right of it.
    double ColumnLimit(int Column) const;

private:
    double m_StartTime;
    double m_PixelsPerUs;
    int m_RightEnd;
};
