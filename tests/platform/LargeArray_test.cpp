/*
 * Tests LargeArray on three points. It grows by push_back and resize and keeps its contents. New
 * elements read as zero even where the memory held old values before a clear or a shrink. Copy,
 * move, Release and reserve also behave as expected.
 */
#include "platform/LargeArray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LargeArray, GrowsKeepingTheContent) {
    LargeArray<std::int32_t> values;
    EXPECT_TRUE(values.empty());
    for (std::int32_t i = 0; i < 3'000'000; ++i) values.push_back(i * 3);
    ASSERT_EQ(values.size(), 3'000'000u);
    // The indices fall on both sides of 1024 and 524288, which are 2^10 and 2^19.
    for (std::int32_t i : {0, 1, 1023, 1024, 524287, 524288, 2'999'999}) EXPECT_EQ(values[i], i * 3);
    EXPECT_EQ(values.back(), 2'999'999 * 3);
}

TEST(LargeArray, NewElementsAreZeroAlsoAfterReuse) {
    LargeArray<double> values;
    values.resize(1000);
    for (double& v : values) EXPECT_EQ(v, 0);
    for (double& v : values) v = 7;
    values.clear();
    values.resize(10);
    // Growing to 2000 reaches elements that held 7 before clear, and they must read 0.
    values.resize(2000);
    for (double v : values) ASSERT_EQ(v, 0);
    values.resize(5);
    values[0] = 1;
    values.resize(6);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[5], 0);
}

TEST(LargeArray, ElementsPushedBeforeAClearReadZeroAfterResize) {
    LargeArray<std::int32_t> values;
    for (std::int32_t i = 1; i <= 100; ++i) values.push_back(i);
    values.clear();
    values.resize(100);
    for (std::int32_t v : values) ASSERT_EQ(v, 0);

    for (std::int32_t& v : values) v = 5;
    for (std::int32_t i = 0; i < 50; ++i) values.push_back(9);
    values.resize(10);
    // This shrinks to 10 and then grows to 150; elements from 10 on held 5 or 9 before and must
    // read 0.
    values.resize(150);
    for (std::size_t i = 10; i < values.size(); ++i) ASSERT_EQ(values[i], 0) << i;
}

TEST(LargeArray, CopiesAndMoves) {
    LargeArray<std::int32_t> a;
    for (int i = 0; i < 10; ++i) a.push_back(i);
    LargeArray<std::int32_t> b = a;
    b[0] = 99;
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(b.size(), 10u);
    LargeArray<std::int32_t> c = std::move(b);
    EXPECT_EQ(c[0], 99);
    EXPECT_TRUE(b.empty());
    a = c;
    EXPECT_EQ(a[0], 99);
    // After Release the array is empty and push_back works again.
    c.Release();
    EXPECT_TRUE(c.empty());
    c.push_back(5);
    EXPECT_EQ(c[0], 5);
    // reserve changes neither the size nor the content.
    a.reserve(1'000'000);
    EXPECT_EQ(a.size(), 10u);
    EXPECT_EQ(a[9], 9);
}

}  // namespace
