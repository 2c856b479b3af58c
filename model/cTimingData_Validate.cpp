// Validation in chunks on worker threads: matching, linking, nesting and
// the findings in state order.
#include "model/cTimingData.h"
#include "model/cTimingData_Findings.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cPerfIDData.h"
#include "model/cStack.h"
#include "platform/LargeArray.h"
#include "platform/ParallelChunks.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Marker value -> PerfID, built once per validation; the lowest PerfID wins
// when a value is the entry or exit ID of several, as in FindPerfID.
class PerfIDLookup {
public:
    explicit PerfIDLookup(const cPerfIDData& table) {
        m_PerfID.fill(-1);
        for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p) {
            Insert(table.ExitID(p), p);
            Insert(table.EntryID(p), p);
        }
    }

    // The PerfID of the value, or -1.
    std::int32_t Find(std::int32_t value) const {
        for (std::uint32_t slot = Hash(value);; slot = (slot + 1) & Mask) {
            if (m_PerfID[slot] < 0) return -1;
            if (m_Value[slot] == value) return m_PerfID[slot];
        }
    }

private:
    static constexpr std::uint32_t Size = 512;  // at least four slots per ID
    static constexpr std::uint32_t Mask = Size - 1;

    static std::uint32_t Hash(std::int32_t value) {
        return (static_cast<std::uint32_t>(value) * 2654435761u) >> 23;
    }

    void Insert(std::int32_t value, std::int32_t perfID) {
        std::uint32_t slot = Hash(value);
        while (m_PerfID[slot] >= 0) {
            if (m_Value[slot] == value) return;  // a lower PerfID has it
            slot = (slot + 1) & Mask;
        }
        m_Value[slot] = value;
        m_PerfID[slot] = static_cast<std::int16_t>(perfID);
    }

    std::array<std::int32_t, Size> m_Value{};
    std::array<std::int16_t, Size> m_PerfID{};
};

}  // namespace

// What one chunk of the states links by itself: the ends and counts of its
// part of each chain, its far links and its findings. Each PerfID's first
// state in the chunk is still to be checked against the state before it.
// Each chunk is written state by state on a thread of its own: its own cache
// lines keep it apart from its neighbours, wherever the heap places them.
struct alignas(64) cTimingData::ChunkChains {
    struct Ends {
        std::int32_t First = 0;
        std::int32_t Last = 0;
        std::int32_t Count = 0;
    };
    Ends Valid;
    std::array<Ends, PerfIDSlots> ByPerfID{};
    Ends ExecThread;
    std::vector<FarLink> FarLinks;
    Findings Found;
    StackDepthMap Depth;  // of the nesting stack over the chunk's execution-thread states
};

void cTimingData::Validate() {
    const std::int32_t n = NumberOfStates();
    cPerfIDData& table = *m_PerfIDData;
    const bool autoHide = table.AutoHide();

    // Auto-hide shows a PerfID when its first state is met: hidden or not, it
    // is shown by the time its states are checked.
    PerfIDSet calcCpu{};
    PerfIDSet onThread{};
    for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p) {
        calcCpu[p] = table.CalcCpu(p);
        onThread[p] = calcCpu[p] && (autoHide || !table.IsHidden(p));
    }
    m_Links.ResizeForOverwrite(static_cast<std::size_t>(n));
    m_FarLinks.clear();
    ParallelChunks workers;
    LargeArray<std::uint8_t> nestings;
    nestings.ResizeForOverwrite(static_cast<std::size_t>(n));
    const std::vector<ChunkChains> chunks = LinkChunks(onThread, calcCpu, nestings.data(), workers);
    const Findings joins = JoinChunks(chunks, calcCpu);
    std::vector<StackDepthMap> depths;
    for (const ChunkChains& chunk : chunks) depths.push_back(chunk.Depth);
    const Findings nesting = FollowNesting(nestings.data(), depths, workers);
    LogFindings(chunks, joins, nesting, calcCpu, workers);
    for (const ChunkChains& chunk : chunks)
        m_FarLinks.insert(m_FarLinks.end(), chunk.FarLinks.begin(), chunk.FarLinks.end());
    std::sort(m_FarLinks.begin(), m_FarLinks.end());
    if (autoHide) {
        table.HideAll();
        for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p)
            if (m_PerfIDIndex[p].StateCount > 0) table.Show(p);
    }
    StoreRunningAndGroups(chunks, nestings.data(), workers);
}

void cTimingData::Link(std::int32_t From, std::int32_t To, Chain chain, std::vector<FarLink>& Far) {
    const auto step = static_cast<std::uint32_t>(To - From);
    const auto stored = static_cast<std::uint16_t>(std::min(step, FarStep));
    m_Links[static_cast<std::size_t>(From)].NextStep[chain] = stored;
    m_Links[static_cast<std::size_t>(To)].PrevStep[chain] = stored;
    if (stored != FarStep) return;
    Far.push_back({From, NextLinkOf(chain), To});
    Far.push_back({To, PrevLinkOf(chain), From});
}

void cTimingData::ForEachChunk(ParallelChunks& Workers,
                               const std::function<void(std::size_t Chunk, std::size_t Begin, std::size_t End)>& Work) const {
    const std::size_t n = m_Links.size();
    Workers.ForEachItem(ChunkCount(), [&](std::size_t chunk, std::size_t) {
        Work(chunk, chunk * ChunkStates, std::min(n, (chunk + 1) * ChunkStates));
    });
}

std::vector<cTimingData::ChunkChains> cTimingData::LinkChunks(const PerfIDSet& OnThread, const PerfIDSet& CalcCpu,
                                                             std::uint8_t* Nesting, ParallelChunks& Workers) {
    std::vector<ChunkChains> chunks(ChunkCount());
    ForEachChunk(Workers, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        LinkChunk(begin, end, OnThread, CalcCpu, Nesting, chunks[chunk]);
    });
    return chunks;
}

// Matches each state of the chunk to its PerfID and edge and links it to the
// chunk's state before it in each of its chains.
void cTimingData::LinkChunk(std::size_t Begin, std::size_t End, const PerfIDSet& OnThread,
                            const PerfIDSet& CalcCpu, std::uint8_t* Nesting, ChunkChains& Chunk) {
    const cPerfIDData& table = *m_PerfIDData;
    const PerfIDLookup lookup(table);
    std::array<std::int32_t, PerfIDSlots> entryID{};
    for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p) entryID[p] = table.EntryID(p);

    const auto append = [&](std::int32_t i, Chain chain, ChunkChains::Ends& ends) {
        if (ends.Count++ != 0)
            Link(ends.Last, i, chain, Chunk.FarLinks);
        else
            ends.First = i;
        ends.Last = i;
    };
    for (std::size_t at = Begin; at < End; ++at) {
        const auto i = static_cast<std::int32_t>(at);
        StateLinks& state = m_Links[at];
        state = StateLinks{};
        Nesting[at] = NotOnThread;
        const std::int32_t value = m_Data[at];
        const std::int32_t p = lookup.Find(value);
        if (p < 0) {
            Chunk.Found.Add({i, Finding::NoMatch, 0}, false);
            continue;
        }
        const bool rising = value == entryID[p];
        state.PerfID = static_cast<std::uint8_t>(p);
        state.Flags = FlagValid | (rising ? FlagRising : 0) | (OnThread[p] ? FlagExecThread : 0);
        append(i, ByValid, Chunk.Valid);
        ChunkChains::Ends& own = Chunk.ByPerfID[p];
        if (own.Count > 0 && rising == ((m_Links[own.Last].Flags & FlagRising) != 0))
            Chunk.Found.Add({i, Finding::DuplicateEdge, 0}, CalcCpu[p]);
        append(i, ByPerfID, own);
        if (!OnThread[p]) continue;
        append(i, ByExecThread, Chunk.ExecThread);
        Nesting[at] = static_cast<std::uint8_t>(p | (rising ? NestRising : 0));
        if (rising)
            Chunk.Depth.Push(cStack::MaxStackDepth);
        else
            Chunk.Depth.Pop();
    }
}

// Joins the chunks' chains in order into the trace's, and checks each
// PerfID's first state in a chunk against its last state before the chunk.
cTimingData::Findings cTimingData::JoinChunks(const std::vector<ChunkChains>& Chunks, const PerfIDSet& CalcCpu) {
    const std::int32_t n = NumberOfStates();
    ChunkChains::Ends valid{n, n, 0};
    std::array<ChunkChains::Ends, PerfIDSlots> byPerfID;
    byPerfID.fill({n, n, 0});
    ChunkChains::Ends execThread{n, n, 0};
    std::vector<Finding> found;
    const auto join = [&](ChunkChains::Ends& chain, const ChunkChains::Ends& part, Chain kind) {
        if (part.Count == 0) return;
        if (chain.Count == 0)
            chain.First = part.First;
        else
            Link(chain.Last, part.First, kind, m_FarLinks);
        chain.Last = part.Last;
        chain.Count += part.Count;
    };
    for (const ChunkChains& chunk : Chunks) {
        join(valid, chunk.Valid, ByValid);
        for (std::int32_t p = 0; p < PerfIDSlots; ++p) {
            const ChunkChains::Ends& part = chunk.ByPerfID[p];
            ChunkChains::Ends& chain = byPerfID[p];
            if (part.Count > 0 && chain.Count > 0 &&
                (m_Links[part.First].Flags & FlagRising) == (m_Links[chain.Last].Flags & FlagRising))
                found.push_back({part.First, Finding::DuplicateEdge, 0});
            join(chain, part, ByPerfID);
        }
        join(execThread, chunk.ExecThread, ByExecThread);
    }
    std::sort(found.begin(), found.end());
    Findings joins;
    for (const Finding& finding : found) joins.Add(finding, CalcCpu[m_Links[finding.State].PerfID]);

    m_FirstStateByValid = valid.First;
    m_LastStateByValid = valid.Last;
    m_ValidStateCount = valid.Count;
    for (std::int32_t p = 0; p < cPerfIDData::MaxPerfIDs; ++p)
        m_PerfIDIndex[p] = {byPerfID[p].First, byPerfID[p].Last, byPerfID[p].Count};
    m_FirstStateByExecThread = execThread.First;
    m_LastStateByExecThread = execThread.Last;
    m_ExecThreadStateCount = execThread.Count;
    return joins;
}

// The findings of the chunks, of their joins and of the nesting, merged in
// state order into the log: the first ones with their messages (made on the
// worker threads), the others counted.
void cTimingData::LogFindings(const std::vector<ChunkChains>& Chunks, const Findings& Joins, const Findings& Nesting,
                              const PerfIDSet& CalcCpu, ParallelChunks& Workers) {
    // Each list keeps its first findings; wherever one was cut short, the
    // findings before that point already fill the log.
    Findings ofChunks;
    for (const ChunkChains& chunk : Chunks) ofChunks.Append(chunk.Found);
    std::vector<Finding> withJoins, kept;
    std::merge(ofChunks.Kept.begin(), ofChunks.Kept.end(), Joins.Kept.begin(), Joins.Kept.end(),
               std::back_inserter(withJoins));
    std::merge(withJoins.begin(), withJoins.end(), Nesting.Kept.begin(), Nesting.Kept.end(), std::back_inserter(kept));
    kept.resize(std::min(kept.size(), static_cast<std::size_t>(cErrorLog::MaxErrorLogEntries)));

    const cPerfIDData& table = *m_PerfIDData;
    std::vector<std::string> messages(kept.size());
    Workers.ForEach(kept.size(), 1024, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const Finding& f = kept[k];
            const std::int32_t p = m_Links[f.State].PerfID;
            std::string& text = messages[k];
            switch (f.What) {
            case Finding::NoMatch: text = "No Matching PerfID Found For Data 0x" + Hex8(m_Data[f.State]); break;
            case Finding::DuplicateEdge: text = "Duplicate Edge Found For PerfID " + table.Name(p); break;
            case Finding::InvalidFallingEdge:
                text = "Invalid Falling Edge Found, Expected " + table.Name(p) + " Found PerfID " + table.Name(f.Top);
                break;
            }
            text += " At Time " + NumberFormat::General(m_Time[f.State]);
        }
    });
    std::int64_t errors = ofChunks.Errors + Joins.Errors + Nesting.Errors;
    std::int64_t warnings = ofChunks.Warnings + Joins.Warnings + Nesting.Warnings;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const Finding& f = kept[k];
        const bool error = f.What == Finding::InvalidFallingEdge ||
                           (f.What == Finding::DuplicateEdge && CalcCpu[m_Links[f.State].PerfID]);
        m_ErrorLog.Add(f.State, error ? ErrorType::Error : ErrorType::Warning, std::move(messages[k]));
        --(error ? errors : warnings);
    }
    m_ErrorLog.CountMore(ErrorType::Error, errors);
    m_ErrorLog.CountMore(ErrorType::Warning, warnings);
}

// Stores the running fields of the execution-thread states and groups the
// valid states by PerfID (a counting sort that keeps index order) for the
// time searches; each chunk fills its own places.
void cTimingData::StoreRunningAndGroups(const std::vector<ChunkChains>& Chunks, const std::uint8_t* Nesting,
                                        ParallelChunks& Workers) {
    std::vector<std::array<std::int32_t, PerfIDSlots>> next(Chunks.size());
    std::int32_t start = 0;
    for (std::int32_t p = 0; p < PerfIDSlots; ++p) {
        m_GroupStart[p] = start;
        for (std::size_t chunk = 0; chunk < Chunks.size(); ++chunk) {
            next[chunk][p] = start;
            start += Chunks[chunk].ByPerfID[p].Count;
        }
    }
    m_GroupStart[PerfIDSlots] = start;
    m_Groups.ResizeForOverwrite(static_cast<std::size_t>(start));
    ForEachChunk(Workers, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        // A copy on this thread's stack: the neighbouring chunks' places share cache lines.
        std::array<std::int32_t, PerfIDSlots> place = next[chunk];
        for (std::size_t i = begin; i < end; ++i) {
            StateLinks& state = m_Links[i];
            if ((state.Flags & FlagValid) == 0) continue;
            m_Groups[static_cast<std::size_t>(place[state.PerfID]++)] = static_cast<std::int32_t>(i);
            if ((state.Flags & FlagExecThread) == 0) continue;
            state.CurrRunningPerfID = Nesting[i] & ~NestIdle;
            if (Nesting[i] & NestIdle) state.Flags |= FlagIdle;
        }
    });
}
