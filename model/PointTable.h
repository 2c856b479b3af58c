#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// A series of (x, y) points handed from an analysis to the plot window.
// Column 0 is x, column 1 is y. The producer hands out a count of valid
// rows beside the table; rows from that count on hold 0.
class PointTable {
public:
    struct Point {
        double X = 0;
        double Y = 0;
    };

    PointTable() = default;
    // A table of `rows` rows, all 0.
    explicit PointTable(int32_t rows);

    int32_t Rows() const { return static_cast<int32_t>(m_Points.size()); }

    // Column 0 is x, column 1 is y; any other row or column is a SubscriptError.
    double Value(int32_t row, int32_t column) const;
    double X(int32_t row) const { return At(row).X; }
    double Y(int32_t row) const { return At(row).Y; }
    void Set(int32_t row, double x, double y);

    // Appends a row after the last one.
    void Append(double x, double y) { m_Points.push_back({x, y}); }
    void Clear() { m_Points.clear(); }
    // Room for at least Rows rows in all, so that appending up to that many
    // moves nothing; grows as appending would, to twice the room it had.
    void Reserve(int32_t Rows) {
        const size_t rows = static_cast<size_t>(std::max(Rows, 0));
        if (rows > m_Points.capacity()) m_Points.reserve(std::max(rows, 2 * m_Points.capacity()));
    }

    const std::vector<Point>& Points() const { return m_Points; }

private:
    const Point& At(int32_t row) const;

    std::vector<Point> m_Points;
};
