#include "platform/ParallelChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Every item is handed out once, in consecutive chunks that depend only on
// the count and the minimum chunk.
TEST(ParallelChunks, CoversEveryItemOnceInConsecutiveChunks) {
    ParallelChunks workers;  // one object, many rounds
    for (const std::size_t count : {0u, 1u, 999u, 1000u, 1001u, 12345u, 100000u}) {
        const std::size_t chunks = ParallelChunks::CountFor(count, 1000);
        EXPECT_GE(chunks, 1u);
        EXPECT_LE(chunks, 8u);
        std::vector<int> seen(count, 0);
        std::vector<std::pair<std::size_t, std::size_t>> ranges(chunks);
        workers.ForEach(count, 1000, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
            ranges[chunk] = {begin, end};
            for (std::size_t i = begin; i < end; ++i) ++seen[i];
        });
        EXPECT_EQ(std::vector<int>(count, 1), seen) << count;
        for (std::size_t c = 0; c + 1 < chunks; ++c) EXPECT_EQ(ranges[c].second, ranges[c + 1].first);
        EXPECT_EQ(ranges.front().first, 0u);
        EXPECT_EQ(ranges.back().second, count);
    }
}

// What a chunk throws comes out of ForEach once every chunk has ended.
TEST(ParallelChunks, RethrowsTheFirstChunksFailure) {
    std::vector<int> done(8, 0);
    const auto run = [&] {
        ParallelChunks().ForEach(8000, 1000, [&](std::size_t chunk, std::size_t, std::size_t) {
            if (chunk >= 5) throw std::runtime_error("chunk " + std::to_string(chunk));
            done[chunk] = 1;
        });
    };
    try {
        run();
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "chunk 5");
    }
    EXPECT_EQ(done, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0}));
}

// Items handed out one at a time: each runs once, whether there are fewer
// items than threads or many more; a thread that is held up leaves the
// other items to the rest.
TEST(ParallelChunks, EachItemRunsOnce) {
    ParallelChunks workers;
    for (const std::size_t count : {0u, 1u, 3u, 64u, 1000u}) {
        std::vector<std::atomic<int>> seen(count);
        workers.ForEachItem(count, [&](std::size_t item, std::size_t) {
            if (item == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++seen[item];
        });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i].load(), 1) << count << " items, item " << i;
    }
}

// No two runs of the same runner overlap, so each may use scratch space of
// its runner's; what an item throws comes out of the round.
TEST(ParallelChunks, ARunnersItemsRunOneAfterAnother) {
    ParallelChunks workers;
    for (const std::size_t count : {0u, 1u, 7u, 8u, 500u}) {
        const std::size_t runners = ParallelChunks::CountFor(count, 1);
        std::vector<std::atomic<int>> seen(count);
        std::vector<std::atomic<int>> busy(runners);
        std::atomic<bool> overlapped{false};
        workers.ForEachItem(count, [&](std::size_t item, std::size_t runner) {
            ASSERT_LT(runner, runners);
            if (busy[runner]++ != 0) overlapped = true;
            ++seen[item];
            --busy[runner];
        });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i], 1) << i;
        EXPECT_FALSE(overlapped);
    }
    EXPECT_THROW(workers.ForEachItem(20, [](std::size_t item, std::size_t) {
        if (item == 13) throw std::runtime_error("item 13");
    }), std::runtime_error);
}

}  // namespace
