#include "model/TimelineRows.h"

#include <algorithm>
#include <cmath>

std::int64_t TimelineRows::RowOfPixel(std::int64_t Y, double Top) const {
    constexpr std::int64_t Unit = 65536;
    constexpr double MaxPitch = 1e12;
    constexpr double MaxTop = RasterSurface::MaxCoordinate;
    if (!(m_RowPixels > 0)) return -1;
    const std::int64_t pitch = std::max<std::int64_t>(1, std::llround(std::min(m_RowPixels, MaxPitch) * Unit));
    const std::int64_t top = std::isfinite(Top) ? std::llround(std::clamp(Top, -MaxTop, MaxTop) * Unit) : 0;
    const std::int64_t y = std::clamp<std::int64_t>(Y, -RasterSurface::MaxCoordinate, RasterSurface::MaxCoordinate);
    // The centre below the rows' top, less one unit: a centre on an edge
    // belongs to the row above.
    const std::int64_t centre = y * Unit + Unit / 2 - top - 1;
    // Rounded down, below zero too.
    return centre >= 0 ? centre / pitch : -((pitch - 1 - centre) / pitch);
}
