#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// Work on a thread of its own that can be told to stop: the work looks at
// Stopping() between its steps and returns early once it is set. Where no
// thread can be started, the work runs on the caller's thread at once.
class BackgroundJob {
public:
    using Work = std::function<void(const BackgroundJob& Job)>;

    explicit BackgroundJob(Work Work);
    ~BackgroundJob();  // Stop
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool Stopping() const { return m_Stop.load(std::memory_order_relaxed); }
    // Asks the work to stop and waits for it.
    void Stop();
    // Waits for the work to end.
    void Wait();

private:
    Work m_Work;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Joining;
    std::thread m_Thread;
};
