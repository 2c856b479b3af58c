#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class BackgroundJob;
class cTimingData;

// What works with a trace besides its owner: jobs that read it on other
// threads, each stopped and waited for before the trace changes, and those
// told when it has been validated (who may start such jobs): validated
// itself, or as a trace of a loader's own that is moved into it once the
// load is done.
//
// Belongs to one trace object: a copy of the trace starts with none, and
// assigning to the trace stops its jobs (and those of a trace moved from)
// but keeps whom it tells.
class TraceReaders {
public:
    TraceReaders() = default;
    TraceReaders(const TraceReaders&) {}
    TraceReaders(TraceReaders&& Other) noexcept { Other.Stop(); }
    TraceReaders& operator=(const TraceReaders&);
    TraceReaders& operator=(TraceReaders&& Other) noexcept;
    ~TraceReaders();

    // A job that reads the trace, to be stopped before it changes; where it
    // cannot be noted (memory that cannot be had), it is stopped here and
    // the failure thrown.
    void Add(std::shared_ptr<BackgroundJob> Job);
    // Stops every job and forgets them; cheap when there is none.
    void Stop() {
        if (m_Any.load(std::memory_order_acquire)) StopAll();
    }

    // Validated(Trace) calls Told with the trace whose states were
    // validated; Owner tells one caller from another.
    using Told = std::function<void(const cTimingData& Validated)>;
    void Tell(const void* Owner, Told Call);
    void Forget(const void* Owner);
    void Validated(const cTimingData& Trace) const;

private:
    void StopAll();

    mutable std::mutex m_Lock;
    std::atomic<bool> m_Any{false};
    std::vector<std::shared_ptr<BackgroundJob>> m_Jobs;
    std::vector<std::pair<const void*, Told>> m_Told;
};
