/*
 * Spreads parts over up to one thread per core, the calling thread included. Each thread claims
 * the next part index from a shared atomic counter, so faster threads take more parts.
 */
#include "platform/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void ParallelFor(std::size_t Parts, const std::function<void(std::size_t Part)>& Work) {
    const std::size_t threads =
        std::min<std::size_t>(Parts, std::max(1u, std::thread::hardware_concurrency()));
    // With one core or at most one part, every part runs inline on the calling thread.
    if (threads <= 1) {
        for (std::size_t part = 0; part < Parts; ++part) Work(part);
        return;
    }
    // Each thread takes the next part until none is left.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        for (std::size_t part; (part = next.fetch_add(1)) < Parts;) {
            try {
                Work(part);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
                // Pushing the counter to Parts makes every thread stop after its current part, so
                // no new part starts once one has failed. Only the first failure is kept.
                next = Parts;
            }
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            workers.emplace_back(run);
        } catch (const std::system_error&) {
            break;  // fewer threads share the parts
        }
    }
    run();
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
}
