#include "model/cFind.h"

#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/Desktop.h"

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

void cFind::FindNext() {
    m_StartState = m_StartState < m_TimingData->NumberOfStates() ? m_StartState + 1 : 0;
    Find(0, false);
}

void cFind::FindPrev() {
    if (m_StartState >= m_TimingData->NumberOfStates()) m_StartState = m_TimingData->NumberOfStates();
    m_StartState = m_StartState - 1;
    Find(1, false);
}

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

void cFind::Find(std::int32_t Direction, bool Quiet) {
    const cTimingData& data = *m_TimingData;
    const std::int32_t none = data.NumberOfStates();
    const std::int32_t dir = Direction == 0 ? 0 : 1;
    auto first = [&](std::int32_t perfID, std::int32_t edge, std::int32_t from, std::int32_t d) {
        return data.FindState(from, d, perfID, edge);
    };
    auto advance = [&](std::int32_t s1) {
        return first(m_PerfID1, m_Edge1, dir == 0 ? s1 + 1 : s1 - 1, dir);
    };

    // The markers and the view centre of a found pattern.
    struct Found {
        std::int32_t State1;
        double Marker1;
        std::optional<double> Marker2;
        double Centre;
    };
    std::optional<Found> found;
    {
        BusyPointer busy(*m_Desktop);
        std::int32_t s1 = first(m_PerfID1, m_Edge1, m_StartState, dir);
        switch (m_SearchMode) {
        case SearchModeType::OneTime:
            if (s1 >= none)
                m_StartState = none;
            else
                found = Found{s1, data.Time(s1), std::nullopt, data.Time(s1)};
            break;
        case SearchModeType::FollowedBy:
            for (;;) {
                if (s1 >= none) {
                    m_StartState = none;
                    break;
                }
                const std::int32_t s2 = first(m_PerfID2, m_Edge2, s1 + 1, 0);
                if (s2 >= none) {
                    m_StartState = s1;
                    break;
                }
                if (Holds(data.Time(s2) - data.Time(s1), Time2Us(m_Time, m_Units))) {
                    found = Found{s1, data.Time(s1), data.Time(s2), (data.Time(s1) + data.Time(s2)) / 2};
                    break;
                }
                s1 = advance(s1);
            }
            break;
        case SearchModeType::FollowedByBefore:
            for (;;) {
                if (s1 >= none) {
                    m_StartState = none;
                    break;
                }
                const std::int32_t s3 = first(m_PerfID3, m_Edge3, s1 + 1, 0);
                if (s3 >= none) {
                    m_StartState = s1;
                    break;
                }
                if (s3 > s1 + 1) {
                    const std::int32_t s2 = first(m_PerfID2, m_Edge2, s1 + 1, 0);
                    if (s2 >= none) {
                        m_StartState = s1;
                        break;
                    }
                    if (s2 < s3) {
                        found = Found{s1, data.Time(s1), data.Time(s3), (data.Time(s2) + data.Time(s3)) / 2};
                        break;
                    }
                }
                s1 = advance(s1);
            }
            break;
        default: break;
        }

        if (found && m_ParentViewPort) {
            m_ParentViewPort->Marker1.SetTime(found->Marker1);
            if (found->Marker2) m_ParentViewPort->Marker2.SetTime(*found->Marker2);
            m_ParentViewPort->GoToTime(found->Centre);
            m_ParentViewPort->Draw();
        }
        if (found) m_StartState = found->State1;
    }
    if (!found && !Quiet)
        m_Desktop->MessageBox("Search Condition Not Found!       ", "Find", MsgIcon::Information,
                              MsgButtons::OK);
}
