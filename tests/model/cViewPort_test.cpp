/*
 * Tests cViewPort's time window over a timing trace set up by a TimelineFixture, which supplies
 * the timing data, the row table, a raster surface and an event log. Each test builds a fixture
 * and calls MakeTable to create rows. It then loads states, either through Load or through
 * Timing.Clear, Add and Refresh followed by Reset. Checks cover clamping of Move, zoom, scroll and
 * GoToTime to the trace, pixel-to-time and pixel-to-row mapping, rubber-band zoom, and marker hit
 * testing, dragging and snapping. Other checks confirm that non-finite or degenerate inputs still
 * leave a usable view, and the event log lets tests assert exactly which notifications one call
 * emits.
 */
#include "TimelineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A trace of P0 from From to To: entries and exits alternating every Step.
std::vector<std::pair<std::int32_t, double>> Pulses(double from, double to, double step) {
    // Times come from repeated addition, which stays exact for steps of 10 or 0.5. Pulses(0, 100,
    // 10) yields 11 states, with entries at 0, 20, ..., 100 and exits at 10, 30, ..., 90.
    std::vector<std::pair<std::int32_t, double>> states;
    bool rising = true;
    for (double t = from; t <= to; t += step, rising = !rising)
        states.push_back({rising ? TimelineFixture::Entry(0) : TimelineFixture::Exit(0), t});
    return states;
}

}  // namespace

TEST(cViewPort, MoveClampsToTheTrace) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(0, 100, 10));
    struct Case {
        double start, end, wantStart, wantEnd;
    };
    // Each row is start, end, expected start and expected end. Reversed ends are swapped (50..40
    // gives 40..50). Widths under 1 grow to 1 around the midpoint (10..10.4 centres on 10.2,
    // giving 9.7..10.7). A window past either end keeps its width and slides back (80..130 becomes
    // 50..100), and one wider than the trace is cut to 0..100.
    const Case cases[] = {
        {50, 40, 40, 50},    {10, 10.4, 9.7, 10.7}, {-20, 30, 0, 50},     {80, 130, 50, 100},
        {-50, 500, 0, 100},  {20, 20, 19.5, 20.5},  {99.9, 99.9, 99, 100}, {0, 100, 0, 100},
    };
    for (const Case& c : cases) {
        f.Events.Log.clear();
        f.View.Move(c.start, c.end);
        EXPECT_NEAR(f.View.StartTime(), c.wantStart, 1e-9) << c.start << ".." << c.end;
        EXPECT_NEAR(f.View.EndTime(), c.wantEnd, 1e-9) << c.start << ".." << c.end;
        EXPECT_DOUBLE_EQ(f.View.Width(), f.View.EndTime() - f.View.StartTime());
        // Every Move emits exactly one Move event, even when the result was clamped.
        EXPECT_EQ(f.Events.Log, std::vector<std::string>{"Move"});
    }
}

TEST(cViewPort, NonFiniteTimesNeverBreakTheView) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(0, 100, 10));
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    f.View.Move(20, 30);
    // A NaN end point leaves the previous 20..30 window untouched.
    f.View.Move(nan, 40);
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 20);
    EXPECT_DOUBLE_EQ(f.View.EndTime(), 30);
    // Infinite bounds clamp to the whole 0..100 trace.
    f.View.Move(-inf, inf);
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 0);
    EXPECT_DOUBLE_EQ(f.View.EndTime(), 100);
    // A NaN width is ignored, so the width stays 100.
    f.View.SetWidth(nan);
    EXPECT_DOUBLE_EQ(f.View.Width(), 100);
    f.View.GoToTime(inf);
    EXPECT_TRUE(std::isfinite(f.View.StartTime()));
    // Both ends at the same infinite or huge value collapse to the minimum width of 1, placed
    // inside the 0..100 trace.
    for (const auto& [a, b] : {std::pair{inf, inf}, std::pair{-inf, -inf}, std::pair{1e300, 1e300}}) {
        f.View.Move(a, b);
        EXPECT_DOUBLE_EQ(f.View.Width(), 1) << a;
        EXPECT_TRUE(f.View.StartTime() >= 0 && f.View.EndTime() <= 100) << a;
    }
    f.View.Draw();  // draws without failing
}

TEST(cViewPort, ResetOnSmallTraces) {
    struct Case {
        std::vector<std::pair<std::int32_t, double>> states;
        double start, end, zoom;
    };
    // Each case lists raw state values and times, then the expected view start, end and zoom. An
    // empty trace, or one state at 0, gives a 0..0 view at zoom 100. The other expected zooms
    // equal 100 times width over trace end: a lone state at 7 gives the 1 us minimum window 7..8
    // and zoom 100/7, and 100..200 gives 100 × 100 / 200 = 50.
    const Case cases[] = {
        {{}, 0, 0, 100},
        {{{0x100, 0}}, 0, 0, 100},
        {{{0x100, 7}}, 7, 8, 100.0 / 7},
        {{{0x100, 0}, {static_cast<std::int32_t>(0x80000100u), 100}}, 0, 100, 100},
        {{{0x100, 100}, {static_cast<std::int32_t>(0x80000100u), 200}}, 100, 200, 50},
    };
    for (const Case& c : cases) {
        TimelineFixture f;
        f.MakeTable(1);
        f.Timing.Clear();
        for (const auto& [v, t] : c.states) f.Timing.Add(v, t, 0);
        f.Timing.Refresh();
        f.View.Reset();
        EXPECT_DOUBLE_EQ(f.View.StartTime(), c.start);
        EXPECT_DOUBLE_EQ(f.View.EndTime(), c.end);
        EXPECT_DOUBLE_EQ(f.View.ZoomLevel(), c.zoom);
        EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), f.Timing.StartTime());
        EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), f.Timing.EndTime());
        // Reset emits Move and then both marker moves, in that order, placing the markers at the
        // trace start and end.
        EXPECT_EQ(f.Events.Log, (std::vector<std::string>{"Move", "Marker1Move", "Marker2Move"}));
        EXPECT_GE(f.Surface.RefreshCount(), 1);
    }
}

TEST(cViewPort, ZoomAroundTheCentre) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(0, 400, 10));
    // Halving zoom twice from 100 on the 0..400 trace keeps the centre at 200. Width 200 gives
    // 100..300, then width 100 gives 150..250.
    f.View.SetZoomLevel(f.View.ZoomLevel() / 2);
    f.View.SetZoomLevel(f.View.ZoomLevel() / 2);
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 150);
    EXPECT_DOUBLE_EQ(f.View.EndTime(), 250);
    f.View.SetZoomLevel(400);  // held to 100
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 0);
    EXPECT_DOUBLE_EQ(f.View.EndTime(), 400);
    f.View.SetZoomLevel(f.View.ZoomLevel() * 2);  // zoom out from 100 % stays
    EXPECT_DOUBLE_EQ(f.View.Width(), 400);
    // The requested width is clamped to the 1 us minimum around centre 200, giving 199.5..200.5.
    f.View.SetZoomLevel(0);  // the smallest width
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 199.5);
    EXPECT_DOUBLE_EQ(f.View.Width(), 1);
    f.View.SetZoomLevel(-20);
    EXPECT_DOUBLE_EQ(f.View.Width(), 1);
}

TEST(cViewPort, TraceStartingAfterZeroReachesPastItsEnd) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(100, 200, 10));
    // Zoom is measured against the span from 0 to the trace end, so width 100 of end 200 is 50. At
    // 100 the width becomes 200, and starting at the trace start of 100 the view reaches 300.
    EXPECT_DOUBLE_EQ(f.View.ZoomLevel(), 50);
    f.View.SetZoomLevel(100);
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 100);
    EXPECT_DOUBLE_EQ(f.View.EndTime(), 300);
    f.View.SetWidth(16);
    // Time 0 lies before the trace start, so the 16 us window starts at 100.
    f.View.GoToTime(0);
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 100);
    EXPECT_DOUBLE_EQ(f.View.EndTime(), 116);
}

TEST(cViewPort, ScrollStopsAtTheEdges) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(0, 100, 10));
    f.View.Move(40, 60);
    struct Step {
        bool left;
        double percent, wantStart;
    };
    // Each step scrolls by a percent of the 20 us width. Right 10 moves 2 (40 to 42) and left 50
    // moves 10 (to 32). Left 150 moves only 20 (to 12), so a step is capped at one width. From 0,
    // left -5 leaves the view at 0. Right 50 from 80 would reach 90..110, so the view stays at 80.
    const Step steps[] = {
        {false, 10, 42}, {true, 50, 32},  {true, 150, 12}, {true, 100, 0},
        {true, -5, 0},   {false, 100, 20}, {false, 1000, 40}, {false, 100, 60}, {false, 100, 80},
        {false, 50, 80},
    };
    for (const Step& s : steps) {
        f.Events.Log.clear();
        if (s.left)
            f.View.ScrollLeft(s.percent);
        else
            f.View.ScrollRight(s.percent);
        EXPECT_DOUBLE_EQ(f.View.StartTime(), s.wantStart) << s.left << " " << s.percent;
        EXPECT_DOUBLE_EQ(f.View.Width(), 20);
        // Exactly one event is logged per scroll, including steps stopped at an edge.
        EXPECT_EQ(f.Events.Log.size(), 1u);
    }
}

TEST(cViewPort, GoToTimeCentresWithinTheTrace) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(0, 100, 10));
    f.View.SetWidth(20);
    // Pairs are target time and expected start for a width of 20. 50 centres to 40..60 and 15 to
    // 5..25. 500, -9 and 95 are held so the window stays within 0..100.
    const std::pair<double, double> cases[] = {{50, 40}, {500, 80}, {-9, 0}, {95, 80}, {15, 5}};
    for (const auto& [time, start] : cases) {
        f.View.GoToTime(time);
        EXPECT_DOUBLE_EQ(f.View.StartTime(), start) << time;
        EXPECT_DOUBLE_EQ(f.View.Width(), 20);
    }
}

TEST(cViewPort, PixelMappings) {
    TimelineFixture f;  // 1000 pixels wide
    f.MakeTable(1);
    f.Load(Pulses(0, 2000, 10));
    // On the 1000-pixel surface, 500..1500 is 1 us per pixel, so pixel 250 maps to 750 and 1250 us
    // maps to pixel 750.
    f.View.Move(500, 1500);
    EXPECT_DOUBLE_EQ(f.View.Pixel2Us(0), 500);
    EXPECT_DOUBLE_EQ(f.View.Pixel2Us(250), 750);
    EXPECT_FLOAT_EQ(f.View.Us2Pixel(1250), 750);
    EXPECT_EQ(f.View.PixelX(1000.5), 500);
    // The times map to 500.5 and 501.5 pixels, which round half to even to 500 and 502.
    EXPECT_EQ(f.View.PixelX(1001.5), 502);  // halves to even

    TimelineFixture empty;
    EXPECT_DOUBLE_EQ(empty.View.Us2Pixel(5), 0);  // zero-wide view
    RasterSurface none(0, 10);
    RecordingLabels labels;
    RecordingRuler ruler;
    // A cViewPort built directly on the fixture's timing, table and desktop is given its surface,
    // labels and ruler through Initialize before mapping. Here the surface is 0 pixels wide.
    cViewPort vp(empty.Timing, empty.Table, empty.Desktop);
    vp.Initialize(none, labels, ruler);
    EXPECT_DOUBLE_EQ(vp.Pixel2Us(5), 0);  // surface of no width
}

TEST(cViewPort, Pixel2PerfIDSkipsHiddenRows) {
    TimelineFixture f;  // rows of 24 pixels
    f.MakeTable(4);
    f.Table.Hide(1);
    struct Case {
        float y;
        std::int32_t perfID;
    };
    // Rows are 24 pixels high and row 1 is hidden, so the second visible band, 24..47, belongs to
    // perf ID 2. Positions above the first row or below the last return 4, the row count.
    const Case cases[] = {{0, 0}, {23.9f, 0}, {24, 2}, {47, 2}, {48, 3}, {72, 4}, {-0.5f, 4}, {5000, 4}};
    for (const Case& c : cases) EXPECT_EQ(f.View.Pixel2PerfID(c.y), c.perfID) << c.y;
}

// Rows of a whole pitch of the window on a screen of a fractional ratio are
// a fraction of a pixel of the surface high, and the labels' top edge may
// lie inside a pixel: a pixel belongs to the row whose label the screen
// paints on it. The screen puts an edge on the nearest pixel boundary,
// halves to the next pixel, so the pixel whose centre lies on an edge is the
// row above's, and the first pixel of row j is the one at j x pitch + top
// rounded, halves up.
TEST(cViewPort, Pixel2PerfIDTakesTheRowThatHoldsThePixelsCentre) {
    struct Case {
        const char* name;
        double pitch;  // surface pixels to the 360-twip row
        double top;    // the labels' top edge below the first pixel's top
    };
    // For 27.5, row 1's edge is at 27.5 and floor(27.5 + 0.5) = 28. Pixel 27, whose centre sits on
    // that edge, therefore stays with row 0.
    const Case cases[] = {
        {"27 at 1.1", 27 * (72089 / 65536.0), 0},
        {"27 at 1.33", 27 * (87162 / 65536.0), 0},
        {"25 at 1.1", 27.5, 0},  // centres on every other edge
        {"24", 24, 0},
        {"24, half a pixel up", 24, -0.5},  // centres on every edge
        {"24, a quarter down", 24, 0.25},
        {"30 at 1.1, 0.3 up", 30 * (72089 / 65536.0), -0.3},
    };
    for (const Case& c : cases) {
        TimelineFixture f;
        f.MakeTable(64);
        f.Surface.SetVerticalScale(c.pitch, 360);
        f.Labels.TopPixels = c.top;
        for (std::int32_t j = 0; j < 64; ++j) {
            // Exact: the pitch is a whole number of 65536ths.
            const float first = static_cast<float>(std::floor(j * c.pitch + c.top + 0.5));
            // ASSERT_EQ ends the whole test at the first wrong row, so one failing case hides the
            // later ones.
            ASSERT_EQ(f.View.Pixel2PerfID(first), j) << c.name << ", row " << j;
            ASSERT_EQ(f.View.Pixel2PerfID(first + 0.99f), j) << c.name << ", row " << j;
            // A point just above a row's first pixel falls into the row before it. Above row 0 it
            // is out of range and is reported as 64, the row count.
            ASSERT_EQ(f.View.Pixel2PerfID(first - 0.01f), j > 0 ? j - 1 : 64) << c.name << ", row " << j;
        }
    }
}

TEST(cViewPort, RubberBandZoomsOnlyBeyondOnePixel) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(0, 1000, 10));
    const auto clean = f.Surface.Pixels();

    f.View.DragSelectStart(100);
    EXPECT_TRUE(f.View.DragSelectInProgress());
    // The band is drawn by XOR-ing surface pixels with 0x00FFFF, so drawing it again over the same
    // pixels restores the snapshot.
    EXPECT_EQ(f.Surface.Pixel(100, 0), 0x00FFFFu ^ clean[100]);
    f.View.DragSelectUpdate(300);
    f.View.DragSelectUpdate(101);
    f.Events.Log.clear();
    // A band from 100 to 101 spans one pixel, too narrow to zoom, so no event is logged and the
    // width stays 1000.
    f.View.DragSelectEnd(101);
    EXPECT_FALSE(f.View.DragSelectInProgress());
    EXPECT_TRUE(f.Events.Log.empty());
    EXPECT_EQ(f.Surface.Pixels(), clean);  // the band is erased
    EXPECT_DOUBLE_EQ(f.View.Width(), 1000);

    f.View.DragSelectStart(300);
    f.View.DragSelectUpdate(5000);  // held to the surface
    f.View.DragSelectEnd(100);      // leftwards
    // The view is 1 us per pixel, so the band from 300 back to 100 zooms to 100..300.
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 100);
    EXPECT_DOUBLE_EQ(f.View.EndTime(), 300);

    f.View.DragSelectStart(10);
    f.View.DragSelectEnd(12);
    // The view is now 200 us over 1000 pixels, 0.2 us each. Pixels 10 and 12 therefore map to 102
    // and 102.4, which are widened to 1 us around 102.2.
    EXPECT_DOUBLE_EQ(f.View.StartTime(), 101.7);  // 102 .. 102.4 widened to 1 us
    EXPECT_DOUBLE_EQ(f.View.Width(), 1);

    f.Events.Log.clear();
    f.View.DragSelectUpdate(40);  // not in progress: nothing
    f.View.DragSelectEnd(40);
    EXPECT_TRUE(f.Events.Log.empty());
}

TEST(cViewPort, MarkerHitTestAndDrag) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load(Pulses(0, 1000, 10));
    f.View.Marker1.SetTime(500);  // x = 500
    // The marker sits at pixel 500 and is hit within 2 pixels either side, inclusive. 2.5 pixels
    // away misses.
    const std::pair<float, bool> cases[] = {{498, true}, {502, true}, {502.5f, false}, {497.5f, false}, {500, true}};
    for (const auto& [x, hit] : cases) EXPECT_EQ(f.View.Marker1.HitTest(x), hit) << x;

    f.Events.Log.clear();
    f.View.Marker1.SetTime(500);
    // Setting the same time again still emits Marker1Move.
    EXPECT_EQ(f.Events.Log, std::vector<std::string>{"Marker1Move"});

    const auto before = f.Surface.Pixels();
    f.View.Marker1.SelectUpdate(700);  // not dragged: nothing
    EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), 500);
    f.View.Marker1.SelectStart(500);
    // Drag positions are clamped to the trace, 0..1000.
    f.View.Marker1.SelectUpdate(-40);
    EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), 0);
    f.View.Marker1.SelectUpdate(4000);
    EXPECT_DOUBLE_EQ(f.View.Marker1.Time(), 1000);
    f.View.Marker1.SelectUpdate(500);
    f.View.Marker1.SelectEnd(500);
    EXPECT_FALSE(f.View.Marker1.SelectInProgress());
    EXPECT_EQ(f.Surface.Pixels(), before);  // the line is back where it was
}

TEST(cViewPort, MarkerSnapsToTheNearerEdge) {
    TimelineFixture f;  // P1's row is y 24 .. 47
    f.MakeTable(3);
    // P1 has edges at 100, 200 and 300. P0 has edges only at 0 and 1000.
    f.Load({{f.Entry(0), 0}, {f.Entry(1), 100}, {f.Exit(1), 200}, {f.Entry(1), 300}, {f.Exit(0), 1000}});
    struct Case {
        float x;
        double want;
    };
    // Times equal pixels on this 1000-pixel view of 0 .. 1000.
    const Case cases[] = {{150, 100}, {151, 200}, {149, 100}, {250, 200}, {50, 100}, {900, 300}, {300, 300}};
    // Snapping at y 30, inside P1's row, takes P1's nearer edge. A tie (150 between 100 and 200,
    // or 250 between 200 and 300) goes to the earlier edge. Points before the first edge or after
    // the last take that edge.
    for (const Case& c : cases) {
        // SetTime keeps -1 as set, which the final check relies on to show that no snap moved the
        // marker.
        f.View.Marker2.SetTime(-1);
        f.Events.Log.clear();
        f.View.Marker2.Snap(c.x, 30);
        EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), c.want) << c.x;
        EXPECT_EQ(f.Events.Log, std::vector<std::string>{"Marker2Move"});
    }
    f.View.Marker2.SetTime(-1);
    f.View.Marker2.Snap(150, 50);   // P2 has no state
    f.View.Marker2.Snap(150, 300);  // no row
    EXPECT_DOUBLE_EQ(f.View.Marker2.Time(), -1);
}

TEST(cViewPort, DegenerateSurfacesAndPointerPositions) {
    // Surfaces of 0x0, 1x1 and 3x500 pixels, a 2001-state trace and NaN or huge pointer positions
    // must still leave a finite view start. Pixel2PerfID of NaN returns 2, the row count.
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 500}}) {
        TimelineFixture f(width, height);
        f.MakeTable(2);
        f.Load(Pulses(0, 1000, 0.5));
        f.View.EnableDrawExecThread(true);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        f.View.DragSelectStart(nan);
        f.View.DragSelectUpdate(1e30f);
        f.View.DragSelectEnd(-1e30f);
        f.View.Marker1.SelectStart(0);
        f.View.Marker1.SelectUpdate(nan);
        f.View.Marker1.SelectEnd(0);
        f.View.Marker2.Snap(nan, nan);
        EXPECT_FALSE(f.View.Marker1.HitTest(nan));
        // A near-zero zoom forces the minimum width before drawing.
        f.View.SetZoomLevel(0.001);
        f.View.Draw();
        EXPECT_TRUE(std::isfinite(f.View.StartTime()));
        EXPECT_EQ(f.View.Pixel2PerfID(nan), 2);
    }
}
