#pragma once

#include <cstdint>
#include <string>

class Desktop;
class cFind;
class cTimingData;
class cViewPort;

// The kinds of pattern a search looks for.
struct SearchModeType {
    static constexpr std::int32_t OneTime = 0;           // State 1 alone
    static constexpr std::int32_t FollowedBy = 1;        // State 1, then State 2 with a time condition
    static constexpr std::int32_t FollowedByBefore = 2;  // State 1, then State 2 before State 3
};

// Comparisons of the time between State 1 and State 2 with the limit.
struct ConditionalOperatorType {
    static constexpr std::int32_t GreaterThan = 0;
    static constexpr std::int32_t LessThan = 1;
    static constexpr std::int32_t EqualTo = 2;
    static constexpr std::int32_t GreaterOrEqual = 3;
    static constexpr std::int32_t LessOrEqual = 4;
    static constexpr std::int32_t NotEqual = 5;
};

struct UnitsType {
    static constexpr std::int32_t Seconds = 0;
    static constexpr std::int32_t Milliseconds = 1;
    static constexpr std::int32_t Microseconds = 2;
};

struct StartPositionType {
    static constexpr std::int32_t StartOfData = 0;
    static constexpr std::int32_t EndOfData = 1;
    static constexpr std::int32_t AtMarker1 = 2;
};

// The window that edits a search (the Find dialog): it works on a copy and
// copies it back into ParentFind when the user starts a search.
class FindDialog {
public:
    virtual ~FindDialog() = default;
    virtual void ShowFind(cFind& ParentFind) = 0;
};

// The criteria of a search for a pattern of one to three states, and the
// search itself. A found pattern moves the viewport's markers onto it,
// centres the view on it and redraws; a pattern not found shows
// "Search Condition Not Found!" (title "Find").
//
// The property setters store their value without any check. Copies (the Find
// dialog's working copy) are made with the constructor and CopyFrom.
class cFind {
public:
    cFind(cTimingData& TimingData, Desktop& desktop);

    // ">", "<", "=", ">=", "<=", "<>"; "?" for any other value.
    static std::string ConditionalOperatorTypeDesc(std::int32_t Value);
    // "s", "ms", "us"; "?" for any other value.
    static std::string UnitsTypeDesc(std::int32_t Value);
    // Time in the unit Units as microseconds; 0 for an unknown unit.
    static double Time2Us(double Time, std::int32_t Units);

    // Binds the viewport (and the dialog that ShowFind opens), then Clear.
    void Initialize(cViewPort& ViewPort, FindDialog* Dialog = nullptr);
    // Copies every criterion, Valid and the viewport (the same object).
    void CopyFrom(const cFind& SourceClass);
    // Mode OneTime for PerfID 0, falling edge, from state 0; not Valid.
    void Clear();

    std::int32_t StartState() const { return m_StartState; }
    void SetStartState(std::int32_t Value) { m_StartState = Value; }
    // Start, End or the first valid state at or after marker 1's time.
    void SetStartPosition(std::int32_t Value);
    std::int32_t SearchMode() const { return m_SearchMode; }
    void SetSearchMode(std::int32_t Value) { m_SearchMode = Value; }
    std::int32_t PerfID1() const { return m_PerfID1; }
    void SetPerfID1(std::int32_t Value) { m_PerfID1 = Value; }
    std::int32_t Edge1() const { return m_Edge1; }
    void SetEdge1(std::int32_t Value) { m_Edge1 = Value; }
    std::int32_t PerfID2() const { return m_PerfID2; }
    void SetPerfID2(std::int32_t Value) { m_PerfID2 = Value; }
    std::int32_t Edge2() const { return m_Edge2; }
    void SetEdge2(std::int32_t Value) { m_Edge2 = Value; }
    std::int32_t PerfID3() const { return m_PerfID3; }
    void SetPerfID3(std::int32_t Value) { m_PerfID3 = Value; }
    std::int32_t Edge3() const { return m_Edge3; }
    void SetEdge3(std::int32_t Value) { m_Edge3 = Value; }
    std::int32_t ConditionalOperator() const { return m_ConditionalOperator; }
    void SetConditionalOperator(std::int32_t Value) { m_ConditionalOperator = Value; }
    double Time() const { return m_Time; }
    void SetTime(double Value) { m_Time = Value; }
    std::int32_t Units() const { return m_Units; }
    void SetUnits(std::int32_t Value) { m_Units = Value; }
    bool Valid() const { return m_Valid; }
    void SetValid(bool Value) { m_Valid = Value; }
    cViewPort* ParentViewPort() const { return m_ParentViewPort; }

    // Opens the Find dialog on this search; returns when it is closed.
    void ShowFind();
    // Searches forward from the state after StartState: after a found
    // pattern that is its State 1; after a search that ran out of State 1
    // candidates StartState is NumberOfStates and the search starts at state
    // 0 again; after a "followed by" search that found no State 2 (or State
    // 3) after a State 1, StartState is that State 1.
    void FindNext();
    // Searches backward from the state before StartState (from the last state
    // when StartState is NumberOfStates).
    void FindPrev();
    // Searches from StartState itself: Direction 0 forward, any other value
    // backward. Quiet suppresses the not-found message.
    void Find(std::int32_t Direction, bool Quiet);

private:
    bool Holds(double Difference, double Limit) const;

    cTimingData* m_TimingData;
    Desktop* m_Desktop;
    FindDialog* m_Dialog = nullptr;

    std::int32_t m_StartState = 0;
    std::int32_t m_SearchMode = 0;
    std::int32_t m_PerfID1 = 0;
    std::int32_t m_Edge1 = 0;
    std::int32_t m_PerfID2 = 0;
    std::int32_t m_Edge2 = 0;
    std::int32_t m_PerfID3 = 0;
    std::int32_t m_Edge3 = 0;
    std::int32_t m_ConditionalOperator = 0;
    double m_Time = 0;
    std::int32_t m_Units = 0;
    bool m_Valid = false;
    cViewPort* m_ParentViewPort = nullptr;
};
