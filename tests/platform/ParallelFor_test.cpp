/*
 * Checks that ParallelFor runs the body once for each index from 0 to parts minus one, also for
 * zero parts, and that an exception from one part reaches the caller.
 */
#include "platform/ParallelFor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(ParallelFor, RunsEveryPartOnce) {
    for (const std::size_t parts : {0u, 1u, 3u, 1000u}) {
        std::vector<int> runs(parts);
        ParallelFor(parts, [&](std::size_t part) { ++runs[part]; });
        EXPECT_EQ(runs, std::vector<int>(parts, 1)) << parts;
    }
}

TEST(ParallelFor, RethrowsWhatAPartThrowsOnceAllHaveStopped) {
    std::vector<int> runs(200);
    EXPECT_THROW(ParallelFor(runs.size(),
                             [&](std::size_t part) {
                                 ++runs[part];
                                 if (part == 7) throw std::runtime_error("part 7");
                             }),
                 std::runtime_error);
    // Parts after the throw may be skipped, but none may run twice.
    for (const int count : runs) EXPECT_LE(count, 1);
    EXPECT_EQ(runs[7], 1);
}
