/*
 * Every row and column index is checked, and a bad one throws SubscriptError naming the value
 * instead of reading outside the vector.
 */
#include "model/PointTable.h"

#include "model/Errors.h"

#include <string>

PointTable::PointTable(int32_t rows) {
    if (rows < 0) throw SubscriptError("PointTable: negative row count " + std::to_string(rows));
    m_Points.resize(static_cast<size_t>(rows));
}

const PointTable::Point& PointTable::At(int32_t row) const {
    if (row < 0 || row >= Rows())
        throw SubscriptError("PointTable: row " + std::to_string(row) + " out of range");
    return m_Points[static_cast<size_t>(row)];
}

double PointTable::Value(int32_t row, int32_t column) const {
    const Point& point = At(row);
    switch (column) {
        case 0: return point.X;
        case 1: return point.Y;
        default: throw SubscriptError("PointTable: column " + std::to_string(column) + " out of range");
    }
}

void PointTable::Set(int32_t row, double x, double y) {
    // Set goes through At so that a bad row throws before the write; At returns a const reference,
    // so the write itself goes to m_Points.
    At(row);  // range check
    m_Points[static_cast<size_t>(row)] = {x, y};
}
