/*
 * Tests PointTable as a table of rows with two double columns, x in column 0 and y in column 1. A
 * row or column out of range, or a negative size, throws SubscriptError. Rows are added with
 * Append, and a copy holds its own values.
 */
#include "model/PointTable.h"

#include "model/Errors.h"

#include <gtest/gtest.h>

TEST(PointTable, NewTableHasNoRows) {
    PointTable table;
    EXPECT_EQ(table.Rows(), 0);
    EXPECT_THROW(table.Value(0, 0), SubscriptError);
}

// A sized table starts with every cell at 0. Set writes x and y, and X and Y read the same cells
// as Value.
TEST(PointTable, SizedTableStartsAtZeroAndHoldsTwoColumns) {
    PointTable table(3);
    ASSERT_EQ(table.Rows(), 3);
    for (int32_t row = 0; row < 3; ++row) {
        EXPECT_EQ(table.Value(row, 0), 0);
        EXPECT_EQ(table.Value(row, 1), 0);
    }
    table.Set(1, 2.5, -7);
    EXPECT_EQ(table.Value(1, 0), 2.5);
    EXPECT_EQ(table.Value(1, 1), -7);
    EXPECT_EQ(table.X(1), 2.5);
    EXPECT_EQ(table.Y(1), -7);
}

// Subscripts run from 0 to Rows()-1 and columns from 0 to 1.
TEST(PointTable, OutOfRangeRowsAndColumnsAreRefused) {
    PointTable table(2);
    EXPECT_THROW(table.Value(-1, 0), SubscriptError);
    EXPECT_THROW(table.Value(2, 0), SubscriptError);
    EXPECT_THROW(table.Value(0, 2), SubscriptError);
    EXPECT_THROW(table.Value(0, -1), SubscriptError);
    EXPECT_THROW(table.Set(2, 1, 1), SubscriptError);
    EXPECT_THROW(PointTable(-1), SubscriptError);
}

// The copy is taken before Set, and it still holds the old values afterward.
TEST(PointTable, AppendGrowsAndCopiesAreIndependent) {
    PointTable table;
    table.Append(1, 10);
    table.Append(2, 20);
    PointTable copy = table;
    table.Set(0, 5, 50);
    ASSERT_EQ(copy.Rows(), 2);
    EXPECT_EQ(copy.Value(0, 0), 1);
    EXPECT_EQ(copy.Value(1, 1), 20);
    EXPECT_EQ(table.Value(0, 1), 50);
}
