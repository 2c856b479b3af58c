/*
 * Tests cFind, which walks a cTimingData trace from StartState looking for states that match
 * PerfID and edge criteria and, on a match, moves the view's markers and centres the view.
 * FindFixture loads a ten-state trace of three PerfIDs and binds a search to it. The scenario
 * tests pin exact states, markers, view starts and Not Found boxes. The last test builds random
 * traces and compares each Find with LiteralFind, a step-by-step restatement of the three modes
 * over cTimingData::FindState. A StartState equal to NumberOfStates means nothing was found.
 */
#include "TimelineFixture.h"
#include "model/cFind.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The message ends in seven spaces, and NotFoundBoxes requires this exact text together with the
// title, icon and buttons.
const std::string NotFound = std::string("Search Condition Not Found!") + std::string(7, ' ');

// States 0 .. 9 of P0, P1 and P2:
//   0 P0 up @0, 1 P1 up @10, 2 P1 down @15, 3 P0 down @20,
//   4 P0 up @100, 5 P2 up @105, 6 P2 down @110, 7 P1 up @120, 8 P1 down @130, 9 P0 down @200
class FindFixture : public TimelineFixture {
public:
    // Search is built from the base fixture's Timing and Desktop, which exist already because base
    // classes are constructed before members.
    FindFixture() : Search(Timing, Desktop) {
        MakeTable(3);
        Load({{Entry(0), 0}, {Entry(1), 10}, {Exit(1), 15}, {Exit(0), 20}, {Entry(0), 100}, {Entry(2), 105},
              {Exit(2), 110}, {Entry(1), 120}, {Exit(1), 130}, {Exit(0), 200}});
        Search.Initialize(View);
        // With a width of 20 a centred view starts 10 before its centre, so a match at 100 gives a
        // start of 90.
        View.SetWidth(20);
        // Boxes raised while the fixture was set up are dropped, so each test counts only its own.
        Desktop.Boxes.clear();
    }

    // All three PerfID/edge pairs are set on every call, with 0 as the default, so a pair left
    // over from an earlier call cannot leak into the next search.
    void Criteria(std::int32_t mode, std::int32_t p1, std::int32_t e1, std::int32_t p2 = 0,
                  std::int32_t e2 = 0, std::int32_t p3 = 0, std::int32_t e3 = 0) {
        Search.SetSearchMode(mode);
        Search.SetPerfID1(p1);
        Search.SetEdge1(e1);
        Search.SetPerfID2(p2);
        Search.SetEdge2(e2);
        Search.SetPerfID3(p3);
        Search.SetEdge3(e3);
    }

    int NotFoundBoxes() const {
        int n = 0;
        for (const auto& box : Desktop.Boxes)
            if (box.Text == NotFound && box.Title == "Find" && box.Icon == MsgIcon::Information &&
                box.Buttons == MsgButtons::OK)
                ++n;
        return n;
    }

    cFind Search;
};

constexpr std::int32_t Falling = EdgeType::Falling;
constexpr std::int32_t Rising = EdgeType::Rising;
constexpr std::int32_t Any = EdgeType::AnyEdge;

}  // namespace

TEST(cFind, OneTimeStepsThroughAndWrapsAround) {
    FindFixture f;
    f.Criteria(SearchModeType::OneTime, 0, Rising);
    f.View.Marker2.SetTime(77);
    // Direction 0 searches forward and tests StartState itself, so the rising P0 at state 0 is
    // found in place.
    f.Search.Find(0, false);  // examines the start state itself
    EXPECT_EQ(f.Search.StartState(), 0);
    EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), 0);
    EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), 77);  // one state: marker 2 stays
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 0);      // centred on 0, clamped

    struct Step {
        bool next;
        std::int32_t wantStart;
        int boxes;
    };
    // P0 rises only at states 0 and 4. FindNext from 4 finds nothing after it, so StartState
    // becomes 10 with a box, and the next FindNext wraps to 0. FindPrev from 0 finds nothing
    // before it, giving 10 and a second box; FindPrev from 10 then starts at the last state and
    // reaches 4, then 0.
    const Step steps[] = {
        {true, 4, 0},    // the next one
        {true, 10, 1},   // none after it
        {true, 0, 1},    // wraps around to state 0
        {false, 10, 2},  // before state 0: none
        {false, 4, 2},   // from the last state backwards
        {false, 0, 2},
    };
    for (const Step& s : steps) {
        if (s.next)
            f.Search.FindNext();
        else
            f.Search.FindPrev();
        EXPECT_EQ(f.Search.StartState(), s.wantStart);
        EXPECT_EQ(f.NotFoundBoxes(), s.boxes);
    }
    // From 0 the next match is state 4 at 100, so Marker1 moves there and the width-20 view starts
    // at 90. BusyDepth back at 0 shows that every busy indication was ended.
    f.Search.FindNext();
    EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), 100);
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 90);
    EXPECT_EQ(f.Desktop.BusyDepth, 0);
}

TEST(cFind, FollowedByChecksOnlyTheFirstState2) {
    struct Case {
        std::int32_t op;
        double time;
        std::int32_t units;
        std::int32_t wantStart;  // 10: not found
        double m1, m2;
    };
    // P1's first rise after P0's rise is 10 µs later at state 0 and 20 µs later at state 4.
    // EqualTo 10 matches at 0, GreaterThan 15 first holds at 4, and 10 ms is 10000 µs, so LessThan
    // matches at 0. LessOrEqual 9 fails on both, and 0.000009 s is 9 µs, which 10 exceeds.
    const Case cases[] = {
        {ConditionalOperatorType::EqualTo, 10, UnitsType::Microseconds, 0, 0, 10},
        {ConditionalOperatorType::GreaterThan, 15, UnitsType::Microseconds, 4, 100, 120},
        {ConditionalOperatorType::GreaterOrEqual, 20, UnitsType::Microseconds, 4, 100, 120},
        {ConditionalOperatorType::LessThan, 10, UnitsType::Milliseconds, 0, 0, 10},
        {ConditionalOperatorType::NotEqual, 10, UnitsType::Microseconds, 4, 100, 120},
        {ConditionalOperatorType::LessOrEqual, 9, UnitsType::Microseconds, 10, -1, -1},
        {ConditionalOperatorType::GreaterThan, 0.000009, UnitsType::Seconds, 0, 0, 10},
        {ConditionalOperatorType::EqualTo, 0, 7, 10, -1, -1},  // unknown unit: limit 0
        {9, 0, UnitsType::Microseconds, 10, -1, -1},           // unknown operator: never
    };
    for (const Case& c : cases) {
        FindFixture f;
        f.Criteria(SearchModeType::FollowedBy, 0, Rising, 1, Rising);
        f.Search.SetConditionalOperator(c.op);
        f.Search.SetTime(c.time);
        f.Search.SetUnits(c.units);
        f.View.Marker1.SetTime(-1);
        f.View.Marker2.SetTime(-1);
        f.Search.Find(0, false);
        EXPECT_EQ(f.Search.StartState(), c.wantStart) << c.op << " " << c.time;
        EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), c.m1);
        EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), c.m2);
        EXPECT_EQ(f.NotFoundBoxes(), c.wantStart == 10 ? 1 : 0);
    }
}

// P1 rises at 1 and 7 and P2 only at 5. From state 2 the first State 1 is 7, which has no later P2
// rise, so the search stops on 7 instead of reporting 10.
TEST(cFind, FollowedByWithoutLaterState2StopsAtThatState1) {
    FindFixture f;
    f.Criteria(SearchModeType::FollowedBy, 1, Rising, 2, Rising);
    f.Search.SetConditionalOperator(ConditionalOperatorType::GreaterThan);
    f.Search.SetStartState(2);
    f.Search.Find(0, false);
    EXPECT_EQ(f.Search.StartState(), 7);
    f.Search.FindNext();  // from 8: no State 1 any more
    EXPECT_EQ(f.Search.StartState(), 10);
    // Backwards from the end the nearest State 1 (7) has no State 2: the
    // search ends although State 1 at 1 is followed by one.
    f.Search.SetStartState(9);
    f.Search.Find(1, false);
    EXPECT_EQ(f.Search.StartState(), 7);
    // The stop on a State 1 with no State 2 raises the Not Found box too: one each for the first
    // Find, FindNext and the backward Find.
    EXPECT_EQ(f.NotFoundBoxes(), 3);
    // 105 - 10 = 95 µs is greater than the limit of 0 that the fixture leaves unset, so the pair
    // (1, 5) matches.
    f.Search.FindPrev();  // from 6 backwards: State 1 at 1, State 2 at 5
    EXPECT_EQ(f.Search.StartState(), 1);
    EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), 10);
    EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), 105);
}

TEST(cFind, FollowedByBefore) {
    FindFixture f;
    // P0 up, then P2 (either edge) before P1 up: at state 0 P1 follows at
    // once, so the first match is at state 4.
    f.Criteria(SearchModeType::FollowedByBefore, 0, Rising, 2, Any, 1, Rising);
    // At state 0 P1 rises in the very next state, leaving no room for State 2. At state 4, P2 at
    // 105 comes before P1's rise at 120, so the markers go to 100 and 120 and the centre is (105 +
    // 120) / 2.
    f.Search.Find(0, false);
    EXPECT_EQ(f.Search.StartState(), 4);
    EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), 100);
    EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), 120);
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 112.5 - 10);  // midway between State 2 and State 3

    // State 2 uses the same criteria as State 3, so the first State 2 found is State 3 itself and
    // can never come before it.
    f.Criteria(SearchModeType::FollowedByBefore, 0, Rising, 1, Rising, 1, Rising);  // never
    f.Search.SetStartState(0);
    f.Search.Find(0, false);
    EXPECT_EQ(f.Search.StartState(), 10);
    EXPECT_EQ(f.NotFoundBoxes(), 1);

    // Backwards from 9, P0's fall at 9 is State 1 and no P0 fall follows it. From 8 the nearest P0
    // edge is its rise at 4, after which P2 falls at 6, before P0's fall at 9.
    f.Criteria(SearchModeType::FollowedByBefore, 0, Any, 2, Falling, 0, Falling);
    f.Search.SetStartState(9);
    f.Search.Find(1, false);  // backwards: 9 has no State 3, ends there
    EXPECT_EQ(f.Search.StartState(), 9);
    f.Search.SetStartState(8);
    f.Search.Find(1, false);
    EXPECT_EQ(f.Search.StartState(), 4);
    EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), 200);
}

TEST(cFind, AnyEdgeHiddenPerfIDsAndOtherModes) {
    FindFixture f;
    // Hiding PerfID 2 in the table does not stop the search from matching its states 5 and 6.
    f.Table.Hide(2);
    f.Criteria(SearchModeType::OneTime, 2, Any);
    f.Search.Find(0, false);
    EXPECT_EQ(f.Search.StartState(), 5);
    f.Search.FindNext();
    EXPECT_EQ(f.Search.StartState(), 6);

    // The unknown mode raises the box but leaves StartState at 6, while the absent PerfID moves it
    // to 10; together that makes two boxes.
    f.Criteria(7, 0, Rising);  // unknown mode: not found, start unchanged
    f.Search.Find(0, false);
    EXPECT_EQ(f.Search.StartState(), 6);
    f.Criteria(SearchModeType::OneTime, 40, Rising);  // no such PerfID
    f.Search.Find(0, false);
    EXPECT_EQ(f.Search.StartState(), 10);
    EXPECT_EQ(f.NotFoundBoxes(), 2);
}

TEST(cFind, QuietSuppressesOnlyTheMessage) {
    FindFixture f;
    f.Criteria(SearchModeType::OneTime, 1, Falling);
    f.Search.SetStartState(9);
    // P1 falls at 2 and 8, so nothing is found forward from 9. The quiet flag still sets
    // StartState to 10 and only drops the box.
    f.Search.Find(0, true);
    EXPECT_EQ(f.Search.StartState(), 10);
    EXPECT_TRUE(f.Desktop.Boxes.empty());
}

TEST(cFind, EmptyTraceEndsAtOnce) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load({});
    cFind search(f.Timing, f.Desktop);
    search.Initialize(f.View);
    search.Find(0, false);
    // With no states, NumberOfStates is 0, so the not-found StartState is 0 as well.
    EXPECT_EQ(search.StartState(), 0);
    ASSERT_EQ(f.Desktop.Boxes.size(), 1u);
    EXPECT_EQ(f.Desktop.Boxes[0].Text, NotFound);
    search.FindPrev();
    EXPECT_EQ(search.StartState(), 0);
}

TEST(cFind, StartPositions) {
    FindFixture f;
    f.View.Marker1.SetTime(101);
    // Marker1 at 101 puts AtMarker1 on state 5, the first at or after it (105), and EndOfData on
    // the last state, 9. Value 3 leaves 0, which is also the value it had before.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{StartPositionType::EndOfData, 9},
                                                           {StartPositionType::AtMarker1, 5},
                                                           {StartPositionType::StartOfData, 0},
                                                           {3, 0}};
    for (const auto& [position, want] : cases) {
        f.Search.SetStartPosition(position);
        EXPECT_EQ(f.Search.StartState(), want) << position;
    }
    // A marker past every state gives NumberOfStates, 10.
    f.View.Marker1.SetTime(500);
    f.Search.SetStartPosition(StartPositionType::AtMarker1);
    EXPECT_EQ(f.Search.StartState(), 10);
}

TEST(cFind, CopyClearAndTexts) {
    FindFixture f;
    f.Criteria(SearchModeType::FollowedByBefore, 1, 2, 3, 1, 2, 0);
    f.Search.SetConditionalOperator(4);
    f.Search.SetTime(12.5);
    f.Search.SetUnits(1);
    f.Search.SetStartState(6);
    f.Search.SetValid(true);
    cFind copy(f.Timing, f.Desktop);
    // CopyFrom carries every criterion, StartState, Valid and the parent view port.
    copy.CopyFrom(f.Search);
    EXPECT_EQ(copy.ParentViewPort(), &f.View);
    EXPECT_EQ(copy.SearchMode(), 2);
    EXPECT_EQ(copy.PerfID1(), 1);
    EXPECT_EQ(copy.Edge1(), 2);
    EXPECT_EQ(copy.PerfID2(), 3);
    EXPECT_EQ(copy.Edge2(), 1);
    EXPECT_EQ(copy.PerfID3(), 2);
    EXPECT_EQ(copy.Edge3(), 0);
    EXPECT_EQ(copy.ConditionalOperator(), 4);
    EXPECT_DOUBLE_EQ(copy.Time(), 12.5);
    EXPECT_EQ(copy.Units(), 1);
    EXPECT_EQ(copy.StartState(), 6);
    EXPECT_TRUE(copy.Valid());

    // Clear zeroes the criteria, StartState, Time and Valid but keeps the view port.
    copy.Clear();
    EXPECT_FALSE(copy.Valid());
    EXPECT_EQ(copy.SearchMode() + copy.PerfID1() + copy.Edge1() + copy.StartState() + copy.Units(), 0);
    EXPECT_DOUBLE_EQ(copy.Time(), 0);
    EXPECT_EQ(copy.ParentViewPort(), &f.View);

    const char* ops[] = {">", "<", "=", ">=", "<=", "<>", "?"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cFind::ConditionalOperatorTypeDesc(i), ops[i]);
    EXPECT_EQ(cFind::ConditionalOperatorTypeDesc(-1), "?");
    const char* units[] = {"s", "ms", "us", "?"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cFind::UnitsTypeDesc(i), units[i]);
    // Units 0, 1 and 2 scale by 1e6, 1000 and 1; any other unit gives 0, which is why the unknown
    // unit above compares against a limit of 0.
    EXPECT_DOUBLE_EQ(cFind::Time2Us(2.5, 0), 2500000);
    EXPECT_DOUBLE_EQ(cFind::Time2Us(10, 1), 10000);
    EXPECT_DOUBLE_EQ(cFind::Time2Us(7, 2), 7);
    EXPECT_DOUBLE_EQ(cFind::Time2Us(7, -1), 0);
}

TEST(cFind, ShowFindOpensTheDialogOnThisSearch) {
    // Records which cFind the dialog was shown for, so the test can check that ShowFind passes the
    // search itself.
    struct Dialog : FindDialog {
        cFind* Shown = nullptr;
        void ShowFind(cFind& ParentFind) override { Shown = &ParentFind; }
    } dialog;
    FindFixture f;
    f.Search.Initialize(f.View, &dialog);
    f.Search.ShowFind();
    EXPECT_EQ(dialog.Shown, &f.Search);
}

namespace {

// The search as the steps read, one FindState per question.
struct LiteralResult {
    // The state the search should end on: the match, the State 1 it stopped at, or NumberOfStates.
    std::int32_t StartState;
    bool Found = false;
    double Marker1 = 0;
    double Marker2 = 0;  // when the mode moves it
    // The time the view should be centred on after a match.
    double Centre = 0;
};

// Computes, without any view or desktop, the StartState, markers and centre that Find should
// produce. It uses only FindState, whose result counts as no match when it is NumberOfStates or
// more.
LiteralResult LiteralFind(const cTimingData& t, const cFind& c, std::int32_t direction) {
    const std::int32_t none = t.NumberOfStates();
    // Any nonzero direction is passed on as 1, backwards.
    const std::int32_t dir = direction == 0 ? 0 : 1;
    const auto first = [&](std::int32_t p, std::int32_t e, std::int32_t from, std::int32_t d) {
        return t.FindState(from, d, p, e);
    };
    // Operators 0 to 5 follow the order of ConditionalOperatorTypeDesc; any other value never
    // holds.
    const auto holds = [&](double d, double limit) {
        switch (c.ConditionalOperator()) {
        case 0: return d > limit;
        case 1: return d < limit;
        case 2: return d == limit;
        case 3: return d >= limit;
        case 4: return d <= limit;
        case 5: return d != limit;
        default: return false;
        }
    };
    LiteralResult r{c.StartState()};
    std::int32_t s1 = first(c.PerfID1(), c.Edge1(), c.StartState(), dir);
    // Steps from one past the current State 1 in the search direction, so a candidate is never
    // examined twice.
    const auto advance = [&] { s1 = first(c.PerfID1(), c.Edge1(), dir == 0 ? s1 + 1 : s1 - 1, dir); };
    const auto found = [&](double m1, double m2, double centre) {
        r = {s1, true, m1, m2, centre};
    };
    switch (c.SearchMode()) {
    case SearchModeType::OneTime:
        if (s1 >= none)
            r.StartState = none;
        else
            found(t.Time(s1), 0, t.Time(s1));
        break;
    case SearchModeType::FollowedBy:
        for (;; advance()) {
            if (s1 >= none) {
                r.StartState = none;
                break;
            }
            // State 2 is always searched forward from the state after State 1, even in a backward
            // search.
            const std::int32_t s2 = first(c.PerfID2(), c.Edge2(), s1 + 1, 0);
            // With no State 2 the search ends on this State 1 without a match instead of trying
            // further candidates.
            if (s2 >= none) {
                r.StartState = s1;
                break;
            }
            if (holds(t.Time(s2) - t.Time(s1), cFind::Time2Us(c.Time(), c.Units()))) {
                found(t.Time(s1), t.Time(s2), (t.Time(s1) + t.Time(s2)) / 2);
                break;
            }
        }
        break;
    case SearchModeType::FollowedByBefore:
        for (;; advance()) {
            if (s1 >= none) {
                r.StartState = none;
                break;
            }
            const std::int32_t s3 = first(c.PerfID3(), c.Edge3(), s1 + 1, 0);
            if (s3 >= none) {
                r.StartState = s1;
                break;
            }
            // When State 3 directly follows State 1 there is no room for State 2, so the candidate
            // is skipped without looking for one.
            if (s3 > s1 + 1) {
                const std::int32_t s2 = first(c.PerfID2(), c.Edge2(), s1 + 1, 0);
                if (s2 >= none) {
                    r.StartState = s1;
                    break;
                }
                if (s2 < s3) {
                    // Marker2 goes to State 3, and the view centres midway between States 2 and 3.
                    found(t.Time(s1), t.Time(s3), (t.Time(s2) + t.Time(s3)) / 2);
                    break;
                }
            }
        }
        break;
    // An unknown mode leaves StartState as it was and reports no match.
    default: break;
    }
    return r;
}

}  // namespace

// Random traces with runs of one edge (a PerfID that only enters, faults),
// random criteria, starts and directions, several searches in a row on one
// object: the same states, markers and view as the literal search.
TEST(cFind, AgreesWithTheLiteralSearchOnRandomTraces) {
    // The fixed seed makes every round reproducible, so a failure's round and question can be
    // replayed.
    std::mt19937_64 random(4106);
    const auto pick = [&](std::int32_t lo, std::int32_t hi) {
        return static_cast<std::int32_t>(lo + static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(hi - lo + 1)));
    };
    for (int round = 0; round < 30; ++round) {
        TimelineFixture f;
        TraceSpec spec;
        // Zero states is in range, so empty traces are covered too.
        spec.States = pick(0, 3000);
        spec.PerfIDs = pick(1, 6);
        spec.Seed = random();
        spec.FaultRate = 0.05 * pick(0, 2);
        spec.BackwardsRate = 0.05 * pick(0, 1);
        TraceGenerator::FillTable(f.Table, spec.PerfIDs);
        std::vector<TraceState> states = TraceGenerator::Generate(spec);
        // Rewriting that PerfID's exit records as entries gives it runs of one edge.
        const std::int32_t entering = pick(0, spec.PerfIDs - 1);  // its exits become entries
        for (TraceState& s : states)
            if (s.data == static_cast<std::int32_t>(0x80000100u + static_cast<std::uint32_t>(entering)))
                s.data = 0x100 + entering;
        TraceGenerator::AddTo(f.Timing, states);
        f.Timing.Refresh();
        f.View.Reset();
        const std::int32_t n = f.Timing.NumberOfStates();
        cFind search(f.Timing, f.Desktop);
        search.Initialize(f.View);
        for (int question = 0; question < 25; ++question) {
            search.SetSearchMode(pick(0, 3));
            // The PerfID ranges reach one past the generated IDs, so criteria naming absent IDs
            // are searched as well.
            search.SetPerfID1(pick(-1, spec.PerfIDs));
            search.SetEdge1(pick(0, 3));
            search.SetPerfID2(pick(0, spec.PerfIDs));
            search.SetEdge2(pick(0, 2));
            search.SetPerfID3(pick(0, spec.PerfIDs));
            search.SetEdge3(pick(0, 2));
            search.SetConditionalOperator(pick(0, 6));
            search.SetTime(pick(0, 300) * 0.25);
            search.SetUnits(UnitsType::Microseconds);
            // Every third question keeps the StartState left by the previous Find, which covers
            // chained searches on one object; the rest draw from -1 to n.
            if (question % 3 != 0) search.SetStartState(pick(-1, n));
            const std::int32_t direction = pick(0, 1);
            // Computed before Find because Find changes StartState.
            const LiteralResult want = LiteralFind(f.Timing, search, direction);
            const double viewStart = f.View.StartTime(), viewEnd = f.View.EndTime();
            // These sentinel times show whether Find moved a marker.
            f.View.Marker1.SetTime(-7);
            f.View.Marker2.SetTime(-8);
            search.Find(direction, true);
            const std::string where = "round " + std::to_string(round) + " question " + std::to_string(question);
            ASSERT_EQ(search.StartState(), want.StartState) << where;
            ASSERT_EQ(f.View.Marker1.Time(), want.Found ? want.Marker1 : -7) << where;
            // OneTime never moves Marker2, and no mode moves it without a match.
            const bool movesMarker2 = want.Found && search.SearchMode() != SearchModeType::OneTime;
            ASSERT_EQ(f.View.Marker2.Time(), movesMarker2 ? want.Marker2 : -8) << where;
            const double foundStart = f.View.StartTime();
            // Replays the expected view move on the range before Find: restore it, centre on the
            // expected time only on a match, then compare the start with what Find left.
            f.View.Move(viewStart, viewEnd);
            if (want.Found) f.View.GoToTime(want.Centre);
            ASSERT_EQ(foundStart, f.View.StartTime()) << where;
        }
    }
}
