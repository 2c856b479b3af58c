#pragma once

#include "model/StackDepthMap.h"
#include "model/TraceReaders.h"
#include "model/cErrorLog.h"
#include "model/cPerfIDData.h"
#include "platform/LargeArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class Desktop;
class ParallelChunks;

// The edge kinds of a state; AnyEdge only as a search argument.
struct EdgeType {
    static constexpr std::int32_t Falling = 0;
    static constexpr std::int32_t Rising = 1;
    static constexpr std::int32_t AnyEdge = 2;
};

// The trace: states in trace order, each a raw 32-bit marker value with its
// absolute time in microseconds. Filled by Clear, Add for each state and one
// Refresh, which validates it against the PerfID table: every state is
// matched to a PerfID and an edge, linked into three chains (valid states,
// the states of each PerfID, the execution thread), and the nesting of
// entries and exits is followed; findings go to ErrorLog and one summary box.
//
// "None" is NumberOfStates for every link, first or last index and search.
// State indexes must be 0 to NumberOfStates - 1 and the PerfID indexes of the
// per-PerfID members 0 to 64; anything else throws SubscriptError. FindState
// only compares its PerfID with the states' and finds nothing for one
// outside 0 to 64, as for a start outside the trace. The validation fields
// reflect the last Refresh; states added after it read as not valid until
// the next Refresh.
//
// Bound to its PerfID table and desktop by reference; copies and moves keep
// the binding.
//
// Other threads may read the trace in the background while its owner leaves
// it as it is (Readers): every change, assignment or destruction stops them
// first. Once a Refresh has validated the states, Readers are told, before
// the summary box.
class cTimingData {
public:
    cTimingData(cPerfIDData& PerfIDData, Desktop& desktop);
    ~cTimingData();
    cTimingData(const cTimingData&) = default;
    cTimingData(cTimingData&&) = default;
    cTimingData& operator=(const cTimingData&) = default;
    cTimingData& operator=(cTimingData&&) = default;

    TraceReaders& Readers() const { return m_Readers; }

    cErrorLog& ErrorLog() { return m_ErrorLog; }
    const cErrorLog& ErrorLog() const { return m_ErrorLog; }
    cPerfIDData& PerfIDData() const { return *m_PerfIDData; }
    // Binds the trace to another table (after a table was replaced as a whole).
    void SetPerfIDData(cPerfIDData& PerfIDData) { m_PerfIDData = &PerfIDData; }

    // "Falling", "Rising", "Any Edge" or "?".
    static std::string EdgeTypeDesc(std::int32_t Value);

    // Empties the trace. The error log and the first and last indexes of the
    // chains keep their values until the next Refresh.
    void Clear();
    // Makes room for Count states; for loaders that know the count, after Clear.
    void Reserve(std::int32_t Count);
    // Appends a state. TimeFormat 0: TimeInUs is absolute; any other value:
    // TimeInUs is the difference to the previous state.
    void Add(std::int32_t data, double TimeInUs, std::int32_t TimeFormat);
    // Validates the trace against the PerfID table. BeforeSummary, when
    // given, runs once the states are validated, before the summary box. A
    // Refresh that fails (memory that cannot be had) leaves every state not
    // validated, every chain empty and the error log as it was, and throws.
    void Refresh(const std::function<void()>& BeforeSummary = {});

    // For loaders that decode many states at once into the emptied trace, in
    // place of Add: Extend makes room for Count more states and gives the
    // places of their values and absolute times, to be filled in any order,
    // on any thread; Keep then keeps the first Count states (no more than
    // there are). Afterwards the running time is the last state's time, as
    // after Add. When Add, Reserve or Extend cannot have the memory they
    // need, they throw std::bad_alloc with the trace as it was; Keep needs
    // none.
    struct Places {
        std::int32_t* Data;
        double* Time;
    };
    Places Extend(std::size_t Count);
    void Keep(std::size_t Count);

    bool IsDirty() const { return m_IsDirty; }
    // Changes with every Clear and Refresh, to a number no trace has had
    // before: caches of the validated states compare it. (Add leaves the
    // states validated so far as they are.)
    std::uint64_t Generation() const { return m_Generation; }
    std::int32_t NumberOfStates() const { return static_cast<std::int32_t>(m_Data.size()); }

    // The raw values and times of all states, for writers of whole traces.
    std::span<const std::int32_t> AllData() const { return {m_Data.data(), m_Data.size()}; }
    std::span<const double> AllTimes() const { return {m_Time.data(), m_Time.size()}; }

    // Fields of a state.
    std::int32_t data(std::int32_t Index) const;
    double Time(std::int32_t Index) const;
    bool IsValid(std::int32_t Index) const;
    std::int32_t PerfID(std::int32_t Index) const;
    std::int32_t Edge(std::int32_t Index) const;
    std::int32_t CurrRunningPerfID(std::int32_t Index) const;
    bool IdleTime(std::int32_t Index) const;
    // CurrRunningPerfID and IdleTime of many states at once, for readers of
    // the whole execution thread: Running[k] and Idle[k] of state States[k].
    void RunningOf(std::span<const std::int32_t> States, std::uint8_t* Running, bool* Idle) const;

    // Chain links of a state.
    std::int32_t NextStateByValid(std::int32_t Index) const;
    std::int32_t PrevStateByValid(std::int32_t Index) const;
    std::int32_t NextStateByPerfID(std::int32_t Index) const;
    std::int32_t PrevStateByPerfID(std::int32_t Index) const;
    std::int32_t NextStateByExecThread(std::int32_t Index) const;
    std::int32_t PrevStateByExecThread(std::int32_t Index) const;

    // Ends and counts of the chains.
    std::int32_t FirstStateByValid() const { return m_FirstStateByValid; }
    std::int32_t LastStateByValid() const { return m_LastStateByValid; }
    std::int32_t ValidStateCount() const { return m_ValidStateCount; }
    std::int32_t FirstStateByPerfID(std::int32_t PerfID) const;
    std::int32_t LastStateByPerfID(std::int32_t PerfID) const;
    std::int32_t PerfIDStateCount(std::int32_t PerfID) const;
    // The valid states of a PerfID as of the last Refresh, in index order.
    std::span<const std::int32_t> StatesOfPerfID(std::int32_t PerfID) const;
    std::int32_t FirstStateByExecThread() const { return m_FirstStateByExecThread; }
    std::int32_t LastStateByExecThread() const { return m_LastStateByExecThread; }
    std::int32_t ExecThreadStateCount() const { return m_ExecThreadStateCount; }

    // The edge of the next (previous) state of the same PerfID; the opposite
    // of the state's own edge at the end of its chain.
    std::int32_t NextEdge(std::int32_t Index) const;
    std::int32_t PrevEdge(std::int32_t Index) const;
    // The PerfID that held the processor just before an execution-thread state.
    std::int32_t LastRunningPerfID(std::int32_t Index) const;

    // Time of the first and the last state (0 without states), and the time
    // of the last added state (0 after Clear).
    double StartTime() const;
    double EndTime() const;
    double TotalTime() const { return m_RunningTime; }

    // First valid state (of the PerfID; of the execution thread as the table
    // stands now) at or after Time, or NumberOfStates.
    std::int32_t FindTime(double Time) const;
    std::int32_t FindTimeByPerfID(double Time, std::int32_t PerfID) const;
    std::int32_t FindTimeByExecThread(double Time) const;
    // First valid state of PerfID with the edge Edge (2: either), from
    // StartState on, forward for Direction 0 and backward otherwise.
    std::int32_t FindState(std::int32_t StartState, std::int32_t Direction, std::int32_t PerfID,
                           std::int32_t Edge) const;

    // The data block of a data file, in cTimingData_DataFile.cpp. SaveData
    // appends the block; LoadData replaces the trace by the file's first
    // block and validates it. Both report a file that cannot be opened in an
    // "Open File" box and return false, leaving the trace as it was.
    bool SaveData(const std::string& Filename);
    bool LoadData(const std::string& Filename);

private:
    friend class cDataFile;  // reads and writes the data block of a whole data file

    // The chains a state can be linked into.
    enum Chain : std::uint8_t { ByValid, ByPerfID, ByExecThread, ChainCount };

    // Validation fields of one state, rebuilt by every Refresh: 16 bytes a
    // state. A link is kept as its distance from the state (Step 0 stands for
    // "none"); distances of FarStep or more, rare by nature (each chain spans
    // the trace once), are kept in m_FarLinks. A state outside a chain reads
    // 0 for both of its links there.
    struct StateLinks {
        std::array<std::uint16_t, ChainCount> NextStep;
        std::array<std::uint16_t, ChainCount> PrevStep;
        std::uint8_t PerfID;
        std::uint8_t CurrRunningPerfID;
        std::uint8_t Flags;  // FlagValid | FlagRising | FlagIdle | FlagExecThread
        std::uint8_t Unused;
    };
    static_assert(sizeof(StateLinks) == 16);
    static constexpr std::uint8_t FlagValid = 1;
    static constexpr std::uint8_t FlagRising = 2;
    static constexpr std::uint8_t FlagIdle = 4;
    static constexpr std::uint8_t FlagExecThread = 8;
    static constexpr std::uint32_t FarStep = 0xFFFF;

    static constexpr std::uint8_t NextLinkOf(Chain chain) { return static_cast<std::uint8_t>(2 * chain + 1); }
    static constexpr std::uint8_t PrevLinkOf(Chain chain) { return static_cast<std::uint8_t>(2 * chain); }
    // A link of FarStep or more: the state, the chain and direction, the target.
    struct FarLink {
        std::int32_t State;
        std::uint8_t Link;  // 2 x chain + 1 for Next
        std::int32_t Target;
        bool operator<(const FarLink& other) const {
            return State != other.State ? State < other.State : Link < other.Link;
        }
    };

    struct PerfIDStateIndex {
        std::int32_t FirstState = 0;
        std::int32_t LastState = 0;
        std::int32_t StateCount = 0;
    };
    static constexpr std::int32_t PerfIDSlots = cPerfIDData::PerfIDSlots;

    void ReserveStates(std::size_t Count);
    // Every state reads as not validated, every chain as empty.
    void ReleaseValidation();
    // The same for states that are kept: a new generation, and every first
    // and last state of a chain is the number of states.
    void DropValidation();
    void CheckState(std::int32_t Index) const;
    static void CheckPerfID(std::int32_t PerfID);
    const StateLinks& Links(std::int32_t Index) const;
    std::int32_t ChainLink(std::int32_t Index, Chain chain, bool Next) const;
    std::int32_t FarTarget(std::int32_t Index, std::uint8_t Link) const;
    // Links From to the later state To in the chain; a far link goes to Far.
    void Link(std::int32_t From, std::int32_t To, Chain chain, std::vector<FarLink>& Far);
    std::int32_t SearchStart(double Time) const;
    std::int32_t FirstInGroupFrom(std::int32_t PerfID, std::int32_t From) const;
    using PerfIDSet = std::array<bool, PerfIDSlots>;
    std::int32_t FirstValidFrom(std::int32_t Start, const PerfIDSet& Accept) const;
    // Validation (cTimingData_Validate.cpp): the states are matched and
    // linked in chunks on worker threads, the chunks' chains joined in order,
    // the nesting followed in the chunks too, and the findings logged in
    // state order.
    void Validate();
    void ShowSummary();
    struct Finding;
    struct Findings;
    struct ChunkChains;
    // The chunks of the validation: ChunkStates states each (the last
    // fewer), handed to the worker threads one at a time.
    static constexpr std::size_t ChunkStates = 1 << 17;
    std::size_t ChunkCount() const { return std::max<std::size_t>(1, (m_Links.size() + ChunkStates - 1) / ChunkStates); }
    void ForEachChunk(ParallelChunks& Workers, const std::function<void(std::size_t Chunk, std::size_t Begin, std::size_t End)>& Work) const;
    // The nesting of a state in one byte: before FollowNesting its PerfID and
    // edge (NotOnThread for states off the execution thread), after it the
    // running PerfID and the idle flag.
    static constexpr std::uint8_t NestRising = 0x40;
    static constexpr std::uint8_t NestIdle = 0x40;
    static constexpr std::uint8_t NotOnThread = 0x80;
    std::vector<ChunkChains> LinkChunks(const PerfIDSet& OnThread, const PerfIDSet& CalcCpu,
                                        std::uint8_t* Nesting, ParallelChunks& Workers);
    void LinkChunk(std::size_t Begin, std::size_t End, const PerfIDSet& OnThread, const PerfIDSet& CalcCpu,
                   std::uint8_t* Nesting, ChunkChains& Chunk);
    Findings JoinChunks(const std::vector<ChunkChains>& Chunks, const PerfIDSet& CalcCpu);
    // The nesting, in cTimingData_Nesting.cpp: with each chunk's depth map
    // the depth at the start of every chunk is known, then what each chunk
    // leaves of the stack, then the stack at the start of every chunk, which
    // each chunk then follows on its own.
    using NestingStack = std::vector<std::uint8_t>;  // PerfIDs from the bottom
    struct Leftover;
    Findings FollowNesting(std::uint8_t* Nesting, const std::vector<StackDepthMap>& Maps, ParallelChunks& Workers);
    static Leftover LeftoverOf(const std::uint8_t* Nesting, std::size_t Begin, std::size_t End, std::int64_t Depth);
    static Findings NestChunk(std::uint8_t* Nesting, std::size_t Begin, std::size_t End, const NestingStack& Stack);
    void LogFindings(const std::vector<ChunkChains>& Chunks, const Findings& Joins, const Findings& Nesting,
                     const PerfIDSet& CalcCpu, ParallelChunks& Workers);
    void StoreRunningAndGroups(const std::vector<ChunkChains>& Chunks, const std::uint8_t* Nesting,
                               ParallelChunks& Workers);
    void Changed();

    // First: assignment stops the readers before any other member changes.
    mutable TraceReaders m_Readers;
    cPerfIDData* m_PerfIDData;
    Desktop* m_Desktop;
    cErrorLog m_ErrorLog;
    // The log holds the findings of the states there are now: set by a
    // Refresh that succeeds, cleared by every change of the states.
    bool m_LogOfTheseStates = false;

    LargeArray<std::int32_t> m_Data;
    LargeArray<double> m_Time;
    double m_RunningTime = 0;
    bool m_IsDirty = false;
    std::uint64_t m_Generation = 0;

    LargeArray<StateLinks> m_Links;  // one per state at the last Refresh
    std::vector<FarLink> m_FarLinks;  // sorted

    // Valid state indexes grouped by PerfID, ascending within each group:
    // group p is m_Groups[m_GroupStart[p] .. m_GroupStart[p + 1]).
    LargeArray<std::int32_t> m_Groups;
    std::array<std::int32_t, PerfIDSlots + 1> m_GroupStart{};

    std::int32_t m_FirstStateByValid = 0;
    std::int32_t m_LastStateByValid = 0;
    std::int32_t m_ValidStateCount = 0;
    std::array<PerfIDStateIndex, PerfIDSlots> m_PerfIDIndex{};
    std::int32_t m_FirstStateByExecThread = 0;
    std::int32_t m_LastStateByExecThread = 0;
    std::int32_t m_ExecThreadStateCount = 0;
};
