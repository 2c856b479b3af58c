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
// rows in the cache.
class RasterStrokes {
public:
    // The pixels from (x1, y1) to (x2, y2), both included, on one row or one
    // column (x1 <= x2, y1 <= y2); what lies outside the surface is clipped.
    void Add(int x1, int y1, int x2, int y2, std::uint32_t Color) { m_Strokes.push_back({x1, x2, y1, y2, Color}); }
    void Clear() { m_Strokes.clear(); }
    // Other's strokes after these, in their order.
    void Append(const RasterStrokes& Other) { m_Strokes.insert(m_Strokes.end(), Other.m_Strokes.begin(), Other.m_Strokes.end()); }

    void PaintOn(RasterSurface& Surface, ParallelChunks& Workers) const;

private:
    struct Stroke {
        int X1, X2, Y1, Y2;
        std::uint32_t Color;
    };
    std::vector<Stroke> m_Strokes;
};
