/*
 * Tests TimelineController against two fakes: a ViewPortControl that clamps each move to the trace
 * and reports it back, and a TimelineDisplay that records whatever it is shown. The controller
 * maps the view onto a horizontal scroll bar running from 0 to 32767. It turns scroll bar changes,
 * keys and mouse presses into viewport calls and writes times, marker distances and state counts
 * into status fields. Both fakes call back into the controller through their Listener pointers, so
 * SetUp must wire them before any trace is set or moved. Without that wiring, no status or scroll
 * value would follow the view.
 */
#include "ui/main/TimelineController.h"

#include "ui/main/TimelineDisplay.h"
#include "ui/main/ViewPortControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// A viewport with the clamping rules of the real one, recording the calls
// the controller makes and notifying it like the real one does.
class FakeViewPort : public ViewPortControl {
public:
    // Set by the fixture; while it is null, Move changes the range without telling anyone.
    TimelineController* Listener = nullptr;
    // S0 is the time of the first state and T is TotalTime. Together they bound every view, and a
    // zoom level of 100 % means a width of T.
    double S0 = 0;
    double T = 0;
    std::int32_t States = 0;
    double Start = 0, End = 0;
    std::vector<std::string> Calls;
    int Draws = 0;
    // Indexed by marker number, 1 or 2, as the controller asks for them.
    double Marker[3] = {0, 0, 0};
    // At the default of -100, no press in these tests comes within the 2-pixel hit range of a
    // marker.
    float MarkerX[3] = {-100, -100, -100};  // pixel positions for the hit test
    // These flags are what the InProgress queries report: each Start call sets its flag and the
    // matching End call clears it.
    bool Selecting[3] = {false, false, false};
    bool Dragging = false;

    double StartTime() const override { return Start; }
    double EndTime() const override { return End; }
    double Width() const override { return End - Start; }
    // The width is given as a percentage of T. With T at 0 it reports 100 instead of dividing by
    // zero.
    double ZoomLevel() const override { return T > 0 ? Width() / T * 100 : 100; }
    void SetZoomLevel(double Percent) override {
        // The percentage is clamped to 0..100 and the new width is centred on the current middle.
        // For example, the whole of 0..1000 at 50 % becomes 250..750.
        Percent = std::max(std::min(Percent, 100.0), 0.0);
        const double mid = (Start + End) / 2, h = Percent / 100 * T / 2;
        Move(mid - h, mid + h);
    }
    void Move(double s, double e) override {
        // Reversed ends are swapped first, so the width below is never negative.
        if (s > e) std::swap(s, e);
        // A view narrower than one unit is widened to exactly one about its middle: Move(100,
        // 100.4) gives 99.7..100.7.
        if (e - s < 1) {
            const double mid = s + (e - s) / 2;
            s = mid - 0.5;
            e = mid + 0.5;
        }
        const double w = e - s;
        // A view wider than T shows S0..T. Otherwise it slides back inside the trace, keeping its
        // width: with trace 0..1000, Move(-100, 0) gives 0..100.
        if (w > T) { s = S0; e = T; }
        else if (s < S0) { s = S0; e = S0 + w; }
        else if (e > T) { s = T - w; e = T; }
        Start = s;
        End = e;
        // Every move notifies the controller, even one the clamping undid. That is how the thumb
        // and the status fields follow the view.
        if (Listener) Listener->ViewPortMove();
    }
    void ScrollLeft(double Percent) override {
        // The call is recorded for the tests, then both ends shift by Percent of the current width
        // and Move clamps the result.
        Calls.push_back("ScrollLeft " + std::to_string(int(Percent)));
        const double d = Percent / 100 * Width();
        Move(Start - d, End - d);
    }
    void ScrollRight(double Percent) override {
        Calls.push_back("ScrollRight " + std::to_string(int(Percent)));
        const double d = Percent / 100 * Width();
        Move(Start + d, End + d);
    }
    void Draw() override { ++Draws; }
    bool DragSelectInProgress() const override { return Dragging; }
    // Starting a drag raises the in-progress flag, so the controller's next move or release goes
    // to the drag.
    void DragSelectStart(float) override { Dragging = true; Calls.push_back("DragStart"); }
    void DragSelectUpdate(float) override { Calls.push_back("DragUpdate"); }
    void DragSelectEnd(float) override { Dragging = false; Calls.push_back("DragEnd"); }
    double MarkerTime(int m) const override { return Marker[m]; }
    // The two markers report different colours, so the test can tell which colour reached which
    // status field.
    std::int32_t MarkerColor(int m) const override { return m == 1 ? 0x0000FF : 0xFF0000; }
    // A hit is within 2 pixels either side: a press at 102.5 is 2.5 pixels from a marker at 100
    // and misses it.
    bool MarkerHitTest(int m, float x) const override { return std::abs(x - MarkerX[m]) <= 2; }
    bool MarkerSelectInProgress(int m) const override { return Selecting[m]; }
    void MarkerSelectStart(int m, float) override { Selecting[m] = true; Calls.push_back("Select" + std::to_string(m)); }
    void MarkerSelectUpdate(int m, float) override { Calls.push_back("Update" + std::to_string(m)); }
    void MarkerSelectEnd(int m, float) override { Selecting[m] = false; Calls.push_back("End" + std::to_string(m)); }
    void MarkerSnap(int m, float, float) override { Calls.push_back("Snap" + std::to_string(m)); }
    double TotalTime() const override { return T; }
    std::int32_t NumberOfStates() const override { return States; }
};

// Records what the controller shows; setting a new scroll value raises the
// change at once, as the scroll bar does.
class RecordingDisplay : public TimelineDisplay {
public:
    TimelineController* Listener = nullptr;
    std::map<StatusField, std::string> Text;
    std::map<StatusField, std::int32_t> Color;
    bool Enabled = false;
    // Small and Large are the last small and large changes given; Value is the last thumb
    // position.
    int Small = 1, Large = 1, Value = 0;
    // The values give pages of 5760 and a top of 17280, so three page steps reach the end, as the
    // page key test expects.
    RowScrollState Rows{0, 0, 17280, 5760};

    void SetStatusText(StatusField f, const std::string& t) override { Text[f] = t; }
    void SetStatusColor(StatusField f, std::int32_t c) override { Color[f] = c; }
    void EnableTimeScroll(bool e) override { Enabled = e; }
    void SetTimeScrollChanges(int s, int l) override { Small = s; Large = l; }
    void SetTimeScrollValue(int v) override {
        // Setting the value it already has raises nothing, like the scroll bar. This keeps the
        // controller's own setting from coming back to it.
        if (v == Value) return;
        Value = v;
        // A new value calls HScrollChange at once. As a result, the controller sees its own
        // position echoed whenever it moves the thumb.
        if (Listener) Listener->HScrollChange(v);
    }
    RowScrollState RowScroll() const override { return Rows; }
    void SetRowScrollValue(int v) override { Rows.Value = v; }
};

class TimelineControllerTest : public ::testing::Test {
protected:
    FakeViewPort View;
    RecordingDisplay Display;
    // Members are built in the order they are declared, so View and Display already exist when the
    // controller receives references to them.
    TimelineController Controller{View, Display};

    void SetUp() override {
        View.Listener = &Controller;
        Display.Listener = &Controller;
    }
    // Sets the trace bounds and the state count, then shows the whole trace; the move's
    // notification fills in the status fields.
    void Trace(double s0, double t, std::int32_t states = 10) {
        View.S0 = s0;
        View.T = t;
        View.States = states;
        View.Move(s0, t);
    }
    // The user moves the scroll bar to v (arrow, track or thumb release).
    void UserScrollTo(int v) {
        // Value is set first, as on a bar already showing v. When the controller then sets the
        // same value again, nothing is raised a second time.
        Display.Value = v;
        Controller.HScrollChange(v);
    }
};

TEST_F(TimelineControllerTest, WholeTraceDisablesTheTimeScrollBar) {
    Trace(0, 1000);
    EXPECT_FALSE(Display.Enabled);
    // Times are in microseconds: 1000 shows as 1.000 ms, and 0 shows as 0.000 ns.
    EXPECT_EQ(Display.Text[StatusField::StartTime], "0.000 ns");
    EXPECT_EQ(Display.Text[StatusField::EndTime], "1.000 ms");
    EXPECT_EQ(Display.Text[StatusField::Width], "1.000 ms");
    // The time per division is a hundredth of the width: 1000 / 100 gives 10 us.
    EXPECT_EQ(Display.Text[StatusField::TimePerDiv], "10.000 us");
    EXPECT_EQ(Display.Text[StatusField::TotalTime], "1.000 ms");
    EXPECT_EQ(Display.Text[StatusField::TotalStates], "10");
}

TEST_F(TimelineControllerTest, EmptyTraceDisablesTheScrollBarWithoutDividing) {
    // A trace of length 0 with no states must not divide by zero when the scroll bar and status
    // fields are set.
    Trace(0, 0, 0);
    EXPECT_FALSE(Display.Enabled);
    EXPECT_EQ(Display.Text[StatusField::TotalStates], "0");
    EXPECT_EQ(Display.Text[StatusField::Width], "0.000 ns");
}

// The view's share of the range sets the changes; its start sets the thumb.
TEST_F(TimelineControllerTest, ScrollBarMappingTable) {
    // For these cases, Large is the view's share of the trace times 32767, rounded down and never
    // below 2. Small is half of Large, with halves rounded to even. Position is the start divided
    // by (T − width) times 32767, rounded down. For 250000..750000: the share 0.5 gives 16383.5,
    // so Large is 16383. Half of that, 8191.5, gives Small 8192. The start 250000 over 500000
    // gives Position 16383.
    struct Case {
        double ViewStart, ViewEnd;
        int Large, Small, Position;
    };
    const Case cases[] = {
        {250000, 750000, 16383, 8192, 16383},      // zoomed in once from the whole
        {0, 100000, 3276, 1638, 0},                // a tenth, at the start
        {900000, 1000000, 3276, 1638, 32767},      // a tenth, at the end
        {450000, 550000, 3276, 1638, 16383},       // a tenth, in the middle
        {0, 50, 2, 1, 0},                          // narrower than 2 / 32767
        {500000, 500001, 2, 1, 16383},
        {0, 3 * 1000000.0 / 32767 + 1e-9, 3, 2, 0},  // 3 gives small change 2
        {0, 5 * 1000000.0 / 32767 + 1e-9, 5, 2, 0},  // 5 gives 2 (halves to even)
        {0, 7 * 1000000.0 / 32767 + 1e-9, 7, 4, 0},  // 7 gives 4
    };
    // A trace of 0..1000000 keeps the shares simple fractions of 32767.
    Trace(0, 1000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ViewStart);
        // Each move notifies the controller, so the display's values checked below are its answer
        // to this move.
        View.Move(c.ViewStart, c.ViewEnd);
        EXPECT_TRUE(Display.Enabled);
        EXPECT_EQ(Display.Large, c.Large);
        EXPECT_EQ(Display.Small, c.Small);
        EXPECT_EQ(Controller.HScrollPosition(), c.Position);
        // The thumb value sent to the display matches HScrollPosition.
        EXPECT_EQ(Display.Value, c.Position);
    }
}

TEST_F(TimelineControllerTest, ArrowAndTrackScrollTenAndFiftyPercent) {
    Trace(0, 1000);
    // A view 100 wide: a small change scrolls 10 % of it, 10, and a large change scrolls 50 %, 50.
    View.Move(400, 500);
    const int p = Controller.HScrollPosition();
    const int draws = View.Draws;
    // A rise of exactly the small change acts as an arrow click and moves the view from 400 to
    // 410.
    UserScrollTo(p + Display.Small);  // right arrow
    EXPECT_DOUBLE_EQ(View.Start, 410);
    EXPECT_EQ(View.Draws, draws + 1);
    UserScrollTo(Controller.HScrollPosition() + Display.Large);  // track right of the thumb
    // The large change moves the view 50 more, from 410 to 460.
    EXPECT_DOUBLE_EQ(View.Start, 460);
    UserScrollTo(Controller.HScrollPosition() - Display.Small);  // left arrow
    EXPECT_DOUBLE_EQ(View.Start, 450);
    UserScrollTo(Controller.HScrollPosition() - Display.Large);  // track left
    EXPECT_DOUBLE_EQ(View.Start, 400);
    // Each of the four scrolls redraws once.
    EXPECT_EQ(View.Draws, draws + 4);
    // The thumb follows the view, set by the viewport's notification.
    EXPECT_EQ(Display.Value, Controller.HScrollPosition());
}

TEST_F(TimelineControllerTest, EchoOfTheOwnValueDoesNothing) {
    Trace(0, 1000);
    View.Move(0, 100);
    View.Calls.clear();
    const int draws = View.Draws;
    // Feeding back the controller's own position must neither scroll nor redraw.
    Controller.HScrollChange(Controller.HScrollPosition());
    EXPECT_TRUE(View.Calls.empty());
    EXPECT_EQ(View.Draws, draws);
}

TEST_F(TimelineControllerTest, ThumbDragMovesTheViewOnlyWhenReleased) {
    // The trace is 65534 long and the view is half of it, so T − width is 32767. Each thumb unit
    // is then one time unit, and thumb 20000 means start 20000.
    Trace(0, 32767 * 2.0);
    View.Move(0, 32767);  // half the trace: T - W = 32767
    // While the thumb is being dragged, scroll events do not move the view.
    Controller.HScrollScroll();
    Controller.HScrollScroll();
    EXPECT_DOUBLE_EQ(View.Start, 0);
    // The release is followed by the bar's value change, and that change moves the view to 20000.
    Controller.HScrollRelease(20000);
    UserScrollTo(20000);
    EXPECT_FALSE(Controller.HScrollDragging());
    EXPECT_DOUBLE_EQ(View.Start, 20000);
    EXPECT_EQ(Controller.HScrollPosition(), 20000);
}

TEST_F(TimelineControllerTest, ThumbReleasedWhereItBeganEndsTheDrag) {
    Trace(0, 1000);
    View.Move(400, 500);
    const int p = Controller.HScrollPosition();
    Controller.HScrollScroll();
    // The value did not change, so no HScrollChange follows this release; the release alone must
    // end the drag. Only then does the next small step scroll as an arrow.
    Controller.HScrollRelease(p);
    EXPECT_FALSE(Controller.HScrollDragging());
    UserScrollTo(p + Display.Small);  // the next arrow click scrolls 10 %
    EXPECT_DOUBLE_EQ(View.Start, 410);
}

TEST_F(TimelineControllerTest, TraceStartingLateKeepsTheThumbInRange) {
    Trace(10, 20);
    // The trace runs 10..20 against a TotalTime of 20, so showing all of it is 50 %.
    EXPECT_TRUE(Display.Enabled);  // the whole trace is 50 % of TotalTime
    // The start 10 divided by T − width, 20 − 10, is 1, which gives the top position, 32767.
    EXPECT_EQ(Controller.HScrollPosition(), 32767);
    // The fake keeps the width of 16 and slides the view back to end at T, giving 4..20. The start
    // 4 over T − width, 4, is still 1, so the position stays 32767.
    View.Move(10, 26);  // wider than the trace, start clamped
    EXPECT_EQ(Controller.HScrollPosition(), 32767);
    // A thumb position before the first state puts the view at that state.
    Controller.HScrollScroll();
    // Thumb 0 would put the view before S0. The view lands at 10, and the move's notification
    // pushes the thumb back to 32767.
    UserScrollTo(0);
    EXPECT_DOUBLE_EQ(View.Start, 10);
    EXPECT_EQ(Display.Value, 32767);
}

TEST_F(TimelineControllerTest, PageKeysMoveTheRowsWithinTheirRange) {
    // Page up at 0 stays at 0.
    Controller.KeyDown(TimelineKey::PageUp);
    EXPECT_EQ(Display.Rows.Value, 0);
    Controller.KeyDown(TimelineKey::PageDown);
    EXPECT_EQ(Display.Rows.Value, 5760);
    // Steps go 5760, 11520, 17280 and then stop at 17280.
    Controller.KeyDown(TimelineKey::PageDown);
    Controller.KeyDown(TimelineKey::PageDown);
    Controller.KeyDown(TimelineKey::PageDown);
    EXPECT_EQ(Display.Rows.Value, 17280);
    Controller.KeyDown(TimelineKey::PageUp);
    EXPECT_EQ(Display.Rows.Value, 11520);
}

TEST_F(TimelineControllerTest, ArrowKeysScrollAndZoom) {
    Trace(0, 1000);
    // Down zooms to 50 % about the middle, giving 250..750.
    Controller.KeyDown(TimelineKey::Down);
    EXPECT_DOUBLE_EQ(View.Width(), 500);
    // Left scrolls by 10 % of the width of 500, that is 50, so the start goes from 250 to 200.
    Controller.KeyDown(TimelineKey::Left);
    EXPECT_DOUBLE_EQ(View.Start, 200);
    Controller.KeyDown(TimelineKey::Right);
    Controller.KeyDown(TimelineKey::Right);
    EXPECT_DOUBLE_EQ(View.Start, 300);
    // Up doubles the width to 1000 about 550. The fake slides it back to 0..1000.
    Controller.KeyDown(TimelineKey::Up);
    EXPECT_DOUBLE_EQ(View.Width(), 1000);
    Controller.KeyDown(TimelineKey::Up);  // never beyond the whole trace
    EXPECT_DOUBLE_EQ(View.Width(), 1000);
    const int draws = View.Draws;
    // The view is already at the start, so the clamped move changes nothing, yet the key still
    // redraws once.
    Controller.KeyDown(TimelineKey::Left);  // at the start: clamped, redrawn
    EXPECT_DOUBLE_EQ(View.Start, 0);
    EXPECT_EQ(View.Draws, draws + 1);
    // Other keys do nothing and draw nothing.
    Controller.KeyDown(TimelineKey::Other);
    EXPECT_EQ(View.Draws, draws + 1);
}

TEST_F(TimelineControllerTest, MarkerFieldsShowTimesColoursAndDistance) {
    View.Marker[1] = 500;
    View.Marker[2] = 1500;
    // Each marker's notification fills its own time and colour; the distance is read from both
    // markers after either moves.
    Controller.ViewPortMarker1Move();
    Controller.ViewPortMarker2Move();
    EXPECT_EQ(Display.Text[StatusField::Marker1Time], "500.000 us");
    EXPECT_EQ(Display.Text[StatusField::Marker2Time], "1.500 ms");
    // The distance is 1500 − 500 = 1000 us.
    EXPECT_EQ(Display.Text[StatusField::DeltaTime], "1.000 ms");
    EXPECT_EQ(Display.Color[StatusField::Marker1Time], 0x0000FF);
    EXPECT_EQ(Display.Color[StatusField::Marker2Time], 0xFF0000);
    View.Marker[2] = 100;  // left of marker 1: never negative
    Controller.ViewPortMarker2Move();
    // The distance is taken as the absolute value: |100 − 500| = 400 us.
    EXPECT_EQ(Display.Text[StatusField::DeltaTime], "400.000 us");
}

TEST_F(TimelineControllerTest, MousePressPicksMarkerOneThenMarkerTwoThenRubberBand) {
    struct Case {
        float M1, M2, X;
        const char* Expected;
    };
    const Case cases[] = {
        {100, 101, 100, "Select1"},  // both hit: marker 1 wins
        {100, 200, 102, "Select1"},
        {100, 200, 198, "Select2"},
        {100, 200, 150, "DragStart"},
        {100, 200, 102.5f, "DragStart"},
    };
    // Marker 1 is tested first, then marker 2; a press that hits neither starts a rubber-band
    // drag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        View.MarkerX[1] = c.M1;
        View.MarkerX[2] = c.M2;
        View.Calls.clear();
        Controller.MouseDown(MouseButton::Left, {}, c.X, 5);
        ASSERT_EQ(View.Calls.size(), 1u);
        EXPECT_EQ(View.Calls[0], c.Expected);
        // The in-progress flags are cleared so the next case's press starts with nothing in
        // progress.
        View.Selecting[1] = View.Selecting[2] = View.Dragging = false;
    }
}

TEST_F(TimelineControllerTest, MouseMoveAndReleaseFollowWhatIsInProgress) {
    View.MarkerX[2] = 50;
    // Marker 2 sits at 50 and marker 1 keeps its default of -100, so this press selects marker 2.
    Controller.MouseDown(MouseButton::Left, {}, 50, 5);
    // A move and a release go to whatever is in progress: first the marker selection, later the
    // drag.
    Controller.MouseMove(60, 5);
    Controller.MouseUp(MouseButton::Left, {}, 60, 5);
    Controller.MouseMove(70, 5);  // nothing in progress
    // A press at 10 hits neither marker, so it starts a drag.
    Controller.MouseDown(MouseButton::Left, {}, 10, 5);
    Controller.MouseMove(30, 5);
    Controller.MouseUp(MouseButton::Left, {}, 30, 5);
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"Select2", "Update2", "End2", "DragStart",
                                                   "DragUpdate", "DragEnd"}));
}

TEST_F(TimelineControllerTest, CtrlSnapsOnReleaseAndOnlyExactlyCtrl) {
    Trace(0, 1000);
    const KeyModifiers ctrl{false, true, false};
    const KeyModifiers ctrlShift{true, true, false};
    // With only Ctrl held, a press starts nothing. The release snaps marker 1 for the left button
    // and marker 2 for the right.
    Controller.MouseDown(MouseButton::Left, ctrl, 10, 5);  // nothing at the press
    EXPECT_TRUE(View.Calls.empty());
    Controller.MouseUp(MouseButton::Left, ctrl, 10, 5);
    Controller.MouseDown(MouseButton::Right, ctrl, 10, 5);
    Controller.MouseUp(MouseButton::Right, ctrl, 10, 5);
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"Snap1", "Snap2"}));

    View.Calls.clear();
    // Ctrl together with Shift does not count as Ctrl, so the press starts an ordinary drag.
    Controller.MouseDown(MouseButton::Left, ctrlShift, 10, 5);  // like a plain press
    Controller.MouseUp(MouseButton::Left, ctrlShift, 10, 5);
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"DragStart", "DragEnd"}));

    View.Calls.clear();
    // A release with nothing in progress and Ctrl with Shift does nothing. A middle press does
    // nothing, and its Ctrl release snaps nothing.
    Controller.MouseUp(MouseButton::Left, ctrlShift, 10, 5);  // snaps nothing
    Controller.MouseDown(MouseButton::Middle, {}, 10, 5);
    Controller.MouseUp(MouseButton::Middle, ctrl, 10, 5);
    EXPECT_TRUE(View.Calls.empty());
}

TEST_F(TimelineControllerTest, RightClickZoomsOutUpToTheWholeTrace) {
    Trace(0, 1000);
    View.Move(100, 200);
    const int draws = View.Draws;
    Controller.MouseDown(MouseButton::Right, {}, 10, 5);
    Controller.MouseUp(MouseButton::Right, {}, 10, 5);
    // Each right release doubles the width: 100 becomes 200, with one redraw.
    EXPECT_DOUBLE_EQ(View.Width(), 200);
    EXPECT_EQ(View.Draws, draws + 1);
    // Releases alone are enough, with no press: 200, 400, 800, then 1600 clamped to the whole
    // 1000.
    for (int i = 0; i < 5; ++i) Controller.MouseUp(MouseButton::Right, {}, 10, 5);
    EXPECT_DOUBLE_EQ(View.Width(), 1000);
}

TEST(GroupDigitsTest, GroupsThousands) {
    // The separator is any string put between groups of three digits counted from the right; a
    // minus sign stays in front.
    EXPECT_EQ(TimelineController::GroupDigits(0, ","), "0");
    EXPECT_EQ(TimelineController::GroupDigits(999, ","), "999");
    EXPECT_EQ(TimelineController::GroupDigits(12345, ","), "12,345");
    EXPECT_EQ(TimelineController::GroupDigits(1234567, "."), "1.234.567");
    // A separator of more than one byte is inserted whole.
    EXPECT_EQ(TimelineController::GroupDigits(100000, "\xC2\xA0"), "100\xC2\xA0" "000");
    EXPECT_EQ(TimelineController::GroupDigits(-123, ","), "-123");
    EXPECT_EQ(TimelineController::GroupDigits(-1234567, ","), "-1,234,567");
    // The lowest int64 value, whose negation does not fit in int64, still gives every digit.
    EXPECT_EQ(TimelineController::GroupDigits(INT64_MIN, ","), "-9,223,372,036,854,775,808");
}

}  // namespace
