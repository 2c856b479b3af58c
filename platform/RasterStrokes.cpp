/*
 * Files each copy-pen stroke under the 32-row bands it reaches and paints it later, one band per
 * item of Workers. Add stores strokes unclipped and PaintOn clips them to band and surface. In
 * each band PaintOn merges neighbouring strokes into boxes and paints them in the order added.
 */
#include "platform/RasterStrokes.h"

#include "platform/ParallelChunks.h"
#include "platform/RasterSurface.h"

#include <algorithm>

namespace {

// Rows per band: a band of a wide surface stays in the core's own cache.
constexpr int BandRows = 32;

}  // namespace

RasterStrokes::RasterStrokes(int Height) { Reset(Height); }

void RasterStrokes::Add(int x1, int y1, int x2, int y2, std::uint32_t Color) {
    // Example: height 100, y1 = 30, y2 = 70 files the stroke under bands 0 to 2 (30 / 32 and 70 /
    // 32); a stroke wholly off the surface has top > bottom and is filed nowhere.
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, m_Height - 1);
    for (int band = top / BandRows; top <= bottom && band <= bottom / BandRows; ++band)
        m_Bands[static_cast<std::size_t>(band)].push_back({x1, x2, y1, y2, Color});
}

void RasterStrokes::Clear() {
    for (std::vector<Stroke>& band : m_Bands) band.clear();
}

void RasterStrokes::Reset(int Height) {
    m_Height = std::max(Height, 0);
    // Rounds up: a height of 33 takes two bands, 0 takes none.
    m_Bands.resize(static_cast<std::size_t>((m_Height + BandRows - 1) / BandRows));
    Clear();
}

void RasterStrokes::PaintOn(RasterSurface& Surface, ParallelChunks& Workers) const { PaintOn({this}, Surface, Workers); }

void RasterStrokes::PaintOn(const std::vector<const RasterStrokes*>& Sets, RasterSurface& Surface,
                            ParallelChunks& Workers) {
    int height = Surface.Height();
    // A set has no band past its own height, so the shortest set or the surface bounds the bands
    // painted.
    for (const RasterStrokes* set : Sets) height = std::min(height, set->m_Height);
    const int width = Surface.Width();
    if (width <= 0 || height <= 0) return;
    std::uint32_t* const pixels = Surface.m_Pixels.data();
    const auto pitch = static_cast<std::size_t>(width);
    const auto bands = static_cast<std::size_t>((height + BandRows - 1) / BandRows);
    // Each band writes only its own rows, so different bands touch no common pixel.
    Workers.ForEachItem(bands, [&](std::size_t band, std::size_t) {
        const int top = static_cast<int>(band) * BandRows;
        const int bottom = std::min(top + BandRows, height) - 1;
        // Strokes that follow each other over neighbouring columns, on the
        // same rows in one colour, share no pixel: they are painted together
        // as one box, a row at a time.
        Stroke box{};
        bool open = false;
        const auto paint = [&](const Stroke& b) {
            std::uint32_t* row = pixels + static_cast<std::size_t>(b.Y1) * pitch;
            if (b.X1 == b.X2) {
                for (int y = b.Y1; y <= b.Y2; ++y, row += pitch) row[b.X1] = b.Color;
            } else {
                for (int y = b.Y1; y <= b.Y2; ++y, row += pitch) std::fill(row + b.X1, row + b.X2 + 1, b.Color);
            }
        };
        for (const RasterStrokes* set : Sets)
            for (const Stroke& s : set->m_Bands[band]) {
                const Stroke clipped{std::max(s.X1, 0), std::min(s.X2, width - 1), std::max(s.Y1, top),
                                     std::min(s.Y2, bottom), s.Color};
                if (clipped.Y1 > clipped.Y2 || clipped.X1 > clipped.X2) continue;
                // Only a stroke that directly follows the box joins it, so later strokes still
                // paint over earlier ones; columns 5, 6 and 7 on rows 0 to 31 in one colour become
                // one box, filled 3 pixels a row.
                if (open && clipped.X1 == box.X2 + 1 && clipped.Y1 == box.Y1 && clipped.Y2 == box.Y2 &&
                    clipped.Color == box.Color) {
                    box.X2 = clipped.X2;
                    continue;
                }
                if (open) paint(box);
                box = clipped;
                open = true;
            }
        if (open) paint(box);
    });
}
