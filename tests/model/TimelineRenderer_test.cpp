#include "TimelineFixture.h"
#include "TimelineReference.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr std::uint32_t Black = 0;

// Draws the current view of the fixture state by state onto a fresh surface.
RasterSurface Reference(TimelineFixture& f) {
    RasterSurface s(f.Surface.Width(), f.Surface.Height(), f.Surface.TwipsPerPixelY());
    TimelineReference r(s, f.Timing, f.Table, f.View.StartTime(), f.View.EndTime(), f.View.Width());
    r.DrawPerfIDs();
    if (f.View.DrawExecThreadEnabled()) r.DrawExecThread();
    r.DrawMarker(f.View.Marker1.Time(), 0x0000FF);
    r.DrawMarker(f.View.Marker2.Time(), 0xFF0000);
    return s;
}

// Counts the pixels where the two surfaces differ, reporting the first.
int Differences(const RasterSurface& a, const RasterSurface& b, const std::string& what) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y) && count++ == 0)
                ADD_FAILURE() << what << ": first difference at " << x << "," << y << ": "
                              << std::hex << a.Pixel(x, y) << " vs " << b.Pixel(x, y);
    return count;
}

// States of P0 at these times, rising and falling by turns.
std::vector<std::pair<std::int32_t, double>> RisingAndFalling(const std::vector<double>& times) {
    std::vector<std::pair<std::int32_t, double>> states;
    for (const double t : times)
        states.push_back({states.size() % 2 == 0 ? TimelineFixture::Entry(0) : TimelineFixture::Exit(0), t});
    return states;
}

}  // namespace

// Random traces through the fast drawing and state by state: dense columns,
// hidden rows, times running backwards, markers in and out of view.
TEST(TimelineRenderer, FastDrawingEqualsStateByStateDrawing) {
    std::mt19937_64 random(20261217);
    for (int round = 0; round < 40; ++round) {
        const int width = 50 + static_cast<int>(random() % 400);
        TimelineFixture f(width, 16 * 24);
        TraceSpec spec;
        spec.States = 200 + static_cast<std::int32_t>(random() % 20000);
        spec.PerfIDs = 1 + static_cast<std::int32_t>(random() % 16);
        spec.Seed = random();
        spec.MaxDepth = 1 + static_cast<std::int32_t>(random() % 8);
        spec.FaultRate = (random() % 3) * 0.01;
        spec.BackwardsRate = (random() % 3 == 0) ? 0.02 * (random() % 4) : 0;
        TraceGenerator::FillTable(f.Table, spec.PerfIDs);
        f.Table.SetAutoHide(round % 2 == 0);
        std::vector<TraceState> states = TraceGenerator::Generate(spec);
        if (round % 7 == 3)  // times in no order at all
            for (TraceState& s : states) s.Time = static_cast<double>(random() % 100000) / 4;
        TraceGenerator::AddTo(f.Timing, states);
        for (std::int32_t p = 0; p < spec.PerfIDs; ++p)
            if (random() % 5 == 0) f.Table.Hide(p);
        f.Timing.Refresh();
        f.View.Reset();
        if (round % 3 == 1)  // hidden after validation: rows move, the thread keeps its states
            f.Table.Hide(static_cast<std::int32_t>(random() % spec.PerfIDs));
        f.View.EnableDrawExecThread(round % 4 != 0);

        const double total = f.Timing.TotalTime();
        for (int view = 0; view < 6; ++view) {
            const double a = std::uniform_real_distribution<double>(-0.1, 1.1)(random) * total;
            const double w = total * std::pow(10.0, -std::uniform_real_distribution<double>(0, 4)(random));
            if (view == 5 && f.Timing.NumberOfStates() > 0) {
                // A state in the view's last column.
                const double t = f.Timing.Time(static_cast<std::int32_t>(random() % f.Timing.NumberOfStates()));
                f.View.Move(t - w, t + 0.3 * w / width);
            } else {
                f.View.Move(a, a + w);
            }
            const double m1 = f.View.StartTime() + std::uniform_real_distribution<double>(-0.5, 1.5)(random) * f.View.Width();
            f.View.Marker1.SetTime(view == 0 ? f.View.StartTime() : m1);
            f.View.Marker2.SetTime(view == 0 ? f.View.EndTime() : m1 + (random() % 3) * f.View.Width() / 3);
            f.View.Draw();
            const RasterSurface expected = Reference(f);
            ASSERT_EQ(Differences(f.Surface, expected,
                                  "round " + std::to_string(round) + " view " + std::to_string(view)),
                      0);
        }
    }
}

// Random traces of dense bursts, some of them just after a time that ran
// back by up to a few pixel columns, drawn both ways in views whose columns
// hold a burst or a few states.
TEST(TimelineRenderer, FastDrawingEqualsStateByStateDrawingWhenTimesRunBackBeforeBursts) {
    std::mt19937_64 random(17);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int round = 0; round < 40; ++round) {
        const int width = 50 + static_cast<int>(random() % 250);
        TimelineFixture f(width, 16 * 24);
        const std::int32_t perfIDs = 1 + static_cast<std::int32_t>(random() % 4);
        f.MakeTable(perfIDs);
        const double column = 1;  // time per pixel column of the whole-width views below
        std::vector<std::pair<std::int32_t, double>> states;
        std::vector<bool> rising(static_cast<std::size_t>(perfIDs), true);
        const auto add = [&](std::int32_t p, double t) {
            states.push_back({rising[static_cast<std::size_t>(p)] ? f.Entry(p) : f.Exit(p), t});
            rising[static_cast<std::size_t>(p)] = !rising[static_cast<std::size_t>(p)];
        };
        double t = 0;
        while (t < width * column) {
            const auto p = static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(perfIDs));
            t += uniform(0, 3 * column);
            if (random() % 3 == 0) {
                if (random() % 2 == 0) add(p, t - uniform(0, 3 * column));  // runs back
                const int burst = 8 + static_cast<int>(random() % 40);
                const double span = uniform(0, 1.5 * column);
                for (int k = 0; k < burst; ++k) add(p, t + span * k / burst);
                t += span;
            } else {
                add(p, t);
            }
        }
        f.Load(states);
        f.View.EnableDrawExecThread(round % 2 == 0);
        for (int view = 0; view < 4; ++view) {
            const double start = view == 0 ? 0 : uniform(-5, width * column);
            f.View.Move(start, start + width * column * (view < 2 ? 1 : uniform(0.3, 3)));
            f.View.Draw();
            ASSERT_EQ(Differences(f.Surface, Reference(f),
                                  "round " + std::to_string(round) + " view " + std::to_string(view)),
                      0);
        }
    }
}

// Rows far apart are drawn at once, rows that share pixel rows (a surface
// of very few pixels per row) one after the other: both as state by state,
// the thread line over them.
TEST(TimelineRenderer, FastDrawingEqualsStateByStateDrawingAtEveryRowHeight) {
    std::mt19937_64 random(4);
    for (const double twipsPerPixel : {7.5, 15.0, 26.0, 90.0, 100.0, 400.0}) {
        TimelineFixture f(300, 64 * 48);
        f.Surface.SetTwipsPerPixelY(twipsPerPixel);
        TraceSpec spec;
        spec.States = 30000;
        spec.PerfIDs = 40;
        spec.Seed = random();
        TraceGenerator::FillTable(f.Table, spec.PerfIDs);
        TraceGenerator::AddTo(f.Timing, TraceGenerator::Generate(spec));
        f.Timing.Refresh();
        f.View.Reset();
        f.View.EnableDrawExecThread(true);
        const double total = f.Timing.TotalTime();
        for (const double zoom : {1.0, 0.1, 0.003}) {
            f.View.Move(total * 0.3, total * (0.3 + zoom));
            f.View.Draw();
            ASSERT_EQ(Differences(f.Surface, Reference(f),
                                  std::to_string(twipsPerPixel) + " twips per pixel, zoom " + std::to_string(zoom)),
                      0);
        }
    }
}

// The thread's line is found in stretches of its states side by side: dense
// columns of hundreds of states each, where a stretch may start inside a
// column, views that end inside the trace (the later stretches lie past the
// end, or a state before the end already lies past it), times that run back
// across a stretch's start or are in no order at all, rows apart and rows
// that share pixel rows; drawn both ways.
TEST(TimelineRenderer, FastDrawingEqualsStateByStateDrawingOfTheThreadFoundInStretches) {
    std::mt19937_64 random(31);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int round = 0; round < 12; ++round) {
        const int width = 40 + static_cast<int>(random() % 160);
        TimelineFixture f(width, 16 * 24);
        if (round % 3 == 2) f.Surface.SetTwipsPerPixelY(200);  // rows share pixel rows
        TraceSpec spec;
        spec.States = 20000 + static_cast<std::int32_t>(random() % 40000);
        spec.PerfIDs = 2 + static_cast<std::int32_t>(random() % 14);
        spec.Seed = random();
        spec.BackwardsRate = round % 2 == 0 ? 0.03 : 0;
        TraceGenerator::FillTable(f.Table, spec.PerfIDs);
        std::vector<TraceState> states = TraceGenerator::Generate(spec);
        if (round % 4 == 3)
            for (TraceState& state : states) state.Time = static_cast<double>(random() % 400000) / 4;
        TraceGenerator::AddTo(f.Timing, states);
        f.Timing.Refresh();
        f.View.Reset();
        f.View.EnableDrawExecThread(true);
        const double total = f.Timing.TotalTime();
        for (int view = 0; view < 5; ++view) {
            const double start = view == 0 ? 0 : uniform(-0.05, 0.9) * total;
            const double end = view == 0 ? total : start + uniform(0.001, 0.5) * total;
            f.View.Move(start, end);
            f.View.Draw();
            ASSERT_EQ(Differences(f.Surface, Reference(f),
                                  "round " + std::to_string(round) + " view " + std::to_string(view)),
                      0);
        }
    }
}

TEST(TimelineRenderer, TraceLevelsAndSegments) {
    TimelineFixture f;  // 1000 pixels for 0 .. 1000 us; row 0 high 2, low 20; row 1 high 26, low 44
    f.MakeTable(3);
    f.Load({{f.Exit(0), 0},     // P0 falls before the view
            {f.Entry(1), 100},  // P1 rises twice: a slanted segment
            {f.Entry(1), 300},
            {f.Entry(0), 500},  // P0 rises in the view
            {f.Exit(1), 1000}});
    f.View.Move(400, 800);  // 400 us on 1000 pixels: x = (t - 400) * 2.5
    f.View.Draw();
    const std::uint32_t p0 = 0x000140, p1 = 0x000240;
    // P0: low from x 0 to the edge at 250, up, then high to the right end.
    EXPECT_EQ(f.Surface.Pixel(0, 20), p0);
    EXPECT_EQ(f.Surface.Pixel(249, 20), p0);
    EXPECT_EQ(f.Surface.Pixel(250, 10), p0);
    EXPECT_EQ(f.Surface.Pixel(600, 2), p0);
    EXPECT_EQ(f.Surface.Pixel(999, 2), p0);
    EXPECT_EQ(f.Surface.Pixel(600, 20), Black);
    // P1: its state in view is none; the next one (falling, after the view)
    // sets the level before it: high.
    EXPECT_EQ(f.Surface.Pixel(0, 26), p1);
    EXPECT_EQ(f.Surface.Pixel(999, 26), p1);
    EXPECT_EQ(f.Surface.Pixel(500, 44), Black);

    f.View.Move(0, 1000);
    f.View.Marker2.SetTime(-1);  // out of view: x 999 is the traces' own
    f.View.Draw();
    // Two rising edges: from high at x 100 down to low at x 300, then up.
    EXPECT_EQ(f.Surface.Pixel(100, 26), p1);
    EXPECT_EQ(f.Surface.Pixel(200, 35), p1);
    EXPECT_EQ(f.Surface.Pixel(299, 44), p1);
    EXPECT_EQ(f.Surface.Pixel(300, 30), p1);
    // P2 has no state: a flat low line.
    EXPECT_EQ(f.Surface.Pixel(1, 68), 0x000340u);  // x 0 holds marker 1
    EXPECT_EQ(f.Surface.Pixel(999, 68), 0x000340u);
}

TEST(TimelineRenderer, StatesBeforeTheViewGiveAFlatLine) {
    TimelineFixture f;
    f.MakeTable(2);
    f.Load({{f.Entry(0), 0}, {f.Entry(1), 10}, {f.Exit(1), 20}, {0x7777, 1000}});
    f.View.Move(500, 1000);
    f.View.Marker2.SetTime(-1);  // out of view: x 999 is the traces' own
    f.View.Draw();
    for (int x : {0, 500, 999}) {
        EXPECT_EQ(f.Surface.Pixel(x, 2), 0x000140u) << x;   // P0 after its entry: high
        EXPECT_EQ(f.Surface.Pixel(x, 44), 0x000240u) << x;  // P1 after its exit: low
    }
}

TEST(TimelineRenderer, HiddenPerfIDsLoseTheirRowAndName) {
    TimelineFixture f;
    f.MakeTable(3);
    f.Load({{f.Entry(0), 0}, {f.Entry(2), 10}, {f.Exit(2), 20}, {f.Exit(0), 100}});
    f.Table.Hide(1);
    f.View.Draw();
    EXPECT_EQ(f.Labels.Captions[0], "P0");
    EXPECT_EQ(f.Labels.Captions[1], "P2");
    EXPECT_EQ(f.Labels.Captions[2], "");
    EXPECT_EQ(f.Labels.Captions[63], "");
    EXPECT_EQ(f.Surface.Pixel(500, 44), 0x000340u);  // P2 in row 1, low after its exit
    for (int x = 1; x < 999; ++x) EXPECT_EQ(f.Surface.Pixel(x, 68), Black);  // x 0 and 999: markers
}

TEST(TimelineRenderer, ExecutionThreadColours) {
    TimelineFixture f;  // thread rows at y 12, 36, 60
    f.MakeTable(3);
    f.Load({{f.Entry(0), 0}, {f.Entry(1), 200}, {f.Exit(1), 400}, {f.Exit(0), 500}, {f.Entry(2), 700},
            {f.Exit(2), 800}, {0x7777, 1000}});
    f.View.EnableDrawExecThread(true);
    const std::uint32_t white = 0xFFFFFF, grey = 0x808080;
    EXPECT_EQ(f.Surface.Pixel(1, 12), white);     // P0 runs
    EXPECT_EQ(f.Surface.Pixel(100, 12), white);
    EXPECT_EQ(f.Surface.Pixel(200, 24), white);   // step down to P1
    EXPECT_EQ(f.Surface.Pixel(300, 36), white);
    EXPECT_EQ(f.Surface.Pixel(400, 24), white);   // back up to P0 at P1's exit
    EXPECT_EQ(f.Surface.Pixel(600, 12), grey);    // then idle, still on P0's row
    EXPECT_EQ(f.Surface.Pixel(699, 12), grey);
    EXPECT_EQ(f.Surface.Pixel(700, 40), grey);    // the step into P2 closes an idle stretch
    EXPECT_EQ(f.Surface.Pixel(900, 60), white);   // after the last state: white

    f.View.Move(900, 1000);  // every thread state before the view: one yellow line
    f.View.Marker2.SetTime(-1);
    f.View.Draw();
    for (int x : {0, 500, 999}) EXPECT_EQ(f.Surface.Pixel(x, 60), 0x00FFFFu) << x;

    TimelineFixture none;
    none.MakeTable(1, false);
    none.Load({{none.Entry(0), 0}, {none.Exit(0), 100}});
    none.View.EnableDrawExecThread(true);
    for (int x = 1; x < 999; ++x) ASSERT_EQ(none.Surface.Pixel(x, 12), Black);
}

TEST(TimelineRenderer, MarkersAtTheViewEdgesAreDrawn) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load({{f.Entry(0), 0}, {f.Exit(0), 1000}});
    f.View.Move(100, 900);
    struct Case {
        double time;
        int x;
        bool drawn;
    };
    // The view's end maps to x = 1000, just right of the surface: drawn in
    // the last column.
    const Case cases[] = {{100, 0, true},     {900, 999, true},  {899.9995, 999, true},
                          {99.9, 0, false},   {900.1, 999, false}, {500, 500, true}};
    for (const Case& c : cases) {
        f.View.Marker1.SetTime(c.time);
        f.View.Draw();
        EXPECT_EQ(f.Surface.Pixel(c.x, 100) == 0x0000FF, c.drawn) << c.time;
    }
    // Drawn twice at the view's end, the marker erases itself.
    f.View.Marker1.SetTime(900);
    f.View.Draw();
    f.View.Marker1.Draw();
    EXPECT_EQ(f.Surface.Pixel(999, 100), Black);
    // A marker moved in from outside the view is drawn once.
    f.View.Marker1.SetTime(50);
    f.View.Draw();
    f.View.Marker1.Move(500);
    EXPECT_EQ(f.Surface.Pixel(500, 100), 0x0000FFu);
    EXPECT_EQ(f.Surface.Pixel(500, 101), Black);  // dotted
}

TEST(TimelineRenderer, RulerTicksAndLabels) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load({{f.Entry(0), 0}, {f.Exit(0), 5000}});
    f.View.Move(2000, 3000);  // 1 ms wide
    f.View.Draw();
    ASSERT_EQ(f.Ruler.Texts.size(), 10u);
    EXPECT_EQ(f.Ruler.Texts[0].Caption, " 0.000 ns");
    EXPECT_EQ(f.Ruler.Texts[1].Caption, " 100.000 us");
    EXPECT_EQ(f.Ruler.Texts[9].Caption, " 900.000 us");
    EXPECT_DOUBLE_EQ(f.Ruler.Texts[9].X, 900);
    EXPECT_DOUBLE_EQ(f.Ruler.Texts[9].Y, 0);
    ASSERT_EQ(f.Ruler.Lines.size(), 99u);  // 90 short ticks, 9 long ones, none at 0
    int longTicks = 0;
    for (const auto& line : f.Ruler.Lines) {
        EXPECT_DOUBLE_EQ(line.X1, line.X2);
        EXPECT_DOUBLE_EQ(line.Y2, 20);
        if (line.Y1 == 0)
            ++longTicks;
        else
            EXPECT_DOUBLE_EQ(line.Y1, 20 - 20 * 0.175);
    }
    EXPECT_EQ(longTicks, 9);

    TimelineFixture empty;
    empty.Ruler.Width = 1234;  // tick 12 units
    empty.View.Reset();
    ASSERT_EQ(empty.Ruler.Texts.size(), 10u);
    for (const auto& t : empty.Ruler.Texts) EXPECT_EQ(t.Caption, " 0.000 ns");
    EXPECT_DOUBLE_EQ(empty.Ruler.Texts[5].X, 600);
    for (int x = 1; x < 1000; ++x) ASSERT_EQ(empty.Surface.Pixel(x, 20), Black);
    EXPECT_EQ(empty.Surface.Pixel(0, 20), 0x0000FFu ^ 0xFF0000u);  // both markers at 0
}

TEST(TimelineRenderer, DrawShowsTheBusyPointer) {
    TimelineFixture f;
    f.MakeTable(1);
    f.Load({{f.Entry(0), 0}, {f.Exit(0), 10}});
    f.Desktop.MaxBusyDepth = 0;
    f.View.Draw();
    EXPECT_EQ(f.Desktop.MaxBusyDepth, 1);
    EXPECT_EQ(f.Desktop.BusyDepth, 0);
}

// The drawing's copy of the chains follows a new validation without Reset
// (an accepted Properties dialog revalidates and redraws).
TEST(TimelineRenderer, FollowsARevalidatedTrace) {
    TimelineFixture f(300, 16 * 24);
    TraceSpec spec;
    spec.States = 5000;
    spec.PerfIDs = 6;
    TraceGenerator::FillTable(f.Table, spec.PerfIDs);
    f.Table.SetAutoHide(false);
    TraceGenerator::AddTo(f.Timing, TraceGenerator::Generate(spec));
    f.Timing.Refresh();
    f.View.Reset();
    f.View.EnableDrawExecThread(true);
    // Swap the IDs of PerfIDs 0 and 1 and change who is on the thread: the
    // same states fall into other chains.
    const std::int32_t entry0 = f.Table.EntryID(0), exit0 = f.Table.ExitID(0);
    f.Table.SetEntryID(0, f.Table.EntryID(1));
    f.Table.SetExitID(0, f.Table.ExitID(1));
    f.Table.SetEntryID(1, entry0);
    f.Table.SetExitID(1, exit0);
    f.Table.SetCalcCpu(2, !f.Table.CalcCpu(2));
    f.Timing.Refresh();
    f.View.Draw();
    EXPECT_EQ(Differences(f.Surface, Reference(f), "after revalidation"), 0);
}

// A time that runs back out of a dense stretch into a sparse one draws its
// lines there: the dense columns around it must not be taken as one block.
TEST(TimelineRenderer, TimeRunningBackOutOfADenseStretch) {
    TimelineFixture f(100, 16 * 24);
    f.MakeTable(1);
    std::vector<double> times;
    for (double t = 0; t < 5000; t += 300) times.push_back(t);
    for (double t = 5000; t < 10000; t += 1) times.push_back(t == 7500 ? 1000 : t);
    f.Load(RisingAndFalling(times));
    f.View.Move(0, 10000);
    f.View.Draw();
    EXPECT_EQ(Differences(f.Surface, Reference(f), "backwards in a dense stretch"), 0);
}

// A state whose time runs back into an earlier column just before a dense
// stretch keeps its vertical line there.
TEST(TimelineRenderer, TimeRunningBackIntoAnEarlierColumnBeforeADenseStretch) {
    TimelineFixture f(100, 16 * 24);  // 10 us per pixel
    f.MakeTable(1);
    std::vector<double> times{0, 500, 500.2, 492};
    for (int k = 0; k < 16; ++k) times.push_back(505 + 0.1 * k);
    times.push_back(1000);
    f.Load(RisingAndFalling(times));
    f.View.Move(0, 1000);
    f.View.Draw();
    EXPECT_EQ(Differences(f.Surface, Reference(f), "back into column 49"), 0);
}

// A trace replaced by another of the same shape (count, ends, middle time and
// chain ends alike, one inner time different) is drawn as it is now, also
// when no Reset came between.
TEST(TimelineRenderer, FollowsAReplacedTraceOfTheSameShape) {
    TimelineFixture f;
    f.MakeTable(1);
    const auto trace = [&](double innerTime) {
        return std::vector<std::pair<std::int32_t, double>>{
            {TimelineFixture::Entry(0), 0},   {TimelineFixture::Exit(0), innerTime},
            {TimelineFixture::Entry(0), 200}, {TimelineFixture::Exit(0), 300},
            {TimelineFixture::Entry(0), 400}, {TimelineFixture::Exit(0), 1000}};
    };
    f.Load(trace(100));
    f.Timing.Clear();
    for (const auto& [value, time] : trace(150)) f.Timing.Add(value, time, 0);
    f.Timing.Refresh();
    f.View.Draw();
    EXPECT_EQ(Differences(f.Surface, Reference(f), "after replacing the trace"), 0);
}
