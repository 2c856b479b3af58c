#include "model/PlotLine.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = PlotLine::Point;
using Pixel = PlotLine::Pixel;

bool Inside(const PlotLine::Box& Box, const Point& P) {
    return P.X >= Box.Left && P.X <= Box.Right && P.Y >= Box.Top && P.Y <= Box.Bottom;
}

Pixel PixelOf(const Point& P) {
    return {static_cast<std::int32_t>(std::floor(P.X)), static_cast<std::int32_t>(std::floor(P.Y))};
}

// The part of the segment From-To inside Box, as the range [T0, T1] of the
// segment's parameter (0 at From, 1 at To); false when none is inside.
bool ClipSegment(const PlotLine::Box& Box, const Point& From, const Point& To, double& T0, double& T1) {
    const double dx = To.X - From.X;
    const double dy = To.Y - From.Y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {From.X - Box.Left, Box.Right - From.X, From.Y - Box.Top, Box.Bottom - From.Y};
    T0 = 0;
    T1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            T0 = std::max(T0, r);
        else
            T1 = std::min(T1, r);
    }
    return T0 <= T1;
}

Point At(const Point& From, const Point& To, double T) {
    if (T <= 0) return From;
    if (T >= 1) return To;
    return {From.X + T * (To.X - From.X), From.Y + T * (To.Y - From.Y)};
}

}  // namespace

PlotLine::PlotLine(std::span<const Point> Points, const Mapping& Map, const Box& Clip, bool Reduce)
    : m_Reduce(Reduce) {
    // Invariant: when the last point lies inside the box, it is the last
    // pixel of the piece being built.
    Point last;
    bool haveLast = false;
    for (const Point& value : Points) {
        const Point point{Map.XScale * value.X + Map.XOffset, Map.YScale * value.Y + Map.YOffset};
        if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
            EndPiece();
            haveLast = false;
            continue;
        }
        if (!haveLast) {
            if (Inside(Clip, point)) Add(PixelOf(point));
        } else {
            double t0 = 0, t1 = 1;
            if (!ClipSegment(Clip, last, point, t0, t1)) {
                EndPiece();
            } else {
                if (t0 > 0) {  // enters the box: a new piece from the edge
                    EndPiece();
                    Add(PixelOf(At(last, point, t0)));
                }
                Add(PixelOf(At(last, point, t1)));
                if (t1 < 1) EndPiece();  // leaves the box at its edge
            }
        }
        last = point;
        haveLast = true;
    }
    EndPiece();
}

std::span<const PlotLine::Pixel> PlotLine::Piece(std::size_t Index) const {
    const std::size_t from = Index == 0 ? 0 : m_PieceEnds[Index - 1];
    return {m_Pixels.data() + from, m_PieceEnds[Index] - from};
}

void PlotLine::Add(const Pixel& P) {
    if (m_Pixels.size() > m_PieceStart && P.X != m_Pixels.back().X) {
        ReduceLastColumn();
        m_ColumnStart = m_Pixels.size();
    }
    m_Pixels.push_back(P);
}

void PlotLine::EndPiece() {
    if (m_Pixels.size() == m_PieceStart) return;
    ReduceLastColumn();
    m_PieceEnds.push_back(m_Pixels.size());
    m_PieceStart = m_ColumnStart = m_Pixels.size();
}

// Keeps the first, the lowest, the highest and the last pixel of the
// column, in their order.
void PlotLine::ReduceLastColumn() {
    const std::size_t first = m_ColumnStart;
    const std::size_t end = m_Pixels.size();
    if (!m_Reduce || end - first <= 4) return;
    std::size_t lowest = first, highest = first;
    for (std::size_t k = first + 1; k < end; ++k) {
        if (m_Pixels[k].Y < m_Pixels[lowest].Y) lowest = k;
        if (m_Pixels[k].Y > m_Pixels[highest].Y) highest = k;
    }
    std::size_t keep[] = {first, std::min(lowest, highest), std::max(lowest, highest), end - 1};
    const Pixel kept[] = {m_Pixels[keep[0]], m_Pixels[keep[1]], m_Pixels[keep[2]], m_Pixels[keep[3]]};
    std::size_t size = 0;
    for (int i = 0; i < 4; ++i)
        if (i == 0 || keep[i] != keep[i - 1]) m_Pixels[first + size++] = kept[i];
    m_Pixels.resize(first + size);
}
