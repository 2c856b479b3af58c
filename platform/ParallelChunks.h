#pragma once

#include "platform/FunctionRef.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Cuts Count items into consecutive chunks and runs Work on each, the chunks
// on worker threads at once (the calling thread takes its share); ForEach
// returns when every chunk is done. The chunks depend only on Count and
// MinChunk (never on the machine), so work that writes each chunk's own
// output gives the same result on every run. What Work(chunk, begin, end)
// throws is thrown again once all chunks are done (the first chunk's first).
//
// The worker threads are started by the first ForEach and kept until the
// object ends: one object serves many rounds without starting threads anew,
// and a round takes no memory. Where a thread (or the memory for one) cannot
// be had, the threads there are do the round; where a round cannot have the
// memory it takes, ForEach throws std::bad_alloc before any chunk runs.
class ParallelChunks {
public:
    using Work = FunctionRef<void(std::size_t Chunk, std::size_t Begin, std::size_t End)>;

    ParallelChunks() = default;
    ~ParallelChunks();
    ParallelChunks(const ParallelChunks&) = delete;
    ParallelChunks& operator=(const ParallelChunks&) = delete;

    // The number of chunks ForEach cuts Count items into: 1 to 8.
    static std::size_t CountFor(std::size_t Count, std::size_t MinChunk);

    void ForEach(std::size_t Count, std::size_t MinChunk, const Work& work);

    // Runs Work(Item, Runner) for every item of 0 .. Count - 1, handed out
    // one at a time to whichever thread is free, so that a thread the system
    // holds back delays the round by one item at most. Each item writes only
    // its own output; Runner (below CountFor(Count, 1)) tells the runs of one
    // thread apart, for scratch space of their own.
    using ItemWork = FunctionRef<void(std::size_t Item, std::size_t Runner)>;
    void ForEachItem(std::size_t Count, const ItemWork& Work);

private:
    void Serve();
    // Runs chunks of the round until none is left; with the lock held.
    void RunChunks(std::unique_lock<std::mutex>& lock);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;  // a round begins, or the object ends
    std::condition_variable m_Done;  // the last chunk of a round is done
    const Work* m_Work = nullptr;
    std::size_t m_Count = 0;
    std::size_t m_Chunks = 0;
    std::size_t m_Next = 0;      // the next chunk to hand out
    std::size_t m_Finished = 0;  // chunks done this round
    std::uint64_t m_Round = 0;
    bool m_Stop = false;
    std::vector<std::exception_ptr> m_Failures;
    std::vector<std::thread> m_Threads;
};
