/*
 * Runs rounds of chunked work on a pool of threads kept between rounds. ForEach, holding m_Mutex,
 * sets up the round's fields, bumps m_Round and wakes the workers, then joins in through
 * RunChunks. There each thread claims chunks through m_Next and runs them with the lock released.
 * Serve waits for a round it has not yet served, so a worker makes at most one pass per round.
 * Each chunk's failure is stored in its own slot and rethrown in chunk order once m_Done reports
 * every chunk finished.
 */
#include "platform/ParallelChunks.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr std::size_t MaxChunks = 8;

}  // namespace

std::size_t ParallelChunks::CountFor(std::size_t Count, std::size_t MinChunk) {
    // For example, Count 100 and MinChunk 30 give 100 / 30 = 3 chunks. A MinChunk of 0 counts as
    // 1, fewer items than MinChunk still give one chunk, and the count never exceeds MaxChunks.
    return std::clamp<std::size_t>(Count / std::max<std::size_t>(MinChunk, 1), 1, MaxChunks);
}

ParallelChunks::~ParallelChunks() {
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    for (std::thread& thread : m_Threads) thread.join();
}

void ParallelChunks::ForEach(std::size_t Count, std::size_t MinChunk, const Work& work) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // First what takes memory: a round that cannot have it never begins.
    m_Failures.assign(CountFor(Count, MinChunk), nullptr);
    m_Work = &work;
    m_Count = Count;
    m_Chunks = m_Failures.size();
    m_Next = m_Finished = 0;
    ++m_Round;
    if (m_Chunks > 1) {
        try {
            while (m_Threads.size() < MaxChunks - 1) m_Threads.emplace_back([this] { Serve(); });
        } catch (...) {
            // No thread, or no memory for one, to be had: the threads there
            // are, and this one, do the rest.
        }
        m_Wake.notify_all();
    }
    RunChunks(lock);
    m_Done.wait(lock, [this] { return m_Finished == m_Chunks; });
    // Clearing m_Work keeps a worker that wakes after the round has ended from entering it,
    // because Serve's wait asks for a non-null m_Work.
    m_Work = nullptr;
    for (const std::exception_ptr& failure : m_Failures)
        if (failure) std::rethrow_exception(failure);
}

void ParallelChunks::ForEachItem(std::size_t Count, const ItemWork& Work) {
    std::atomic<std::size_t> next{0};
    ForEach(Count, 1, [&](std::size_t runner, std::size_t, std::size_t) {
        for (std::size_t item; (item = next.fetch_add(1, std::memory_order_relaxed)) < Count;) Work(item, runner);
    });
}

void ParallelChunks::RunChunks(std::unique_lock<std::mutex>& lock) {
    while (m_Next < m_Chunks) {
        const std::size_t chunk = m_Next++;
        const auto begin = [this](std::size_t c) {
            // Spreads the remainder over the first chunks: 10 items in 3 chunks begin at 0, 4 and
            // 7, and the last ends at 10.
            return m_Count / m_Chunks * c + std::min(c, m_Count % m_Chunks);
        };
        const std::size_t from = begin(chunk), to = begin(chunk + 1);
        const Work& work = *m_Work;
        lock.unlock();
        std::exception_ptr failure;
        try {
            work(chunk, from, to);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_Failures[chunk] = failure;
        if (++m_Finished == m_Chunks) m_Done.notify_all();
    }
}

void ParallelChunks::Serve() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    std::uint64_t served = 0;
    while (true) {
        m_Wake.wait(lock, [&] { return m_Stop || (m_Round != served && m_Work != nullptr); });
        if (m_Stop) return;
        served = m_Round;
        RunChunks(lock);
    }
}
