#pragma once

#include <cstdint>
#include <vector>

class ParallelChunks;
class RasterSurface;

// Rows and columns of pixels for a copy pen, kept in the order they are
// drawn and painted later in bands of rows, the bands on many threads at
// once: each pixel ends in the colour of the last stroke over it, exactly as
// if every stroke had been painted when it was added. A tall column costs
// one pixel per row of the surface, and painting it band by band keeps the
// rows in the cache. Each stroke is filed under the bands it reaches as it
// is added, so a band looks at its own strokes only.
class RasterStrokes {
public:
    // Strokes for a surface Height pixels high: rows from Height on are
    // clipped.
    explicit RasterStrokes(int Height = 0);

    // The pixels from (x1, y1) to (x2, y2), both included, on one row or one
    // column (x1 <= x2, y1 <= y2); what lies outside the surface is clipped.
    void Add(int x1, int y1, int x2, int y2, std::uint32_t Color);
    // No strokes; the memory they took is kept for the next ones.
    void Clear();
    // Clear, for a surface Height pixels high.
    void Reset(int Height);

    void PaintOn(RasterSurface& Surface, ParallelChunks& Workers) const;
    // The strokes of each of Sets in turn, as if they were added to one.
    static void PaintOn(const std::vector<const RasterStrokes*>& Sets, RasterSurface& Surface, ParallelChunks& Workers);

private:
    struct Stroke {
        int X1, X2, Y1, Y2;
        std::uint32_t Color;
    };
    int m_Height = 0;
    std::vector<std::vector<Stroke>> m_Bands;  // the strokes that reach each band, in order
};
