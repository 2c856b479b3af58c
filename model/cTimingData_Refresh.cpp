// Validation of the trace against the PerfID table.
#include "model/cTimingData.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cPerfIDData.h"
#include "model/cStack.h"
#include "platform/Desktop.h"
#include "platform/ParallelChunks.h"

#include <algorithm>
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

void cTimingData::Refresh() {
    Changed();
    cStack stack;
    stack.Initialize();
    m_ErrorLog.Clear();
    const std::int32_t n = NumberOfStates();
    if (n == 0) return;
    {
        BusyPointer busy(*m_Desktop);
        Validate(stack);
    }
    ShowSummary();
}

// Links From to the later state To in the chain.
void cTimingData::Link(std::int32_t From, std::int32_t To, Chain chain) {
    const auto step = static_cast<std::uint32_t>(To - From);
    const auto stored = static_cast<std::uint16_t>(std::min(step, FarStep));
    m_Links[static_cast<std::size_t>(From)].NextStep[chain] = stored;
    m_Links[static_cast<std::size_t>(To)].PrevStep[chain] = stored;
    if (stored != FarStep) return;
    m_FarLinks.push_back({From, NextLinkOf(chain), To});
    m_FarLinks.push_back({To, PrevLinkOf(chain), From});
}

void cTimingData::Validate(cStack& stack) {
    const std::int32_t n = NumberOfStates();
    cPerfIDData& table = *m_PerfIDData;
    const bool autoHide = table.AutoHide();

    m_ValidStateCount = 0;
    m_FirstStateByValid = m_LastStateByValid = n;
    for (std::int32_t p = 0; p < cPerfIDData::MaxPerfIDs; ++p) m_PerfIDIndex[p] = PerfIDStateIndex{n, n, 0};
    m_FirstStateByExecThread = m_LastStateByExecThread = n;
    m_ExecThreadStateCount = 0;

    // Auto-hide shows a PerfID when its first state is met: hidden or not, it
    // is shown by the time its states are checked.
    std::array<bool, PerfIDSlots> calcCpu{};
    std::array<bool, PerfIDSlots> onThread{};
    for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p) {
        calcCpu[p] = table.CalcCpu(p);
        onThread[p] = calcCpu[p] && (autoHide || !table.IsHidden(p));
    }
    m_Links.ResizeForOverwrite(static_cast<std::size_t>(n));
    m_FarLinks.clear();
    ParallelChunks workers;
    const GroupCounts counts = Classify(onThread, workers);

    // Messages are made only while the log still stores them.
    const auto log = [this](std::int32_t i, std::int32_t type, const auto& message) {
        m_ErrorLog.Add(i, type, m_ErrorLog.IsFull() ? std::string() : message() + " At Time " +
                                                                        NumberFormat::General(m_Time[i]));
    };
    // Appends state i to a chain kept as first, last and count.
    const auto append = [this](std::int32_t i, Chain chain, std::int32_t& first, std::int32_t& last,
                               std::int32_t& count) {
        if (count++ != 0)
            Link(last, i, chain);
        else
            first = i;
        last = i;
    };
    StateLinks* const links = m_Links.data();
    for (std::int32_t i = 0; i < n; ++i) {
        StateLinks& state = links[i];
        if ((state.Flags & FlagValid) == 0) {
            log(i, ErrorType::Warning, [&] { return "No Matching PerfID Found For Data 0x" + Hex8(m_Data[i]); });
            continue;
        }
        const std::int32_t p = state.PerfID;
        const bool rising = (state.Flags & FlagRising) != 0;
        append(i, ByValid, m_FirstStateByValid, m_LastStateByValid, m_ValidStateCount);
        PerfIDStateIndex& index = m_PerfIDIndex[p];
        const std::int32_t previous = index.LastState;
        append(i, ByPerfID, index.FirstState, index.LastState, index.StateCount);

        if (index.StateCount > 1 && rising == ((links[previous].Flags & FlagRising) != 0))
            log(i, calcCpu[p] ? ErrorType::Error : ErrorType::Warning,
                [&] { return "Duplicate Edge Found For PerfID " + table.Name(p); });

        if ((state.Flags & FlagExecThread) == 0) continue;
        append(i, ByExecThread, m_FirstStateByExecThread, m_LastStateByExecThread, m_ExecThreadStateCount);

        // Nesting: who holds the processor after this state, and was it idle before.
        std::int32_t running = p;
        bool idle = false;
        if (rising) {
            idle = stack.Depth() == 0;
            stack.Push(p);
        } else if (stack.Depth() == 0) {
            idle = true;
        } else {
            if (stack.Top() != p)
                log(i, ErrorType::Error, [&] {
                    return "Invalid Falling Edge Found, Expected " + table.Name(p) + " Found PerfID " +
                           table.Name(stack.Top());
                });
            stack.Pop();
            if (stack.Depth() != 0) running = stack.Top();
        }
        state.CurrRunningPerfID = static_cast<std::uint8_t>(running);
        if (idle) state.Flags |= FlagIdle;
    }
    std::sort(m_FarLinks.begin(), m_FarLinks.end());
    if (autoHide) {
        table.HideAll();
        for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p)
            if (m_PerfIDIndex[p].StateCount > 0) table.Show(p);
    }
    BuildGroups(counts, workers);
}

// Matches every state to its PerfID and edge, on worker threads: the first
// fields of each state's links, with all its links still none. Counts the
// valid states of each PerfID per chunk for BuildGroups.
cTimingData::GroupCounts cTimingData::Classify(const std::array<bool, PerfIDSlots>& OnThread,
                                              ParallelChunks& Workers) {
    const cPerfIDData& table = *m_PerfIDData;
    const PerfIDLookup lookup(table);
    std::array<std::int32_t, PerfIDSlots> entryID{};
    for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p) entryID[p] = table.EntryID(p);

    const std::size_t n = m_Links.size();
    GroupCounts counts(ParallelChunks::CountFor(n, MinChunk));
    Workers.ForEach(n, MinChunk, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        std::array<std::int32_t, PerfIDSlots>& count = counts[chunk];
        count.fill(0);
        for (std::size_t i = begin; i < end; ++i) {
            StateLinks& state = m_Links[i];
            state = StateLinks{};
            const std::int32_t value = m_Data[i];
            const std::int32_t p = lookup.Find(value);
            if (p < 0) continue;
            ++count[p];
            state.PerfID = static_cast<std::uint8_t>(p);
            state.Flags = FlagValid | (value == entryID[p] ? FlagRising : 0) | (OnThread[p] ? FlagExecThread : 0);
        }
    });
    return counts;
}

void cTimingData::ShowSummary() {
    const std::int32_t errors = m_ErrorLog.ErrorCount();
    const std::int32_t warnings = m_ErrorLog.WarningCount();
    if (errors == 0 && warnings == 0) return;
    std::string text = "WARNING: ";
    if (errors == 0)
        text += std::to_string(warnings) + " Warnings";
    else if (warnings == 0)
        text += std::to_string(errors) + " Errors";
    else
        text += std::to_string(warnings) + " Warnings And " + std::to_string(errors) + " Errors";
    text += " Detected, See the Error Log for more information!     ";
    m_Desktop->MessageBox(text, "Timing Data Error", MsgIcon::Critical, MsgButtons::OK);
}

// Groups the valid states by PerfID (a counting sort that keeps index order)
// for the time searches; each chunk of Classify fills its own places.
void cTimingData::BuildGroups(const GroupCounts& Counts, ParallelChunks& Workers) {
    std::vector<std::array<std::int32_t, PerfIDSlots>> next(Counts.size());
    std::int32_t start = 0;
    for (std::int32_t p = 0; p < PerfIDSlots; ++p) {
        m_GroupStart[p] = start;
        for (std::size_t chunk = 0; chunk < Counts.size(); ++chunk) {
            next[chunk][p] = start;
            start += Counts[chunk][p];
        }
    }
    m_GroupStart[PerfIDSlots] = start;
    m_Groups.ResizeForOverwrite(static_cast<std::size_t>(start));
    Workers.ForEach(m_Links.size(), MinChunk, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        std::array<std::int32_t, PerfIDSlots>& place = next[chunk];
        for (std::size_t i = begin; i < end; ++i)
            if (m_Links[i].Flags & FlagValid) m_Groups[static_cast<std::size_t>(place[m_Links[i].PerfID]++)] = static_cast<std::int32_t>(i);
    });
}
