#include "model/StackDepthMap.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Runs of pushes and pops, short and long, mostly pushes or mostly pops: the
// map gives, for every depth before the run, the depth a stack of at most 64
// ends with.
TEST(StackDepthMap, GivesTheDepthAfterARunFromAnyDepthBefore) {
    std::mt19937 random(3);
    for (int run = 0; run < 300; ++run) {
        const int length = run < 100 ? run : static_cast<int>(random() % 2000);
        const unsigned pushShare = random() % 101;
        std::vector<bool> pushes;
        for (int i = 0; i < length; ++i) pushes.push_back(random() % 100 < pushShare);
        StackDepthMap map;
        for (const bool push : pushes) push ? map.Push(64) : map.Pop();
        for (std::int64_t before = 0; before <= 64; ++before) {
            std::int64_t depth = before;
            for (const bool push : pushes) depth = push ? std::min<std::int64_t>(64, depth + 1) : std::max<std::int64_t>(0, depth - 1);
            ASSERT_EQ(map(before), depth) << run << " from " << before;
        }
    }
}

}  // namespace
