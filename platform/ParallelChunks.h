#pragma once

#include <cstddef>
#include <functional>

// Cuts Count items into consecutive chunks and runs Work on each, the chunks
// on worker threads at once; returns when every chunk is done. The chunks
// depend only on Count and MinChunk (never on the machine), so work that
// writes each chunk's own output gives the same result on every run. What
// Work(chunk, begin, end) throws is thrown again once all chunks are done
// (the first chunk's first).
namespace ParallelChunks {

// The number of chunks ForEach cuts Count items into.
std::size_t CountFor(std::size_t Count, std::size_t MinChunk);

void ForEach(std::size_t Count, std::size_t MinChunk,
             const std::function<void(std::size_t Chunk, std::size_t Begin, std::size_t End)>& Work);

}  // namespace ParallelChunks
