/*
 * Searches the timing data for one to three states of chosen PerfIDs and puts a found pattern on
 * the viewport. FindNext and FindPrev move StartState one state on and call Find, which walks
 * State 1 candidates from StartState with EdgeWalk and looks ahead for State 2 and State 3 with
 * EdgeCursor. StartState is the only thing a search keeps between calls.
 */
#include "model/cFind.h"

#include "model/EdgeMatches.h"
#include "model/FlatChains.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/Desktop.h"

#include <memory>
#include <optional>

cFind::cFind(cTimingData& TimingData, Desktop& desktop)
    : m_TimingData(&TimingData), m_Desktop(&desktop) {}

std::string cFind::ConditionalOperatorTypeDesc(std::int32_t Value) {
    switch (Value) {
    case ConditionalOperatorType::GreaterThan: return ">";
    case ConditionalOperatorType::LessThan: return "<";
    case ConditionalOperatorType::EqualTo: return "=";
    case ConditionalOperatorType::GreaterOrEqual: return ">=";
    case ConditionalOperatorType::LessOrEqual: return "<=";
    case ConditionalOperatorType::NotEqual: return "<>";
    default: return "?";
    }
}

std::string cFind::UnitsTypeDesc(std::int32_t Value) {
    switch (Value) {
    case UnitsType::Seconds: return "s";
    case UnitsType::Milliseconds: return "ms";
    case UnitsType::Microseconds: return "us";
    default: return "?";
    }
}

// Limits are compared in microseconds: 2.5 with Milliseconds gives 2500. An unknown unit gives 0,
// so the limit becomes zero rather than failing.
double cFind::Time2Us(double Time, std::int32_t Units) {
    switch (Units) {
    case UnitsType::Seconds: return Time * 1000000;
    case UnitsType::Milliseconds: return Time * 1000;
    case UnitsType::Microseconds: return Time;
    default: return 0;
    }
}

void cFind::Initialize(cViewPort& ViewPort, FindDialog* Dialog) {
    m_ParentViewPort = &ViewPort;
    m_Dialog = Dialog;
    Clear();
}

// The timing data, desktop and dialog stay this object's own; only the viewport pointer comes from
// the source, so both searches share one viewport.
void cFind::CopyFrom(const cFind& SourceClass) {
    m_StartState = SourceClass.StartState();
    m_SearchMode = SourceClass.SearchMode();
    m_PerfID1 = SourceClass.PerfID1();
    m_Edge1 = SourceClass.Edge1();
    m_PerfID2 = SourceClass.PerfID2();
    m_Edge2 = SourceClass.Edge2();
    m_PerfID3 = SourceClass.PerfID3();
    m_Edge3 = SourceClass.Edge3();
    m_ConditionalOperator = SourceClass.ConditionalOperator();
    m_Time = SourceClass.Time();
    m_Units = SourceClass.Units();
    m_Valid = SourceClass.Valid();
    m_ParentViewPort = SourceClass.ParentViewPort();
}

void cFind::Clear() {
    m_StartState = m_SearchMode = 0;
    m_PerfID1 = m_Edge1 = m_PerfID2 = m_Edge2 = m_PerfID3 = m_Edge3 = 0;
    m_ConditionalOperator = m_Units = 0;
    m_Time = 0;
    m_Valid = false;
}

// Values other than the three positions leave StartState unchanged, as does AtMarker1 before
// Initialize has bound a viewport.
void cFind::SetStartPosition(std::int32_t Value) {
    switch (Value) {
    case StartPositionType::StartOfData: m_StartState = 0; break;
    case StartPositionType::EndOfData: m_StartState = m_TimingData->NumberOfStates() - 1; break;
    case StartPositionType::AtMarker1:
        if (m_ParentViewPort) m_StartState = m_TimingData->FindTime(m_ParentViewPort->Marker1.Time());
        break;
    default: break;
    }
}

void cFind::ShowFind() {
    if (m_Dialog) m_Dialog->ShowFind(*this);
}

// With 500 states, StartState 500 (an exhausted search) restarts at state 0, while 499 becomes
// 500.
void cFind::FindNext() {
    m_StartState = m_StartState < m_TimingData->NumberOfStates() ? m_StartState + 1 : 0;
    Find(0, false);
}

// StartState is first clamped to NumberOfStates, so an exhausted search, or any larger value,
// resumes at the last state.
void cFind::FindPrev() {
    if (m_StartState >= m_TimingData->NumberOfStates()) m_StartState = m_TimingData->NumberOfStates();
    m_StartState = m_StartState - 1;
    Find(1, false);
}

// An unknown operator holds for no difference, so a FollowedBy search that uses it never finds a
// pattern.
bool cFind::Holds(double Difference, double Limit) const {
    switch (m_ConditionalOperator) {
    case ConditionalOperatorType::GreaterThan: return Difference > Limit;
    case ConditionalOperatorType::LessThan: return Difference < Limit;
    case ConditionalOperatorType::EqualTo: return Difference == Limit;
    case ConditionalOperatorType::GreaterOrEqual: return Difference >= Limit;
    case ConditionalOperatorType::LessOrEqual: return Difference <= Limit;
    case ConditionalOperatorType::NotEqual: return Difference != Limit;
    default: return false;
    }
}

// The chains of the three PerfIDs, each walked once over the whole search.
void cFind::Find(std::int32_t Direction, bool Quiet) {
    const cTimingData& data = *m_TimingData;
    const std::int32_t none = data.NumberOfStates();
    const bool forward = Direction == 0;

    // The markers and the view centre of a found pattern.
    struct Found {
        std::int32_t State1;
        double Marker1;
        std::optional<double> Marker2;
        double Centre;
    };
    std::optional<Found> found;
    {
        // Held only to the end of this block, so the busy pointer covers the search and the redraw
        // but is gone before the not-found message box appears.
        BusyPointer busy(*m_Desktop);
        const std::shared_ptr<const FlatChains> chains = FlatChains::Of(data);
        // A PerfID outside the trace's slots has no states.
        const auto chainOf = [&](std::int32_t perfID) {
            return perfID >= 0 && perfID < cPerfIDData::PerfIDSlots ? chains->PerfIDWithTimes(perfID) : FlatChain{};
        };
        const FlatChain chain1 = chainOf(m_PerfID1);
        const FlatChain chain2 = chainOf(m_PerfID2);
        const FlatChain chain3 = chainOf(m_PerfID3);
        // The State 2 and State 3 cursors are asked only for the first match after a candidate.
        // The time lambdas read the chain at the current position, so each one is used only after
        // its walk or cursor returned a state below none.
        EdgeWalk states1(chain1, m_Edge1, m_StartState, forward, none);
        EdgeCursor states2(chain2, m_Edge2, none);
        EdgeCursor states3(chain3, m_Edge3, none);
        const auto time1 = [&] { return chain1.Times[static_cast<std::size_t>(states1.Pos())]; };
        const auto time2 = [&] { return chain2.Times[static_cast<std::size_t>(states2.Pos())]; };
        const auto time3 = [&] { return chain3.Times[static_cast<std::size_t>(states3.Pos())]; };

        std::int32_t s1 = states1.Next();
        switch (m_SearchMode) {
        case SearchModeType::OneTime:
            if (s1 >= none)
                m_StartState = none;
            else
                found = Found{s1, time1(), std::nullopt, time1()};
            break;
        case SearchModeType::FollowedBy:
            // Only the first State 2 after each State 1 is compared. Example: State 1 at 100 us,
            // next State 2 at 2600 us, Time 2 in Milliseconds with GreaterThan: 2500 > 2000 holds,
            // and the view centres on 1350.
            for (const double limit = Time2Us(m_Time, m_Units);; s1 = states1.Next()) {
                if (s1 >= none) {
                    m_StartState = none;
                    break;
                }
                if (states2.FirstFrom(s1 + 1) >= none) {
                    m_StartState = s1;
                    break;
                }
                if (Holds(time2() - time1(), limit)) {
                    found = Found{s1, time1(), time2(), (time1() + time2()) / 2};
                    break;
                }
            }
            break;
        case SearchModeType::FollowedByBefore:
            for (;; s1 = states1.Next()) {
                if (s1 >= none) {
                    m_StartState = none;
                    break;
                }
                const std::int32_t s3 = states3.FirstFrom(s1 + 1);
                if (s3 >= none) {
                    m_StartState = s1;
                    break;
                }
                // A State 3 right after State 1 leaves no room for State 2, so that candidate is
                // dropped without asking the State 2 cursor. Example: states 10, 12, 15 for State
                // 1, 2, 3 match; Marker2 takes state 15's time.
                if (s3 > s1 + 1) {
                    const std::int32_t s2 = states2.FirstFrom(s1 + 1);
                    if (s2 >= none) {
                        m_StartState = s1;
                        break;
                    }
                    if (s2 < s3) {
                        found = Found{s1, time1(), time3(), (time2() + time3()) / 2};
                        break;
                    }
                }
            }
            break;
        default: break;
        }

        // The markers are set before GoToTime and Draw, so the redraw shows them at their new
        // times. Without a viewport, only StartState records the find.
        if (found && m_ParentViewPort) {
            m_ParentViewPort->Marker1.SetTime(found->Marker1);
            if (found->Marker2) m_ParentViewPort->Marker2.SetTime(*found->Marker2);
            m_ParentViewPort->GoToTime(found->Centre);
            m_ParentViewPort->Draw();
        }
        if (found) m_StartState = found->State1;
    }
    // A search mode other than the three also ends here, with StartState unchanged.
    if (!found && !Quiet)
        m_Desktop->MessageBox("Search Condition Not Found!       ", "Find", MsgIcon::Information,
                              MsgButtons::OK);
}
