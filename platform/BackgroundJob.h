#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// Work on a thread of its own that can be told to stop: the work looks at
// Stopping() between its steps and returns early once it is set. Where no
// thread can be started, the work runs on the caller's thread at once.
// What the work throws ends it and is kept for Wait.
class BackgroundJob {
public:
    using Work = std::function<void(const BackgroundJob& Job)>;

    explicit BackgroundJob(Work Work);
    ~BackgroundJob();  // Stop
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool Stopping() const { return m_Stop.load(std::memory_order_relaxed); }
    // Asks the work to stop and waits for it; what it threw is dropped.
    void Stop();
    // Waits for the work to end, then throws what it threw (once).
    void Wait();

private:
    void Run();
    void Join();  // with m_Joining held

    Work m_Work;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Joining;
    std::exception_ptr m_Failure;  // set by the work's thread before it ends
    std::thread m_Thread;
};
