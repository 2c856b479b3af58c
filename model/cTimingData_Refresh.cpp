// Validation of the trace against the PerfID table.
#include "model/cTimingData.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cPerfIDData.h"
#include "model/cStack.h"
#include "platform/Desktop.h"

#include <algorithm>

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
    cStack stack;
    stack.Initialize();
    m_ErrorLog.Clear();
    const std::int32_t n = NumberOfStates();
    if (n == 0) return;

    {
        BusyPointer busy(*m_Desktop);
        cPerfIDData& table = *m_PerfIDData;
        const bool autoHide = table.AutoHide();
        if (autoHide) table.HideAll();

        m_ValidStateCount = 0;
        m_FirstStateByValid = m_LastStateByValid = n;
        for (std::int32_t p = 0; p < cPerfIDData::MaxPerfIDs; ++p)
            m_PerfIDIndex[p] = PerfIDStateIndex{n, n, 0};
        m_FirstStateByExecThread = m_LastStateByExecThread = n;
        m_ExecThreadStateCount = 0;

        const PerfIDLookup lookup(table);
        const std::int32_t perfIDs = table.NumberOfPerfIDs();
        std::array<std::int32_t, PerfIDSlots> entryID{};
        std::array<bool, PerfIDSlots> hidden{};
        std::array<bool, PerfIDSlots> calcCpu{};
        for (std::int32_t p = 0; p < perfIDs; ++p) {
            entryID[p] = table.EntryID(p);
            hidden[p] = table.IsHidden(p);
            calcCpu[p] = table.CalcCpu(p);
        }
        const auto timeText = [this](std::int32_t i) { return NumberFormat::General(m_Time[i]); };

        m_Links.resize(static_cast<std::size_t>(n));
        StateLinks* const links = m_Links.data();
        for (std::int32_t i = 0; i < n; ++i) {
            StateLinks& state = links[i];
            const std::int32_t value = m_Data[i];
            const std::int32_t p = lookup.Find(value);
            if (p < 0) {
                state = StateLinks{};
                m_ErrorLog.Add(i, ErrorType::Warning,
                               m_ErrorLog.IsFull() ? std::string()
                                                   : "No Matching PerfID Found For Data 0x" +
                                                         Hex8(value) + " At Time " + timeText(i));
                continue;
            }
            if (autoHide && hidden[p]) {
                table.Show(p);
                hidden[p] = false;
            }
            const bool rising = value == entryID[p];
            state.PerfID = static_cast<std::uint8_t>(p);
            state.CurrRunningPerfID = 0;
            state.Flags = FlagValid | (rising ? FlagRising : 0);
            state.Unused = 0;

            if (m_ValidStateCount != 0) {
                state.PrevByValid = m_LastStateByValid;
                links[m_LastStateByValid].NextByValid = i;
            } else {
                m_FirstStateByValid = i;
                state.PrevByValid = n;
            }
            state.NextByValid = n;
            ++m_ValidStateCount;
            m_LastStateByValid = i;

            PerfIDStateIndex& index = m_PerfIDIndex[p];
            if (index.StateCount != 0) {
                state.PrevByPerfID = index.LastState;
                links[index.LastState].NextByPerfID = i;
            } else {
                index.FirstState = i;
                state.PrevByPerfID = n;
            }
            state.NextByPerfID = n;
            index.LastState = i;
            ++index.StateCount;

            if (index.StateCount > 1 && rising == ((links[state.PrevByPerfID].Flags & FlagRising) != 0))
                m_ErrorLog.Add(i, calcCpu[p] ? ErrorType::Error : ErrorType::Warning,
                               m_ErrorLog.IsFull() ? std::string()
                                                   : "Duplicate Edge Found For PerfID " +
                                                         table.Name(p) + " At Time " + timeText(i));

            if (hidden[p] || !calcCpu[p]) {
                state.NextByExecThread = state.PrevByExecThread = 0;
                continue;
            }
            if (m_ExecThreadStateCount != 0) {
                state.PrevByExecThread = m_LastStateByExecThread;
                links[m_LastStateByExecThread].NextByExecThread = i;
            } else {
                m_FirstStateByExecThread = i;
                state.PrevByExecThread = n;
            }
            state.NextByExecThread = n;
            ++m_ExecThreadStateCount;
            m_LastStateByExecThread = i;

            std::int32_t running = p;
            bool idle = false;
            if (rising) {
                idle = stack.Depth() == 0;
                stack.Push(p);
            } else if (stack.Depth() == 0) {
                idle = true;
            } else {
                if (stack.Top() != p)
                    m_ErrorLog.Add(i, ErrorType::Error,
                                   m_ErrorLog.IsFull()
                                       ? std::string()
                                       : "Invalid Falling Edge Found, Expected " + table.Name(p) +
                                             " Found PerfID " + table.Name(stack.Top()) +
                                             " At Time " + timeText(i));
                stack.Pop();
                if (stack.Depth() != 0) running = stack.Top();
            }
            state.CurrRunningPerfID = static_cast<std::uint8_t>(running);
            if (idle) state.Flags |= FlagIdle;
        }
        BuildGroups();
    }

    const std::int32_t errors = m_ErrorLog.ErrorCount();
    const std::int32_t warnings = m_ErrorLog.WarningCount();
    if (errors == 0 && warnings == 0) return;
    std::string text = "WARNING: ";
    if (errors == 0)
        text += std::to_string(warnings) + " Warnings Detected";
    else if (warnings == 0)
        text += std::to_string(errors) + " Errors Detected";
    else
        text += std::to_string(warnings) + " Warnings And " + std::to_string(errors) +
                " Errors Detected";
    text += ", See the Error Log for more information!     ";
    m_Desktop->MessageBox(text, "Timing Data Error", MsgIcon::Critical, MsgButtons::OK);
}

// Groups the valid states by PerfID (a counting sort that keeps index order)
// for the time searches.
void cTimingData::BuildGroups() {
    std::int32_t start = 0;
    for (std::int32_t p = 0; p < PerfIDSlots; ++p) {
        m_GroupStart[p] = start;
        start += m_PerfIDIndex[p].StateCount;
    }
    m_GroupStart[PerfIDSlots] = start;
    m_Groups.resize(static_cast<std::size_t>(start));
    std::array<std::int32_t, PerfIDSlots> cursor{};
    std::copy(m_GroupStart.begin(), m_GroupStart.end() - 1, cursor.begin());
    const std::int32_t n = NumberOfStates();
    const StateLinks* const links = m_Links.data();
    for (std::int32_t i = 0; i < n; ++i)
        if (links[i].Flags & FlagValid) m_Groups[cursor[links[i].PerfID]++] = i;
}
