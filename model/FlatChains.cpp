#include "model/FlatChains.h"

#include "model/cTimingData.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <mutex>

namespace {

// The copy is made in parts of this many state indexes: the part's times
// and values stay in the cache while its chains are copied.
constexpr std::size_t PartStates = std::size_t{1} << 14;
constexpr std::uint8_t NoPerfID = 0xFF;
constexpr std::size_t Step = FlatChain::SampleStep;

std::size_t SamplesOf(std::size_t size) { return (size + Step - 1) / Step; }

// Adds the chain positions From to To - 1 (Time(k) their times) to the
// samples, and the position before each time that runs backwards to RunEnds
// (Previous: the time before From).
template <class TimeOf>
void Summarize(std::size_t From, std::size_t To, double Previous, TimeOf Time, double* Samples,
               std::vector<std::int32_t>& RunEnds) {
    for (std::size_t k = (From + Step - 1) / Step * Step; k < To; k += Step) Samples[k / Step] = Time(k);
    for (std::size_t k = From; k < To; ++k) {
        const double time = Time(k);
        if (!(time >= Previous) && k > 0) RunEnds.push_back(static_cast<std::int32_t>(k - 1));
        Previous = time;
    }
}

}  // namespace

bool FlatChains::Follow(std::shared_ptr<const FlatChains>& Held, const cTimingData& TimingData) {
    // The copy last made, for the next holder of the same trace.
    static std::mutex lock;
    static std::weak_ptr<const FlatChains> last;
    const std::lock_guard<std::mutex> guard(lock);
    if (Held && Held->IsOf(TimingData)) return false;
    // An older copy that no one else holds lends its memory to the new one:
    // pages the process has are much cheaper to fill than fresh ones. (Every
    // copy is made non-const; Held is its only holder.)
    Columns recycled;
    if (Held.use_count() == 1) recycled = std::move(const_cast<FlatChains&>(*Held).m_Columns);
    Held = last.lock();
    if (Held && Held->IsOf(TimingData)) return true;
    Held.reset();
    Held = std::shared_ptr<const FlatChains>(new FlatChains(TimingData, std::move(recycled)));
    last = Held;
    return true;
}

std::shared_ptr<const FlatChains> FlatChains::Of(const cTimingData& TimingData) {
    std::shared_ptr<const FlatChains> chains;
    Follow(chains, TimingData);
    return chains;
}

// Generations are never reused, not even by another trace.
bool FlatChains::IsOf(const cTimingData& TimingData) const {
    return &m_Trace == &TimingData && m_Generation == TimingData.Generation();
}

FlatChain FlatChains::PerfID(std::int32_t PerfID) const {
    const std::span<const std::int32_t> states = m_Trace.StatesOfPerfID(PerfID);
    const auto p = static_cast<std::size_t>(PerfID);
    const Columns& c = m_Columns;
    FlatChain chain;
    chain.States = states;
    chain.Codes = {c.Edges.data() + m_Start[p], states.size()};
    chain.Times = {c.Times.data() + m_Start[p], states.size()};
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

FlatChains::FlatChains(const cTimingData& TimingData, Columns Recycled)
    : m_Trace(TimingData), m_Generation(TimingData.Generation()), m_Columns(std::move(Recycled)) {
    for (std::size_t p = 0; p < Slots; ++p) {
        const std::size_t size = m_Trace.StatesOfPerfID(static_cast<std::int32_t>(p)).size();
        m_Start[p + 1] = m_Start[p] + size;
        m_SampleStart[p + 1] = m_SampleStart[p] + SamplesOf(size);
    }
    const std::bitset<Slots> onThread = ThreadPerfIDs();
    std::size_t threadStates = 0;
    for (std::size_t p = 0; p < Slots; ++p)
        if (onThread[p]) threadStates += m_Start[p + 1] - m_Start[p];
    // Copy writes every element.
    Columns& c = m_Columns;
    c.Times.ResizeForOverwrite(m_Start.back());
    c.Edges.ResizeForOverwrite(m_Start.back());
    c.Samples.ResizeForOverwrite(m_SampleStart.back());
    c.ExecStates.ResizeForOverwrite(threadStates);
    c.ExecCodes.ResizeForOverwrite(threadStates);
    c.ExecSamples.ResizeForOverwrite(SamplesOf(threadStates));
    Copy(onThread);
}

// The PerfIDs whose states are on the execution thread. Refresh puts every
// state of a PerfID on it or none, so each PerfID's first state tells. The
// thread's count confirms it; should it not, the thread is walked instead.
std::bitset<FlatChains::Slots> FlatChains::ThreadPerfIDs() const {
    const cTimingData& trace = m_Trace;
    std::bitset<Slots> on;
    const std::int32_t count = trace.ExecThreadStateCount();
    if (count <= 0) return on;
    std::size_t states = 0;
    for (std::size_t p = 0; p < Slots; ++p) {
        const std::span<const std::int32_t> group = trace.StatesOfPerfID(static_cast<std::int32_t>(p));
        if (group.empty()) continue;
        const std::int32_t first = group.front();
        const std::int32_t previous = trace.PrevStateByExecThread(first);
        if (first == trace.FirstStateByExecThread() ||
            (previous >= 0 && previous < first && trace.NextStateByExecThread(previous) == first)) {
            on.set(p);
            states += group.size();
        }
    }
    if (states == static_cast<std::size_t>(count)) return on;
    on.reset();
    const std::int32_t n = trace.NumberOfStates();
    std::int32_t s = trace.FirstStateByExecThread();
    for (std::int32_t k = 0; k < count && s >= 0 && s < n; ++k, s = trace.NextStateByExecThread(s))
        on.set(static_cast<std::size_t>(trace.PerfID(s)));
    return on;
}

// Each part of the trace's state indexes copies its share of every chain:
// chain by chain for the PerfIDs, whose lists tell which states are theirs,
// then in index order for the execution thread. Where a chain's share starts
// follows from how many of its states lie before the part.
void FlatChains::Copy(const std::bitset<Slots>& OnThread) {
    const cTimingData& trace = m_Trace;
    std::array<std::span<const std::int32_t>, Slots> groups;
    // A valid state of a PerfID carries its entry or its exit ID, so its edge
    // is that of the PerfID's first state when it carries the same value.
    std::array<std::int32_t, Slots> firstValue{};
    std::array<std::uint8_t, Slots> firstEdge{};
    for (std::size_t p = 0; p < Slots; ++p) {
        groups[p] = trace.StatesOfPerfID(static_cast<std::int32_t>(p));
        if (groups[p].empty()) continue;
        firstValue[p] = trace.data(groups[p].front());
        firstEdge[p] = static_cast<std::uint8_t>(trace.Edge(groups[p].front()));
    }

    // Plain pointers: a store through a byte pointer may change anything the
    // compiler would otherwise keep in a register.
    const double* const times = trace.AllTimes().data();
    const std::int32_t* const data = trace.AllData().data();
    Columns& c = m_Columns;
    double* const outTimes = c.Times.data();
    std::uint8_t* const outEdges = c.Edges.data();
    double* const outSamples = c.Samples.data();
    std::int32_t* const outStates = c.ExecStates.data();
    std::uint8_t* const outCodes = c.ExecCodes.data();
    double* const outExecSamples = c.ExecSamples.data();

    const auto n = static_cast<std::size_t>(trace.NumberOfStates());
    const std::size_t parts = std::max<std::size_t>(1, (n + PartStates - 1) / PartStates);
    std::vector<std::array<std::vector<std::int32_t>, Chains>> runEnds(parts);
    std::vector<std::bitset<128>> running(parts);
    ParallelFor(parts, [&, times, data, outTimes, outEdges, outSamples, outStates, outCodes,
                         outExecSamples](std::size_t part) {
        const auto from = static_cast<std::int32_t>(part * PartStates);
        const auto to = static_cast<std::int32_t>(std::min(n, (part + 1) * PartStates));
        std::vector<std::uint8_t> owners(static_cast<std::size_t>(to - from), NoPerfID);
        std::uint8_t* const owner = owners.data() - from;  // by state index
        std::size_t threadPos = 0;
        std::int32_t threadBefore = -1;  // the thread's last state before the part
        for (std::size_t p = 0; p < Slots; ++p) {
            const std::int32_t* const begin = groups[p].data();
            const std::int32_t* const first = std::lower_bound(begin, begin + groups[p].size(), from);
            const std::int32_t* const last = std::lower_bound(first, begin + groups[p].size(), to);
            const auto pos = static_cast<std::size_t>(first - begin);
            if (OnThread[p]) {
                threadPos += pos;
                if (pos > 0) threadBefore = std::max(threadBefore, first[-1]);
            }
            double* const time = outTimes + m_Start[p];
            std::uint8_t* const edge = outEdges + m_Start[p];
            const std::int32_t value = firstValue[p];
            const std::uint8_t same = firstEdge[p];
            const auto perfID = static_cast<std::uint8_t>(p);
            for (std::size_t k = pos; k < pos + static_cast<std::size_t>(last - first); ++k) {
                const std::int32_t i = begin[k];
                time[k] = times[i];
                edge[k] = data[i] == value ? same : 1 - same;
                owner[i] = perfID;
            }
            Summarize(pos, pos + static_cast<std::size_t>(last - first), pos > 0 ? time[pos - 1] : 0,
                      [time](std::size_t k) { return time[k]; }, outSamples + m_SampleStart[p], runEnds[part][p]);
        }
        // The execution thread: the part's states of its PerfIDs in index order.
        std::bitset<128> runningHere;
        std::size_t k = threadPos;
        for (std::int32_t i = from; i < to; ++i) {
            const std::uint8_t p = owner[i];
            if (p == NoPerfID || !OnThread[p]) continue;
            const std::int32_t runs = trace.CurrRunningPerfID(i);
            const auto code = static_cast<std::uint8_t>(runs >= 0 && runs < RunningMask ? runs : RunningMask);
            runningHere.set(code);
            outStates[k] = i;
            outCodes[k++] = code | (trace.IdleTime(i) ? IdleBit : 0);
        }
        running[part] = runningHere;
        Summarize(threadPos, k, threadBefore >= 0 ? times[threadBefore] : 0,
                  [times, outStates](std::size_t k) { return times[outStates[k]]; }, outExecSamples,
                  runEnds[part][Thread]);
    });

    for (std::size_t part = 0; part < parts; ++part) {
        m_ExecRows |= running[part];
        for (std::size_t chain = 0; chain < Chains; ++chain)
            m_RunEnds[chain].insert(m_RunEnds[chain].end(), runEnds[part][chain].begin(), runEnds[part][chain].end());
    }
    for (std::size_t p = 0; p < Slots; ++p)
        if (!groups[p].empty()) m_RunEnds[p].push_back(static_cast<std::int32_t>(groups[p].size() - 1));
    if (!c.ExecStates.empty()) {
        m_RunEnds[Thread].push_back(static_cast<std::int32_t>(c.ExecStates.size() - 1));
        m_ExecRows.set(static_cast<std::size_t>(trace.PerfID(c.ExecStates[0]) & RunningMask));
    }
}
