/*
 * Keeps flat copies of the trace's chains and searches them. Update compares a signature of the
 * trace and the PerfID table with the last one and calls Build only when they differ. Build
 * restarts each chain, fills it through Append, which cuts runs of non-decreasing times and
 * samples every eighth time, and closes it with Finish. LastBefore then stays inside one run,
 * narrows to a block among the samples and finds the last time below a limit with LastTrue, which
 * widens its steps from a guess and then halves the gap.
 */
#include "model/TimelineIndex.h"

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <algorithm>

// lower_bound relies on State being ascending; a state that is not in the chain gives Size(),
// never a neighbouring position.
std::int32_t TimelineChain::Find(std::int32_t StateIndex) const {
    const auto it = std::lower_bound(State.begin(), State.end(), StateIndex);
    if (it == State.end() || *it != StateIndex) return Size();
    return static_cast<std::int32_t>(it - State.begin());
}

namespace {

// The last index in [Lo, Hi] where Fits holds, or Lo - 1; Fits must hold on
// a prefix of the range. The search starts at Guess and widens its steps.
template <typename Pred>
std::int32_t LastTrue(std::int32_t Lo, std::int32_t Hi, std::int32_t Guess, Pred Fits) {
    // An empty range gives Lo - 1, meaning that no index fits.
    if (Lo > Hi) return Lo - 1;
    Guess = std::clamp(Guess, Lo, Hi);
    std::int32_t good;  // Fits holds here (or Lo - 1)
    std::int32_t bad;   // Fits fails here (or Hi + 1)
    if (Fits(Guess)) {
        good = Guess;
        bad = Hi + 1;
        // Steps double from the guess; with Guess 10, Hi 100 and Fits holding up to 17, the probes
        // 11, 13, 17 and 25 leave good 17 and bad 25, and halving through 21, 19 and 18 returns
        // 17. The 64-bit step keeps good + step from overflowing.
        for (std::int64_t step = 1; good < Hi; step *= 2) {
            const auto probe = static_cast<std::int32_t>(std::min<std::int64_t>(good + step, Hi));
            if (!Fits(probe)) {
                bad = probe;
                break;
            }
            good = probe;
        }
    } else {
        bad = Guess;
        good = Lo - 1;
        for (std::int64_t step = 1; bad > Lo; step *= 2) {
            const auto probe = static_cast<std::int32_t>(std::max<std::int64_t>(bad - step, Lo));
            if (Fits(probe)) {
                good = probe;
                break;
            }
            bad = probe;
        }
    }
    // Throughout, good is an index that fits (or Lo - 1) and bad one that fails (or Hi + 1), so
    // the answer lies between them.
    while (bad - good > 1) {
        const std::int32_t mid = good + (bad - good) / 2;
        if (Fits(mid))
            good = mid;
        else
            bad = mid;
    }
    return good;
}

}  // namespace

std::int32_t TimelineChain::RunEnd(std::int32_t Pos) const {
    // Pos must lie in [0, Size()) after Finish; the last entry of RunEnds is then Size() - 1, so
    // the search always lands on an entry.
    return *std::lower_bound(RunEnds.begin(), RunEnds.end(), Pos);
}

std::int32_t TimelineChain::LastBefore(std::int32_t Pos, double Limit, std::int32_t Hint) const {
    const std::int32_t runEnd = RunEnd(Pos);
    // Within a run the times below Limit form a prefix. Find the block first
    // among the sampled times, then the position within the block.
    const std::int64_t guess = std::int64_t{Pos} + std::max(Hint, 1) - 1;
    // kLo rounds Pos up to a sampled position and kHi rounds the run's end down, so only samples
    // inside the run are searched: Pos 5 and runEnd 30 give kLo 1 and kHi 3, the samples at 8, 16
    // and 24.
    const std::int32_t kLo = (Pos + SampleStep - 1) / SampleStep;
    const std::int32_t kHi = runEnd / SampleStep;
    const std::int32_t k = LastTrue(kLo, kHi, static_cast<std::int32_t>(guess / SampleStep),
                                    [&](std::int32_t i) { return Sample[static_cast<std::size_t>(i)] < Limit; });
    // When no sample fits (k = kLo - 1), the answer lies between Pos and the first sample;
    // otherwise it lies between sample k and the next one, capped at runEnd. With Limit between
    // Time[16] and Time[24], k is 2, so lo is 16 and hi is 23.
    const std::int32_t lo = k >= kLo ? k * SampleStep : Pos;
    const std::int32_t hi = k < kHi ? std::min(runEnd, (k + 1) * SampleStep - 1) : runEnd;
    return LastTrue(lo, hi, static_cast<std::int32_t>(std::clamp<std::int64_t>(guess, lo, hi)),
                    [&](std::int32_t i) { return Time[static_cast<std::size_t>(i)] < Limit; });
}

std::int32_t TimelineChain::Prefetch(std::int32_t Pos, double Limit, std::int32_t Hint) const {
    // A position outside the chain is returned as it is, and nothing is fetched.
    if (Pos < 0 || Pos >= Size()) return Pos;
    const std::int32_t kLo = Pos / SampleStep;
    const std::int32_t kHi = static_cast<std::int32_t>(Sample.size()) - 1;
    const std::int64_t guess = std::int64_t{Pos} + std::max(Hint, 1) - 1;
    // The samples searched run to the end of the chain, not of Pos's run; the max keeps the block
    // at Pos's own block when no later sample fits.
    const std::int32_t k = std::max(
        kLo, LastTrue(kLo, kHi, static_cast<std::int32_t>(std::min<std::int64_t>(guess / SampleStep, kHi)),
                      [&](std::int32_t i) { return Sample[static_cast<std::size_t>(i)] < Limit; }));
    const std::int32_t block = k * SampleStep;
    __builtin_prefetch(&Time[static_cast<std::size_t>(block)]);
    return block;
}

void TimelineChain::Restart(std::int32_t Count) {
    State.clear();
    Time.clear();
    Code.clear();
    RunEnds.clear();
    Sample.clear();
    const auto count = static_cast<std::size_t>(std::max(Count, 0));
    State.reserve(count);
    Time.reserve(count);
    Code.reserve(count);
    Sample.reserve(count / SampleStep + 1);
}

void TimelineChain::Append(std::int32_t StateIndex, double StateTime, std::uint8_t StateCode) {
    // A time that is not at least the previous one, whether lower or NaN, closes the run at the
    // previous position: for the times 1, 2, 2 and 1.5, appending 1.5 records the run end 2.
    if (!Time.empty() && !(StateTime >= Time.back())) RunEnds.push_back(Size() - 1);
    // Sample[k] is therefore Time[k * SampleStep].
    if (Size() % SampleStep == 0) Sample.push_back(StateTime);
    State.push_back(StateIndex);
    Time.push_back(StateTime);
    Code.push_back(StateCode);
}

void TimelineChain::Finish() {
    // Closing the last run makes Size() - 1 the last run end, which RunEnd depends on.
    if (Size() > 0) RunEnds.push_back(Size() - 1);
}

std::vector<double> TimelineIndex::Signature(const cTimingData& TimingData,
                                             const cPerfIDData& PerfIDData) {
    std::vector<double> s;
    s.reserve(512);
    // Every Clear and Refresh gives the trace a new generation, so a trace
    // replaced by one of the same shape is never taken for the one indexed.
    s.push_back(static_cast<double>(TimingData.Generation()));
    const std::int32_t n = TimingData.NumberOfStates();
    s.push_back(n);
    s.push_back(TimingData.TotalTime());
    if (n > 0) {
        s.push_back(TimingData.StartTime());
        s.push_back(TimingData.Time(n / 2));
    }
    s.push_back(TimingData.ValidStateCount());
    s.push_back(TimingData.FirstStateByValid());
    s.push_back(TimingData.LastStateByValid());
    s.push_back(TimingData.ExecThreadStateCount());
    s.push_back(TimingData.FirstStateByExecThread());
    s.push_back(TimingData.LastStateByExecThread());
    for (std::int32_t p = 0; p <= cPerfIDData::MaxPerfIDs; ++p) {
        s.push_back(TimingData.PerfIDStateCount(p));
        s.push_back(TimingData.FirstStateByPerfID(p));
        s.push_back(TimingData.LastStateByPerfID(p));
    }
    s.push_back(PerfIDData.NumberOfPerfIDs());
    for (std::int32_t p = 0; p < PerfIDData.NumberOfPerfIDs(); ++p) {
        s.push_back(PerfIDData.EntryID(p));
        s.push_back(PerfIDData.ExitID(p));
        s.push_back(PerfIDData.CalcCpu(p));
        s.push_back(PerfIDData.IsHidden(p));
    }
    return s;
}

void TimelineIndex::Update(const cTimingData& TimingData, const cPerfIDData& PerfIDData) {
    std::vector<double> signature = Signature(TimingData, PerfIDData);
    if (signature == m_Signature) return;
    Build(TimingData);
    // The signature is stored only after Build returns, so a Build that throws is tried again at
    // the next Update.
    m_Signature = std::move(signature);
}

void TimelineIndex::Build(const cTimingData& TimingData) {
    const std::int32_t n = TimingData.NumberOfStates();
    for (std::int32_t p = 0; p <= cPerfIDData::MaxPerfIDs; ++p)
        m_PerfIDs[static_cast<std::size_t>(p)].Restart(TimingData.PerfIDStateCount(p));
    m_ExecThread.Restart(TimingData.ExecThreadStateCount());
    m_ExecPerfIDs.reset();

    // Every valid state, in index order, joins the chain of its PerfID.
    if (TimingData.ValidStateCount() > 0) {
        for (std::int32_t s = 0; s < n; ++s) {
            if (!TimingData.IsValid(s)) continue;
            const std::int32_t p = TimingData.PerfID(s);
            // States whose PerfID falls outside the chains' range join no chain.
            if (p < 0 || p > cPerfIDData::MaxPerfIDs) continue;
            m_PerfIDs[static_cast<std::size_t>(p)].Append(
                s, TimingData.Time(s), static_cast<std::uint8_t>(TimingData.Edge(s) == EdgeType::Rising));
        }
    }
    for (TimelineChain& chain : m_PerfIDs) chain.Finish();

    if (TimingData.ExecThreadStateCount() > 0) {
        std::int32_t s = TimingData.FirstStateByExecThread();
        // guard allows at most n links, so an execution-thread chain that loops ends anyway; a
        // link outside [0, n) ends it too.
        for (std::int32_t guard = 0; s >= 0 && s < n && guard < n; ++guard) {
            std::int32_t running = TimingData.CurrRunningPerfID(s);
            // Running PerfIDs outside 0 to 0x7F become 0x7F, so they fit below IdleBit: running
            // PerfID 5 with idle time gives the code 0x85.
            if (running < 0 || running > 0x7F) running = 0x7F;
            m_ExecPerfIDs.set(static_cast<std::size_t>(running));
            const std::uint8_t code = static_cast<std::uint8_t>(running) |
                                      (TimingData.IdleTime(s) ? TimelineChain::IdleBit : 0);
            m_ExecThread.Append(s, TimingData.Time(s), code);
            s = TimingData.NextStateByExecThread(s);
        }
        const std::int32_t first = TimingData.FirstStateByExecThread();
        if (first >= 0 && first < n) {
            // The first state's own PerfID is marked as well, clamped, so a negative one marks 0
            // rather than 0x7F.
            const std::int32_t own = TimingData.PerfID(first);
            m_ExecPerfIDs.set(static_cast<std::size_t>(std::clamp(own, 0, 0x7F)));
        }
    }
    m_ExecThread.Finish();
}
