/*
 * Keeps the background jobs that read a trace, and the callbacks owners register for a validated
 * trace, in lists guarded by one mutex. StopAll and Validated take their list out under the lock
 * and then stop the jobs or call the callbacks outside it. Assignment and destruction call Stop on
 * the object first.
 */
#include "model/TraceReaders.h"

#include "platform/BackgroundJob.h"

#include <algorithm>

TraceReaders& TraceReaders::operator=(const TraceReaders&) {
    Stop();
    return *this;
}

TraceReaders& TraceReaders::operator=(TraceReaders&& Other) noexcept {
    Stop();
    // A move takes no jobs across: Stop is called on both sides.
    Other.Stop();
    return *this;
}

TraceReaders::~TraceReaders() { Stop(); }

void TraceReaders::Add(std::shared_ptr<BackgroundJob> Job) {
    try {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Jobs.push_back(Job);
        m_Any.store(true, std::memory_order_release);
    } catch (...) {
        // A job that could not be noted would read on while the trace changes.
        Job->Stop();
        throw;
    }
}

void TraceReaders::StopAll() {
    std::vector<std::shared_ptr<BackgroundJob>> jobs;
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        // Swapping empties the list under the lock, so the lock is not held while the jobs stop.
        jobs.swap(m_Jobs);
        m_Any.store(false, std::memory_order_release);
    }
    for (const std::shared_ptr<BackgroundJob>& job : jobs) job->Stop();
}

void TraceReaders::Tell(const void* Owner, Told Call) {
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Told.emplace_back(Owner, std::move(Call));
}

void TraceReaders::Forget(const void* Owner) {
    const std::lock_guard<std::mutex> lock(m_Lock);
    std::erase_if(m_Told, [&](const auto& told) { return told.first == Owner; });
}

void TraceReaders::Validated(const cTimingData& Trace) const {
    std::vector<Told> told;
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        // Calls are copied so that a callback may call Tell or Forget without taking the held
        // mutex a second time.
        for (const auto& entry : m_Told) told.push_back(entry.second);
    }
    for (const Told& call : told) call(Trace);
}
