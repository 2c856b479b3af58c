/*
 * Sizes, clears and reads the pixel store, keeps the vertical scale as a pixels-to-twips pair and
 * counts refreshes.
 */
#include "platform/RasterSurface.h"

#include <algorithm>
#include <cmath>

RasterSurface::RasterSurface(int width, int height, double twipsPerPixelY) {
    SetTwipsPerPixelY(twipsPerPixelY);
    Resize(width, height);
}

void RasterSurface::Resize(int width, int height) {
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height),
                    m_BackColor);
}

void RasterSurface::SetVerticalScale(double pixels, double twips) {
    const auto usable = [](double v) { return std::isfinite(v) && v > 0; };
    // The quotients are tested too, so a pair such as 1e-300 to 1e300, whose ratios overflow or
    // underflow, falls back to 1 to 15.
    const bool valid = usable(pixels) && usable(twips) && usable(twips / pixels) && usable(pixels / twips);
    m_ScalePixels = valid ? pixels : 1.0;
    m_ScaleTwips = valid ? twips : 15.0;
}

void RasterSurface::Clear() { std::fill(m_Pixels.begin(), m_Pixels.end(), m_BackColor); }

void RasterSurface::ClearRows(int First, int End) {
    const auto pitch = static_cast<std::ptrdiff_t>(m_Width);
    const int first = std::clamp(First, 0, m_Height);
    // First = -5, End = 3 on 10 rows clears rows 0 to 2; End below First clears nothing.
    const int end = std::clamp(End, first, m_Height);
    std::fill(m_Pixels.begin() + first * pitch, m_Pixels.begin() + end * pitch, m_BackColor);
}

std::uint32_t RasterSurface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0;
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                    static_cast<std::size_t>(x)];
}

int RasterSurface::ToPixel(double value) {
    if (std::isnan(value)) return 0;
    const double limit = MaxCoordinate;
    // In the default rounding mode halves go to even: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(std::clamp(value, -limit, limit)));
}

void RasterSurface::Refresh() {
    ++m_RefreshCount;
    if (m_RefreshHandler) m_RefreshHandler();
}
