#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The line of an X-Y plot in device pixels: each point is mapped to the
// pixel it falls in, and the line runs from pixel centre to pixel centre.
// A point that is not finite breaks the line, and so does a segment that
// leaves the clip box (its part inside is kept, cut at the box's edge).
//
// Reduced, each run of points that fall into one pixel column keeps only
// its first, lowest, highest and last point, in their order: the segments
// between points of one column are vertical, so they cover the same pixels
// as the column's lowest to highest point, and the segments that enter and
// leave the column are kept as they are. Drawn segment by segment, the
// reduced line gives the pixels of the whole line with at most four points
// per column.
class PlotLine {
public:
    struct Point {
        double X = 0;
        double Y = 0;
    };
    struct Pixel {
        std::int32_t X = 0;
        std::int32_t Y = 0;
        bool operator==(const Pixel&) const = default;
    };
    // Device coordinates of a value: Scale * value + Offset on each axis.
    struct Mapping {
        double XScale = 1;
        double XOffset = 0;
        double YScale = 1;
        double YOffset = 0;
        bool operator==(const Mapping&) const = default;
    };
    // In device coordinates.
    struct Box {
        double Left = 0;
        double Top = 0;
        double Right = 0;
        double Bottom = 0;
        bool operator==(const Box&) const = default;
    };

    PlotLine() = default;
    PlotLine(std::span<const Point> Points, const Mapping& Map, const Box& Clip, bool Reduce);

    // The pieces of the line, each a run of pixels joined by segments.
    std::size_t Pieces() const { return m_PieceEnds.size(); }
    std::span<const Pixel> Piece(std::size_t Index) const;
    std::size_t Size() const { return m_Pixels.size(); }

private:
    void Add(const Pixel& P);
    void EndPiece();
    void ReduceLastColumn();

    bool m_Reduce = false;
    std::vector<Pixel> m_Pixels;
    std::vector<std::size_t> m_PieceEnds;
    std::size_t m_PieceStart = 0;
    std::size_t m_ColumnStart = 0;  // first pixel of the last column of the piece
};
