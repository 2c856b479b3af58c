#include "platform/RasterStrokes.h"

#include "platform/ParallelChunks.h"
#include "platform/RasterSurface.h"

#include <algorithm>

namespace {

// Rows per band: a band of a wide surface stays in the core's own cache.
constexpr int BandRows = 32;

}  // namespace

void RasterStrokes::PaintOn(RasterSurface& Surface, ParallelChunks& Workers) const {
    const int width = Surface.Width();
    const int height = Surface.Height();
    if (m_Strokes.empty() || width <= 0 || height <= 0) return;
    std::uint32_t* const pixels = Surface.m_Pixels.data();
    const auto pitch = static_cast<std::size_t>(width);
    const auto bands = static_cast<std::size_t>((height + BandRows - 1) / BandRows);
    Workers.ForEachItem(bands, [&](std::size_t band, std::size_t) {
        const int top = static_cast<int>(band) * BandRows;
        const int bottom = std::min(top + BandRows, height) - 1;
        for (const Stroke& s : m_Strokes) {
            const int y1 = std::max(s.Y1, top);
            const int y2 = std::min(s.Y2, bottom);
            const int x1 = std::max(s.X1, 0);
            const int x2 = std::min(s.X2, width - 1);
            if (y1 > y2 || x1 > x2) continue;
            std::uint32_t* row = pixels + static_cast<std::size_t>(y1) * pitch;
            if (x1 == x2) {
                for (int y = y1; y <= y2; ++y, row += pitch) row[x1] = s.Color;
            } else {
                for (int y = y1; y <= y2; ++y, row += pitch) std::fill(row + x1, row + x2 + 1, s.Color);
            }
        }
    });
}
