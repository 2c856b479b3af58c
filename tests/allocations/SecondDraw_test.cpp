// A Draw of the timeline that follows one of the same view takes no memory.
// Counts every allocation of the process (ReplacedNew), so it is a program
// of its own.
#include "model/TimelineFixture.h"
#include "model/cStatistics.h"
#include "support/TraceGenerator.h"

#include "ReplacedNew.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* Name;
    int Height;          // of the surface: rows of 24 pixels, or of 4 that overlap
    bool ExecThread;
    double Zoom;         // percent of the trace in view
    bool HideSome;
};

}  // namespace

// Views drawn once are drawn again, in turn, as the arrow keys go back and
// forth: the second round allocates nothing.
TEST(SecondDraw, TakesNoMemory) {
    const Case cases[] = {
        {"whole trace, thread line", 16 * 24, true, 100, false},
        {"whole trace, no thread line", 16 * 24, false, 100, false},
        {"zoomed, thread line", 16 * 24, true, 0.5, false},
        {"hidden rows", 16 * 24, true, 20, true},
        {"rows that overlap", 16 * 4, true, 100, false},
    };
    for (const Case& c : cases) {
        TimelineFixture f(900, c.Height);
        TraceSpec spec;
        spec.States = 200000;
        spec.PerfIDs = 12;
        spec.FaultRate = 0.01;
        TraceGenerator::FillTable(f.Table, spec.PerfIDs);
        f.Table.SetAutoHide(false);
        if (c.HideSome) {
            f.Table.Hide(1);
            f.Table.Hide(5);
        }
        TraceGenerator::AddTo(f.Timing, TraceGenerator::Generate(spec));
        f.Timing.Refresh();
        f.View.SetEvents(nullptr);  // the recorder takes memory
        f.View.EnableDrawExecThread(c.ExecThread);
        f.View.Reset();
        f.View.SetZoomLevel(c.Zoom);
        const auto keys = [&] {
            for (int key = 0; key < 4; ++key) {
                f.View.ScrollRight(10);
                f.View.Draw();
            }
            for (int key = 0; key < 4; ++key) {
                f.View.ScrollLeft(10);
                f.View.Draw();
            }
        };
        keys();
        // The statistics wait for the copy of the times that the first Draw
        // started in the background.
        cStatistics(f.Timing).CalculateStatistics(0, 1, 0, 0);
        const long before = ReplacedNew::Count();
        keys();
        EXPECT_EQ(ReplacedNew::Count() - before, 0) << c.Name;
    }
}
