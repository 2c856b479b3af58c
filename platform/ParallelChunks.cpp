#include "platform/ParallelChunks.h"

#include <algorithm>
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
    std::vector<std::thread> workers;
    workers.reserve(chunks - 1);
    try {
        for (std::size_t chunk = 1; chunk < chunks; ++chunk)
            workers.emplace_back(Work, chunk, begin(chunk), begin(chunk + 1));
    } catch (...) {
        // No thread to be had: the rest runs here.
        for (std::size_t chunk = workers.size() + 1; chunk < chunks; ++chunk) Work(chunk, begin(chunk), begin(chunk + 1));
    }
    Work(0, 0, begin(1));
    for (std::thread& worker : workers) worker.join();
}

}  // namespace ParallelChunks
