#include "platform/ParallelChunks.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace ParallelChunks {

namespace {

constexpr std::size_t MaxChunks = 8;

}  // namespace

std::size_t CountFor(std::size_t Count, std::size_t MinChunk) {
    return std::clamp<std::size_t>(Count / std::max<std::size_t>(MinChunk, 1), 1, MaxChunks);
}

void ForEach(std::size_t Count, std::size_t MinChunk,
             const std::function<void(std::size_t Chunk, std::size_t Begin, std::size_t End)>& Work) {
    const std::size_t chunks = CountFor(Count, MinChunk);
    const auto begin = [&](std::size_t chunk) { return Count / chunks * chunk + std::min(chunk, Count % chunks); };
    std::vector<std::exception_ptr> failures(chunks);
    const auto run = [&](std::size_t chunk) {
        try {
            Work(chunk, begin(chunk), begin(chunk + 1));
        } catch (...) {
            failures[chunk] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(chunks - 1);
    std::size_t started = 1;
    try {
        for (; started < chunks; ++started) workers.emplace_back(run, started);
    } catch (...) {
        for (std::size_t chunk = started; chunk < chunks; ++chunk) run(chunk);  // no thread to be had
    }
    run(0);
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace ParallelChunks
