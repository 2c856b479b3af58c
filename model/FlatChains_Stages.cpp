// How a flat copy is shared, and made in stages on threads of its own.
#include "model/FlatChains.h"

#include "model/cTimingData.h"
#include "platform/BackgroundJob.h"

#include <utility>

bool FlatChains::Follow(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData) {
    const bool changed = Share(Held, TimingData, TimingData, false);
    Held->Await(Stage::Drawable);
    return changed;
}

std::shared_ptr<const FlatChains> FlatChains::Of(const cTimingData& TimingData) {
    std::shared_ptr<const FlatChains> chains;
    Follow(chains, TimingData);
    return chains;
}

void FlatChains::Prepare(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData) {
    Share(Held, TimingData, TimingData, true);
}

void FlatChains::Prepare(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData,
                         const cTimingData& Validated) {
    Share(Held, TimingData, Validated, true);
}

bool FlatChains::Share(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData,
                       const cTimingData& Validated, bool Background) {
    // The copy last made, for the next holder of the same trace.
    static std::mutex lock;
    static std::weak_ptr<const FlatChains> last;
    const std::lock_guard<std::mutex> guard(lock);
    const std::uint64_t generation = Validated.Generation();
    if (Held && Held->IsOf(TimingData, generation)) return false;
    // An older copy that no one else holds lends its memory to the new one:
    // pages the process has are much cheaper to fill than fresh ones. (Every
    // copy is made non-const; Held is its only holder.)
    Columns recycled;
    if (Held.use_count() == 1) {
        auto& old = const_cast<FlatChains&>(*Held);
        old.StopJob();
        recycled = std::move(old.m_Columns);
    }
    Held = last.lock();
    if (Held && Held->IsOf(TimingData, generation)) return true;
    Held.reset();
    const std::shared_ptr<FlatChains> made(new FlatChains(TimingData, Validated, std::move(recycled)));
    Held = made;
    last = made;
    if (Background) {
        made->m_JobEnded = false;  // no other thread sees the copy yet
        made->StartJob(Validated);
    } else {
        made->Copy(Validated, nullptr);
        made->Reached(Stage::Drawable);
    }
    return true;
}

FlatChains::~FlatChains() { StopJob(); }

FlatChain FlatChains::PerfIDWithTimes(std::int32_t PerfID) const {
    FlatChain chain = this->PerfID(PerfID);
    Await(Stage::Whole);
    chain.Times = {m_Columns.Times.data() + m_Start[static_cast<std::size_t>(PerfID)], chain.States.size()};
    return chain;
}

void FlatChains::Complete() const {
    {
        const std::lock_guard<std::mutex> lock(m_StageLock);
        if (m_Stage.load() == Stage::Whole || !m_JobEnded) return;
        m_JobEnded = false;
        m_Failure = nullptr;
    }
    const_cast<FlatChains&>(*this).StartJob(m_Trace);
}

void FlatChains::StartJob(const cTimingData& Trace) {
    try {
        m_Job = std::make_shared<BackgroundJob>([this, &Trace](const BackgroundJob& job) {
            try {
                // A stage made counts, even when the stop came after it was.
                if (m_Stage.load() == Stage::Sized && Copy(Trace, &job)) Made(job, Stage::Drawable);
                if (m_Stage.load() == Stage::Drawable && CopyTimes(Trace, &job)) Made(job, Stage::Whole);
            } catch (...) {
                m_Failure = std::current_exception();
            }
            JobEnded();
        });
        Trace.Readers().Add(m_Job);
    } catch (...) {
        // No job to be had (or noted, which stops it): the first wait makes
        // what is missing itself.
        JobEnded();
    }
}

void FlatChains::JobEnded() {
    const std::lock_guard<std::mutex> lock(m_StageLock);
    m_JobEnded = true;
    m_StageReached.notify_all();
}

void FlatChains::Made(const BackgroundJob& Job, Stage Now) {
    if (s_StageMade) s_StageMade(Job);
    Reached(Now);
}

void FlatChains::Reached(Stage Now) {
    const std::lock_guard<std::mutex> lock(m_StageLock);
    m_Stage.store(Now, std::memory_order_release);
    m_StageReached.notify_all();
}

// A thread that stopped early left its stage as it was: the trace grew
// since, and what is missing is made here, anew, from the states it had.
// What made a thread fail is thrown once; the next wait tries again here.
void FlatChains::Await(Stage Needed) const {
    if (m_Stage.load(std::memory_order_acquire) >= Needed) return;
    std::unique_lock<std::mutex> lock(m_StageLock);
    m_StageReached.wait(lock, [&] { return m_Stage.load() >= Needed || m_JobEnded; });
    if (m_Stage.load() >= Needed) return;
    if (m_Failure) std::rethrow_exception(std::exchange(m_Failure, nullptr));
    auto& self = const_cast<FlatChains&>(*this);
    if (m_Stage.load() == Stage::Sized) {
        self.Copy(m_Trace, nullptr);
        m_Stage.store(Stage::Drawable, std::memory_order_release);
    }
    if (Needed == Stage::Whole) {
        self.CopyTimes(m_Trace, nullptr);
        m_Stage.store(Stage::Whole, std::memory_order_release);
    }
}

void FlatChains::StopJob() {
    if (m_Job) m_Job->Stop();
}
