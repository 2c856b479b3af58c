#include "model/FlatChains.h"

#include "model/cTimingData.h"
#include "platform/BackgroundJob.h"
#include "platform/ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The copy is made in parts of this many state indexes: the part's times
// and values stay in the cache while its chains are copied.
constexpr std::size_t PartStates = std::size_t{1} << 16;
constexpr std::size_t Step = FlatChain::SampleStep;

std::size_t SamplesOf(std::size_t size) { return (size + Step - 1) / Step; }

// Runs Work(part) for every part on the cores, those not begun when Job
// stops left out; false when any was.
template <class Work>
bool ForEachPart(std::size_t Parts, const BackgroundJob* Job, const Work& work) {
    ParallelChunks workers;
    std::atomic<bool> skipped{false};
    workers.ForEachItem(Parts, [&](std::size_t part, std::size_t) {
        if (Job && Job->Stopping())
            skipped.store(true, std::memory_order_relaxed);
        else
            work(part);
    });
    return !skipped.load(std::memory_order_relaxed);
}

// Takes a chain's times position by position: every SampleStep-th into
// Samples, and the position before each time that runs backwards into
// RunEnds. Previous is the time before the first position taken.
struct Summary {
    double* Samples;
    std::vector<std::int32_t>& RunEnds;
    double Previous;

    void Take(std::size_t Pos, double Time) {
        if (Pos % Step == 0) Samples[Pos / Step] = Time;
        if (!(Time >= Previous) && Pos > 0) RunEnds.push_back(static_cast<std::int32_t>(Pos - 1));
        Previous = Time;
    }
};

}  // namespace

// Generations are never reused, not even by another trace.
bool FlatChains::IsOf(const cTimingData& TimingData, std::uint64_t Generation) const {
    return &m_Trace == &TimingData && m_Generation == Generation;
}

FlatChain FlatChains::PerfID(std::int32_t PerfID) const {
    const std::span<const std::int32_t> states = m_Trace.StatesOfPerfID(PerfID);
    const auto p = static_cast<std::size_t>(PerfID);
    const Columns& c = m_Columns;
    FlatChain chain;
    chain.States = states;
    chain.Codes = {c.Edges.data() + m_Start[p], states.size()};
    chain.TraceTimes = m_Trace.AllTimes();
    chain.Samples = {c.Samples.data() + m_SampleStart[p], SamplesOf(states.size())};
    chain.RunEnds = m_RunEnds[p];
    return chain;
}

FlatChain FlatChains::ExecThread() const {
    const Columns& c = m_Columns;
    FlatChain chain;
    chain.States = {c.ExecStates.data(), c.ExecStates.size()};
    chain.Codes = {c.ExecCodes.data(), c.ExecCodes.size()};
    // Taken now: states added since the copy was made may have moved them.
    chain.TraceTimes = m_Trace.AllTimes();
    chain.Samples = {c.ExecSamples.data(), c.ExecSamples.size()};
    chain.RunEnds = m_RunEnds[Thread];
    return chain;
}

FlatChains::FlatChains(const cTimingData& TimingData, const cTimingData& Validated, Columns Recycled)
    : m_Trace(TimingData), m_Generation(Validated.Generation()), m_Columns(std::move(Recycled)) {
    for (std::size_t p = 0; p < Slots; ++p) {
        const std::size_t size = Validated.StatesOfPerfID(static_cast<std::int32_t>(p)).size();
        m_Start[p + 1] = m_Start[p] + size;
        m_SampleStart[p + 1] = m_SampleStart[p] + SamplesOf(size);
    }
    m_OnThread = ThreadPerfIDs(Validated);
    std::size_t threadStates = 0;
    for (std::size_t p = 0; p < Slots; ++p)
        if (m_OnThread[p]) threadStates += m_Start[p + 1] - m_Start[p];
    // Copy and CopyTimes write every element; the pages are taken as they
    // are written.
    Columns& c = m_Columns;
    c.Times.ResizeForOverwrite(m_Start.back());
    c.Edges.ResizeForOverwrite(m_Start.back());
    c.Samples.ResizeForOverwrite(m_SampleStart.back());
    c.ExecStates.ResizeForOverwrite(threadStates);
    c.ExecCodes.ResizeForOverwrite(threadStates);
    c.ExecSamples.ResizeForOverwrite(SamplesOf(threadStates));
}

// The PerfIDs whose states are on the execution thread. Refresh puts every
// state of a PerfID on it or none, so each PerfID's first state tells. The
// thread's count confirms it; should it not, the thread is walked instead.
std::bitset<FlatChains::Slots> FlatChains::ThreadPerfIDs(const cTimingData& Trace) {
    std::bitset<Slots> on;
    const std::int32_t count = Trace.ExecThreadStateCount();
    if (count <= 0) return on;
    std::size_t states = 0;
    for (std::size_t p = 0; p < Slots; ++p) {
        const std::span<const std::int32_t> group = Trace.StatesOfPerfID(static_cast<std::int32_t>(p));
        if (group.empty()) continue;
        const std::int32_t first = group.front();
        const std::int32_t previous = Trace.PrevStateByExecThread(first);
        if (first == Trace.FirstStateByExecThread() ||
            (previous >= 0 && previous < first && Trace.NextStateByExecThread(previous) == first)) {
            on.set(p);
            states += group.size();
        }
    }
    if (states == static_cast<std::size_t>(count)) return on;
    on.reset();
    const std::int32_t n = Trace.NumberOfStates();
    std::int32_t s = Trace.FirstStateByExecThread();
    for (std::int32_t k = 0; k < count && s >= 0 && s < n; ++k, s = Trace.NextStateByExecThread(s))
        on.set(static_cast<std::size_t>(Trace.PerfID(s)));
    return on;
}

// What every part of the copy reads.
struct FlatChains::Source {
    std::array<std::span<const std::int32_t>, Slots> Groups;  // the trace's list of each PerfID
    // A valid state of a PerfID carries its entry or its exit ID, so its edge
    // is that of the PerfID's first state when it carries the same value.
    std::array<std::int32_t, Slots> FirstValue{};
    std::array<std::uint8_t, Slots> FirstEdge{};
    std::bitset<Slots> OnThread;
    // Plain pointers: a store through a byte pointer may change anything the
    // compiler would otherwise keep in a register.
    const double* Times;
    const std::int32_t* Data;
    const cTimingData* Trace;
};

// What every part of the copy finds besides the columns.
struct FlatChains::PartResult {
    std::array<std::vector<std::int32_t>, Chains> RunEnds;
    std::bitset<128> Running;
};

// The parts of the trace's state indexes each copy their share of every
// chain, split over the cores; then the findings are joined in order, in
// place of whatever an earlier pass left.
bool FlatChains::Copy(const cTimingData& Trace, const BackgroundJob* Job) {
    Source source;
    source.OnThread = m_OnThread;
    source.Times = Trace.AllTimes().data();
    source.Data = Trace.AllData().data();
    source.Trace = &Trace;
    for (std::size_t p = 0; p < Slots; ++p) {
        source.Groups[p] = Trace.StatesOfPerfID(static_cast<std::int32_t>(p));
        if (source.Groups[p].empty()) continue;
        source.FirstValue[p] = Trace.data(source.Groups[p].front());
        source.FirstEdge[p] = static_cast<std::uint8_t>(Trace.Edge(source.Groups[p].front()));
    }

    const auto n = static_cast<std::size_t>(Trace.NumberOfStates());
    std::vector<PartResult> parts(std::max<std::size_t>(1, (n + PartStates - 1) / PartStates));
    const bool copied = ForEachPart(parts.size(), Job, [&](std::size_t part) {
        const auto from = static_cast<std::int32_t>(part * PartStates);
        const auto to = static_cast<std::int32_t>(std::min(n, (part + 1) * PartStates));
        CopyPart(source, from, to, parts[part]);
    });
    if (!copied) return false;

    std::array<std::vector<std::int32_t>, Chains> runEnds;
    std::bitset<128> rows;
    for (const PartResult& part : parts) {
        rows |= part.Running;
        for (std::size_t chain = 0; chain < Chains; ++chain)
            runEnds[chain].insert(runEnds[chain].end(), part.RunEnds[chain].begin(), part.RunEnds[chain].end());
    }
    for (std::size_t p = 0; p < Slots; ++p)
        if (!source.Groups[p].empty()) runEnds[p].push_back(static_cast<std::int32_t>(source.Groups[p].size() - 1));
    const std::size_t threadStates = m_Columns.ExecStates.size();
    if (threadStates > 0) {
        runEnds[Thread].push_back(static_cast<std::int32_t>(threadStates - 1));
        rows.set(static_cast<std::size_t>(Trace.PerfID(m_Columns.ExecStates[0]) & RunningMask));
    }
    m_RunEnds = std::move(runEnds);
    m_ExecRows = rows;
    return true;
}

// The states From to To - 1: chain by chain for the PerfIDs, whose lists say
// which states are theirs, then in index order for the execution thread.
// Where a chain's share starts follows from how many of its states lie
// before From.
void FlatChains::CopyPart(const Source& In, std::int32_t From, std::int32_t To, PartResult& Out) {
    const double* const times = In.Times;
    const std::int32_t* const data = In.Data;
    // Read ahead in order, which the processor does fastest: the chains then
    // find the part's times and values in the cache.
    for (std::int32_t i = From; i < To; i += 8) __builtin_prefetch(times + i);
    for (std::int32_t i = From; i < To; i += 16) __builtin_prefetch(data + i);

    std::vector<std::uint8_t> onThread(static_cast<std::size_t>(To - From));  // by state index - From
    std::size_t threadPos = 0;
    std::int32_t threadBefore = -1;  // the thread's last state before the part
    for (std::size_t p = 0; p < Slots; ++p) {
        const std::int32_t* const begin = In.Groups[p].data();
        const std::int32_t* const first = std::lower_bound(begin, begin + In.Groups[p].size(), From);
        const std::int32_t* const last = std::lower_bound(first, begin + In.Groups[p].size(), To);
        const auto pos = static_cast<std::size_t>(first - begin);
        const auto end = static_cast<std::size_t>(last - begin);
        const std::uint8_t thread = In.OnThread[p] ? 1 : 0;
        if (thread) {
            threadPos += pos;
            if (pos > 0) threadBefore = std::max(threadBefore, first[-1]);
        }
        std::uint8_t* const edge = m_Columns.Edges.data() + m_Start[p];
        const std::int32_t value = In.FirstValue[p];
        const std::uint8_t same = In.FirstEdge[p];
        // The time before the share belongs to another part.
        Summary summary{m_Columns.Samples.data() + m_SampleStart[p], Out.RunEnds[p], pos > 0 ? times[first[-1]] : 0};
        for (std::size_t k = pos; k < end; ++k) {
            const std::int32_t i = begin[k];
            edge[k] = data[i] == value ? same : 1 - same;
            onThread[static_cast<std::size_t>(i - From)] = thread;
            summary.Take(k, times[i]);
        }
    }

    // The thread's states of the part, gathered without a branch per state.
    std::vector<std::int32_t> thread(static_cast<std::size_t>(To - From) + 1);
    std::size_t count = 0;
    for (std::int32_t i = From; i < To; ++i) {
        thread[count] = i;
        count += onThread[static_cast<std::size_t>(i - From)];
    }
    std::int32_t* const states = m_Columns.ExecStates.data() + threadPos;
    std::uint8_t* const codes = m_Columns.ExecCodes.data() + threadPos;
    std::copy_n(thread.data(), count, states);
    std::vector<std::uint8_t> runs(count);
    std::unique_ptr<bool[]> idle(new bool[count]);
    In.Trace->RunningOf({states, count}, runs.data(), idle.get());
    std::bitset<128> running;
    Summary summary{m_Columns.ExecSamples.data(), Out.RunEnds[Thread], threadBefore >= 0 ? times[threadBefore] : 0};
    for (std::size_t k = 0; k < count; ++k) {
        const auto code = std::min(runs[k], RunningMask);
        running.set(code);
        codes[k] = code | (idle[k] ? IdleBit : 0);
        summary.Take(threadPos + k, times[states[k]]);
    }
    Out.Running = running;
}

// The times of every PerfID's states in chain order. Like the rest of the
// copy, in parts of the trace's state indexes on the cores: each part's
// times are read once, while its share of every chain is written.
bool FlatChains::CopyTimes(const cTimingData& Trace, const BackgroundJob* Job) {
    double* const out = m_Columns.Times.data();
    const double* const traceTimes = Trace.AllTimes().data();
    std::array<std::span<const std::int32_t>, Slots> groups;
    for (std::size_t p = 0; p < Slots; ++p) groups[p] = Trace.StatesOfPerfID(static_cast<std::int32_t>(p));
    const std::size_t n = m_Start.back() == 0 ? 0 : static_cast<std::size_t>(Trace.NumberOfStates());
    return ForEachPart((n + PartStates - 1) / PartStates, Job, [&](std::size_t part) {
        const auto from = static_cast<std::int32_t>(part * PartStates);
        const auto to = static_cast<std::int32_t>(std::min(n, (part + 1) * PartStates));
        for (std::size_t p = 0; p < Slots; ++p) {
            const std::int32_t* const begin = groups[p].data();
            const std::int32_t* const first = std::lower_bound(begin, begin + groups[p].size(), from);
            const std::int32_t* const last = std::lower_bound(first, begin + groups[p].size(), to);
            double* time = out + m_Start[p] + static_cast<std::size_t>(first - begin);
            for (const std::int32_t* state = first; state != last; ++state) *time++ = traceTimes[*state];
        }
    });
}
