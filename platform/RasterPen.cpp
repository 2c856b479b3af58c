#include "platform/RasterPen.h"

#include "platform/RasterSurface.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Floor of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}

int Clamp(int v) {
    return std::clamp(v, -RasterSurface::MaxCoordinate, RasterSurface::MaxCoordinate);
}

}  // namespace

void RasterPen::SetPen(std::uint32_t Color, RasterPenState::Mode Mode, RasterPenState::Style Style) {
    m_State.Color = Color & 0xFFFFFF;
    m_State.PenMode = Mode;
    m_State.PenStyle = Style;
}

void RasterPen::MoveTo(int x, int y) {
    m_State.X = Clamp(x);
    m_State.Y = Clamp(y);
}

void RasterPen::LineTo(int x, int y) {
    x = Clamp(x);
    y = Clamp(y);
    DrawLine(m_State.X, m_State.Y, x, y);
    m_State.X = x;
    m_State.Y = y;
}

// Steps along the major axis from the start, leaving out the end point; the
// minor coordinate of step i is the start's plus i x d / n rounded (halves
// upwards). Only the steps whose major coordinate lies on the surface are
// visited, so a line of any length costs at most the surface's size.
void RasterPen::DrawLine(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minor0 = xMajor ? y0 : x0;
    const std::int64_t d = xMajor ? dy : dx;
    const std::int64_t limit = xMajor ? m_Surface.Width() : m_Surface.Height();
    const std::int64_t minorLimit = xMajor ? m_Surface.Height() : m_Surface.Width();
    // Steps i in [0, n) with 0 <= major0 + i x step < limit.
    std::int64_t first = 0;
    std::int64_t last = n - 1;
    if (step > 0) {
        first = std::max<std::int64_t>(first, -major0);
        last = std::min<std::int64_t>(last, limit - 1 - major0);
    } else {
        first = std::max<std::int64_t>(first, major0 - (limit - 1));
        last = std::min<std::int64_t>(last, major0);
    }
    if (first > last) return;
    const bool dotted = m_State.PenStyle == RasterPenState::Style::Dotted;
    const std::int64_t iStep = dotted ? 2 : 1;
    if (dotted && (first & 1) != 0) ++first;
    const std::int64_t rowPitch = m_Surface.Width();
    const std::int64_t majorPitch = xMajor ? 1 : rowPitch;
    const std::int64_t minorPitch = xMajor ? rowPitch : 1;
    const bool xorPen = m_State.PenMode == RasterPenState::Mode::Xor;
    auto put = [&](std::int64_t major, std::int64_t minor) {
        std::uint32_t& p = m_Surface.m_Pixels[static_cast<std::size_t>(major * majorPitch + minor * minorPitch)];
        p = xorPen ? (p ^ m_State.Color) : m_State.Color;
    };

    if (d == 0) {  // horizontal or vertical
        if (minor0 < 0 || minor0 >= minorLimit) return;
        for (std::int64_t i = first; i <= last; i += iStep) put(major0 + i * step, minor0);
        return;
    }
    // minor offset of step i = floor((2 i d + n) / 2n), kept as quotient and
    // remainder while i advances by iStep.
    const std::int64_t twoN = 2 * n;
    const std::int64_t num = 2 * first * d + n;
    std::int64_t q = FloorDiv(num, twoN);
    std::int64_t r = num - q * twoN;
    const std::int64_t inc = 2 * d * iStep;
    const std::int64_t incQ = FloorDiv(inc, twoN);
    const std::int64_t incR = inc - incQ * twoN;
    for (std::int64_t i = first; i <= last; i += iStep) {
        const std::int64_t minor = minor0 + q;
        if (minor >= 0 && minor < minorLimit) put(major0 + i * step, minor);
        q += incQ;
        r += incR;
        if (r >= twoN) {
            r -= twoN;
            ++q;
        }
    }
}

void RasterPen::Rectangle(int x1, int y1, int x2, int y2) {
    const int left = Clamp(std::min(x1, x2));
    const int right = Clamp(std::max(x1, x2));
    const int top = Clamp(std::min(y1, y2));
    const int bottom = Clamp(std::max(y1, y2));
    const bool dotted = m_State.PenStyle == RasterPenState::Style::Dotted;
    auto paint = [&](int x, int y) {
        if (dotted && ((x - left) + (y - top)) % 2 != 0) return;
        Plot(x, y);
    };
    const int xFrom = std::max(left, 0);
    const int xTo = std::min(right, m_Surface.Width() - 1);
    for (int x = xFrom; x <= xTo; ++x) {
        paint(x, top);
        if (bottom != top) paint(x, bottom);
    }
    const int yFrom = std::max(top + 1, 0);
    const int yTo = std::min(bottom - 1, m_Surface.Height() - 1);
    for (int y = yFrom; y <= yTo; ++y) {
        paint(left, y);
        if (right != left) paint(right, y);
    }
}

void RasterPen::SetPixel(int x, int y) { Plot(x, y); }

void RasterPen::VerticalRun(int x, int y1, int y2) {
    if (x < 0 || x >= m_Surface.Width()) return;
    const int from = std::max(std::min(y1, y2), 0);
    const int to = std::min(std::max(y1, y2), m_Surface.Height() - 1);
    if (from > to) return;
    const std::size_t pitch = static_cast<std::size_t>(m_Surface.Width());
    std::uint32_t* p = Row(from) + x;
    const std::uint32_t* const end = p + static_cast<std::size_t>(to - from + 1) * pitch;
    if (m_State.PenMode == RasterPenState::Mode::Xor) {
        for (; p != end; p += pitch) *p ^= m_State.Color;
    } else {
        for (; p != end; p += pitch) *p = m_State.Color;
    }
}

void RasterPen::VerticalRuns(std::vector<int>& Columns, int y1, int y2) {
    const int from = std::max(std::min(y1, y2), 0);
    const int to = std::min(std::max(y1, y2), m_Surface.Height() - 1);
    const int width = m_Surface.Width();
    if (from > to) return;
    std::erase_if(Columns, [width](int x) { return x < 0 || x >= width; });
    const std::uint32_t color = m_State.Color;
    if (m_State.PenMode == RasterPenState::Mode::Xor) {
        for (int y = from; y <= to; ++y) {
            std::uint32_t* const row = Row(y);
            for (const int x : Columns) row[x] ^= color;
        }
        return;
    }
    // The copy pen paints a column listed twice as once: neighbouring
    // columns are filled together, a stretch of a row at a time. In place of
    // the columns, each stretch of two or more is its first column and then
    // the complement (~) of its end, one past its last column; a column on
    // its own stays as it is.
    if (!std::is_sorted(Columns.begin(), Columns.end())) std::sort(Columns.begin(), Columns.end());
    Columns.erase(std::unique(Columns.begin(), Columns.end()), Columns.end());
    std::size_t stretches = 0;
    for (std::size_t k = 0; k < Columns.size();) {
        std::size_t end = k + 1;
        while (end < Columns.size() && Columns[end] == Columns[end - 1] + 1) ++end;
        const int first = Columns[k];
        const int last = Columns[end - 1];
        Columns[stretches++] = first;
        if (end - k > 1) Columns[stretches++] = ~(last + 1);
        k = end;
    }
    for (int y = from; y <= to; ++y) {
        std::uint32_t* const row = Row(y);
        for (std::size_t k = 0; k < stretches; ++k) {
            const int first = Columns[k];
            if (k + 1 < stretches && Columns[k + 1] < 0)
                std::fill(row + first, row + ~Columns[++k], color);
            else
                row[first] = color;
        }
    }
}

void RasterPen::Plot(int x, int y) {
    if (x < 0 || y < 0 || x >= m_Surface.Width() || y >= m_Surface.Height()) return;
    std::uint32_t& p = Row(y)[x];
    p = m_State.PenMode == RasterPenState::Mode::Xor ? (p ^ m_State.Color) : m_State.Color;
}

std::uint32_t* RasterPen::Row(int y) const {
    return m_Surface.m_Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Surface.Width());
}
