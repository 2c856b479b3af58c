/*
 * Runs the work on its own thread, or inline when no thread can be started, and keeps what it
 * throws. Stop and Wait join the thread under a mutex, so they never join it twice.
 */
#include "platform/BackgroundJob.h"

#include <utility>

BackgroundJob::BackgroundJob(Work Work) : m_Work(std::move(Work)) {
    try {
        // m_Thread is the last member, so the other members are already built when the work
        // starts.
        m_Thread = std::thread([this] { Run(); });
    } catch (...) {
        Run();  // no thread, or no memory for one, to be had
    }
}

BackgroundJob::~BackgroundJob() { Stop(); }

void BackgroundJob::Run() {
    try {
        m_Work(*this);
    } catch (...) {
        m_Failure = std::current_exception();
    }
}

void BackgroundJob::Join() {
    if (m_Thread.joinable()) m_Thread.join();
}

void BackgroundJob::Stop() {
    m_Stop.store(true, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(m_Joining);
    Join();
}

void BackgroundJob::Wait() {
    std::exception_ptr failure;
    {
        const std::lock_guard<std::mutex> lock(m_Joining);
        Join();
        failure = std::exchange(m_Failure, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}
