#include "platform/BackgroundJob.h"

#include <system_error>

BackgroundJob::BackgroundJob(Work Work) : m_Work(std::move(Work)) {
    try {
        m_Thread = std::thread([this] { m_Work(*this); });
    } catch (const std::system_error&) {
        m_Work(*this);
    }
}

BackgroundJob::~BackgroundJob() { Stop(); }

void BackgroundJob::Stop() {
    m_Stop.store(true, std::memory_order_relaxed);
    Wait();
}

void BackgroundJob::Wait() {
    const std::lock_guard<std::mutex> lock(m_Joining);
    if (m_Thread.joinable()) m_Thread.join();
}
