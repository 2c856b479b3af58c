#include "platform/ParallelChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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

}  // namespace

namespace {

// Pieces are handed out one at a time: each runs once, and no two runs of
// the same runner overlap, so each may use scratch space of its runner's.
TEST(ParallelChunks, EachPieceRunsOnceAndARunnersPiecesOneAfterAnother) {
    ParallelChunks workers;
    for (const std::size_t count : {0u, 1u, 7u, 8u, 500u}) {
        const std::size_t runners = ParallelChunks::CountFor(count, 1);
        std::vector<std::atomic<int>> seen(count);
        std::vector<std::atomic<int>> busy(runners);
        std::atomic<bool> overlapped{false};
        workers.ForEachPiece(count, [&](std::size_t piece, std::size_t runner) {
            ASSERT_LT(runner, runners);
            if (busy[runner]++ != 0) overlapped = true;
            ++seen[piece];
            --busy[runner];
        });
        for (std::size_t p = 0; p < count; ++p) EXPECT_EQ(seen[p], 1) << p;
        EXPECT_FALSE(overlapped);
    }
    EXPECT_THROW(workers.ForEachPiece(20, [](std::size_t piece, std::size_t) {
        if (piece == 13) throw std::runtime_error("piece 13");
    }), std::runtime_error);
}

}  // namespace
