/*
 * Stores the trace's states as two parallel columns, raw values and absolute times, and reads each
 * state's validation fields and chain links. Appending and bulk filling keep the columns the same
 * length, and every call that changes them stops the background readers first. Clear,
 * DropValidation and construction also take a new generation number; Add does not. Every per-state
 * read goes through Links, which checks the index and gives an all-zero record to states added
 * after the last Refresh.
 */
#include "model/cTimingData.h"

#include "model/Errors.h"

#include <algorithm>
#include <atomic>
#include <limits>

// Even an empty trace gets a generation number of its own, so no cache can match it.
cTimingData::cTimingData(cPerfIDData& PerfIDData, Desktop& desktop)
    : m_PerfIDData(&PerfIDData), m_Desktop(&desktop), m_ErrorLog(desktop) {
    Changed();
}

cTimingData::~cTimingData() { m_Readers.Stop(); }

// Numbered across all traces, so that a trace assigned over another never
// takes over a number a cache may hold for the one it replaced.
void cTimingData::Changed() {
    m_Readers.Stop();
    // One counter shared by every instance, so numbers are never reused between traces; the first
    // number handed out is 1.
    static std::atomic<std::uint64_t> lastGeneration{0};
    m_Generation = ++lastGeneration;
}

std::string cTimingData::EdgeTypeDesc(std::int32_t Value) {
    switch (Value) {
    case EdgeType::Falling: return "Falling";
    case EdgeType::Rising: return "Rising";
    case EdgeType::AnyEdge: return "Any Edge";
    default: return "?";
    }
}

void cTimingData::Clear() {
    Changed();
    // Release the storage: the next trace may be much smaller.
    m_Data.Release();
    m_Time.Release();
    // The first and last indexes of the chains are left as they are here; DropValidation resets
    // them.
    ReleaseValidation();
    m_LogOfTheseStates = false;  // the log itself stays until the next Refresh
    m_RunningTime = 0;
    m_IsDirty = false;
}

void cTimingData::ReleaseValidation() {
    m_Links.Release();
    m_FarLinks = {};
    m_Groups.Release();
    // With every start at 0, each PerfID group is an empty span.
    m_GroupStart.fill(0);
    m_ValidStateCount = 0;
    for (PerfIDStateIndex& index : m_PerfIDIndex) index.StateCount = 0;
    m_ExecThreadStateCount = 0;
}

void cTimingData::DropValidation() {
    Changed();
    ReleaseValidation();
    // For the states that are kept, "none" becomes their count, so every chain reads as empty.
    const std::int32_t n = NumberOfStates();
    m_FirstStateByValid = m_LastStateByValid = n;
    for (PerfIDStateIndex& index : m_PerfIDIndex) index.FirstState = index.LastState = n;
    m_FirstStateByExecThread = m_LastStateByExecThread = n;
}

void cTimingData::Reserve(std::int32_t Count) {
    // A zero or negative Count reserves nothing.
    if (Count > 0) ReserveStates(static_cast<std::size_t>(Count));
}

// Room in both columns before either grows: when the memory cannot be had,
// both stay as they were, of one length.
void cTimingData::ReserveStates(std::size_t Count) {
    m_Readers.Stop();
    m_Data.reserve(Count);
    m_Time.reserve(Count);
}

void cTimingData::Add(std::int32_t data, double TimeInUs, std::int32_t TimeFormat) {
    m_Readers.Stop();
    const std::size_t n = m_Data.size();
    // NumberOfStates itself must stay a valid 32-bit "none".
    if (n >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw OverflowError("Overflow: too many states");
    // Both columns are reserved before either grows, doubling from 1 (1, 2, 4, ...). A failed
    // allocation then leaves them the same length.
    if (n == m_Data.capacity() || n == m_Time.capacity()) ReserveStates(std::max<std::size_t>(2 * n, 1));
    m_IsDirty = true;
    m_LogOfTheseStates = false;
    // With TimeFormat 1, a running time of 10 and TimeInUs 5, the stored time is 15.
    m_RunningTime = TimeFormat == 0 ? TimeInUs : m_RunningTime + TimeInUs;
    m_Data.push_back(data);
    m_Time.push_back(m_RunningTime);
}

cTimingData::Places cTimingData::Extend(std::size_t Count) {
    m_Readers.Stop();
    const std::size_t first = m_Data.size();
    // Written as a subtraction so that first + Count cannot wrap before it is compared.
    if (Count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - first)
        throw OverflowError("Overflow: too many states");
    ReserveStates(first + Count);
    m_Data.ResizeForOverwrite(first + Count);
    m_Time.ResizeForOverwrite(first + Count);
    // Extend leaves the dirty flag and the running time alone; Keep sets them.
    if (Count > 0) m_LogOfTheseStates = false;
    return {m_Data.data() + first, m_Time.data() + first};
}

void cTimingData::Keep(std::size_t Count) {
    m_Readers.Stop();
    // A Count at or above the current size truncates nothing and keeps the validation.
    if (Count < m_Data.size()) {
        m_Data.resize(Count);
        m_Time.resize(Count);
        m_LogOfTheseStates = false;
        // Its chains would lead past the states there are.
        DropValidation();
    }
    if (m_Data.empty()) return;
    m_IsDirty = true;
    // A following Add with a relative time continues from the last kept state.
    m_RunningTime = m_Time.back();
}

void cTimingData::CheckState(std::int32_t Index) const {
    if (Index < 0 || Index >= NumberOfStates())
        throw SubscriptError("Subscript out of range: state " + std::to_string(Index));
}

void cTimingData::CheckPerfID(std::int32_t PerfID) {
    if (PerfID < 0 || PerfID >= PerfIDSlots)
        throw SubscriptError("Subscript out of range: PerfID " + std::to_string(PerfID));
}

const cTimingData::StateLinks& cTimingData::Links(std::int32_t Index) const {
    static const StateLinks notValidated{};
    CheckState(Index);
    // States past the last validation read as not valid, PerfID 0, Falling, and outside every
    // chain.
    if (static_cast<std::size_t>(Index) >= m_Links.size()) return notValidated;
    return m_Links[static_cast<std::size_t>(Index)];
}

std::int32_t cTimingData::data(std::int32_t Index) const {
    CheckState(Index);
    return m_Data[static_cast<std::size_t>(Index)];
}

double cTimingData::Time(std::int32_t Index) const {
    CheckState(Index);
    return m_Time[static_cast<std::size_t>(Index)];
}

bool cTimingData::IsValid(std::int32_t Index) const { return (Links(Index).Flags & FlagValid) != 0; }

std::int32_t cTimingData::PerfID(std::int32_t Index) const { return Links(Index).PerfID; }

std::int32_t cTimingData::Edge(std::int32_t Index) const {
    return (Links(Index).Flags & FlagRising) != 0 ? EdgeType::Rising : EdgeType::Falling;
}

std::int32_t cTimingData::CurrRunningPerfID(std::int32_t Index) const {
    return Links(Index).CurrRunningPerfID;
}

bool cTimingData::IdleTime(std::int32_t Index) const { return (Links(Index).Flags & FlagIdle) != 0; }

// A state outside the chain reads 0; "none" is the number of states the
// trace had when it was validated.
std::int32_t cTimingData::ChainLink(std::int32_t Index, Chain chain, bool Next) const {
    const StateLinks& links = Links(Index);
    // Membership of the execution-thread chain is its own flag; the valid and PerfID chains both
    // use FlagValid.
    if ((links.Flags & (chain == ByExecThread ? FlagExecThread : FlagValid)) == 0) return 0;
    const auto step = static_cast<std::int32_t>((Next ? links.NextStep : links.PrevStep)[chain]);
    // This "none" is the state count at validation, which equals NumberOfStates only while no
    // states have been added since.
    if (step == 0) return static_cast<std::int32_t>(m_Links.size());
    if (step == static_cast<std::int32_t>(FarStep)) return FarTarget(Index, Next ? NextLinkOf(chain) : PrevLinkOf(chain));
    // For example, Index 100 with a step of 3 links to 103 going forward and to 97 going back.
    return Next ? Index + step : Index - step;
}

std::int32_t cTimingData::FarTarget(std::int32_t Index, std::uint8_t Link) const {
    // The search is ordered by state, then link; the Target of the search key plays no part in the
    // comparison.
    return std::lower_bound(m_FarLinks.begin(), m_FarLinks.end(), FarLink{Index, Link, 0})->Target;
}

std::int32_t cTimingData::NextStateByValid(std::int32_t Index) const { return ChainLink(Index, ByValid, true); }

std::int32_t cTimingData::PrevStateByValid(std::int32_t Index) const { return ChainLink(Index, ByValid, false); }

std::int32_t cTimingData::NextStateByPerfID(std::int32_t Index) const { return ChainLink(Index, ByPerfID, true); }

std::int32_t cTimingData::PrevStateByPerfID(std::int32_t Index) const { return ChainLink(Index, ByPerfID, false); }

std::int32_t cTimingData::NextStateByExecThread(std::int32_t Index) const {
    return ChainLink(Index, ByExecThread, true);
}

std::int32_t cTimingData::PrevStateByExecThread(std::int32_t Index) const {
    return ChainLink(Index, ByExecThread, false);
}

std::int32_t cTimingData::FirstStateByPerfID(std::int32_t PerfID) const {
    CheckPerfID(PerfID);
    return m_PerfIDIndex[static_cast<std::size_t>(PerfID)].FirstState;
}

std::int32_t cTimingData::LastStateByPerfID(std::int32_t PerfID) const {
    CheckPerfID(PerfID);
    return m_PerfIDIndex[static_cast<std::size_t>(PerfID)].LastState;
}

std::int32_t cTimingData::PerfIDStateCount(std::int32_t PerfID) const {
    CheckPerfID(PerfID);
    return m_PerfIDIndex[static_cast<std::size_t>(PerfID)].StateCount;
}

std::span<const std::int32_t> cTimingData::StatesOfPerfID(std::int32_t PerfID) const {
    CheckPerfID(PerfID);
    const auto first = static_cast<std::size_t>(m_GroupStart[static_cast<std::size_t>(PerfID)]);
    const auto last = static_cast<std::size_t>(m_GroupStart[static_cast<std::size_t>(PerfID) + 1]);
    // After ReleaseValidation both ends are 0, so the span is empty.
    return {m_Groups.data() + first, last - first};
}

std::int32_t cTimingData::NextEdge(std::int32_t Index) const {
    const std::int32_t next = NextStateByPerfID(Index);
    // At the end of the chain the result is the opposite edge: 1 (Rising) for a Falling state and
    // 0 for a Rising one.
    if (next == NumberOfStates()) return Edge(Index) == EdgeType::Falling ? 1 : 0;
    return Edge(next);
}

std::int32_t cTimingData::PrevEdge(std::int32_t Index) const {
    const std::int32_t previous = PrevStateByPerfID(Index);
    if (previous == NumberOfStates()) return Edge(Index) == EdgeType::Falling ? 1 : 0;
    return Edge(previous);
}

std::int32_t cTimingData::LastRunningPerfID(std::int32_t Index) const {
    const std::int32_t previous = PrevStateByExecThread(Index);
    // The first state of the execution thread reports its own PerfID.
    if (previous == NumberOfStates()) return PerfID(Index);
    return CurrRunningPerfID(previous);
}

double cTimingData::StartTime() const { return m_Time.empty() ? 0 : m_Time.front(); }

double cTimingData::EndTime() const { return m_Time.empty() ? 0 : m_Time.back(); }
