/*
 * Times Draw of a cViewPort over a generated trace drawn off screen, zoomed out to the whole
 * trace, zoomed in, and with the execution-thread line off. One Timeline, built on first use,
 * holds the table, the trace, the raster surface, the silent ruler and labels, and the view. Each
 * benchmark sets its own zoom level before its loop, so none depends on the order in which they
 * run.
 */
#include "SilentTimeline.h"

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/RasterSurface.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The generator's 10,000,000-state trace with 64 PerfIDs on a 1600 x 1536
// surface (64 rows), execution-thread line on.
struct Timeline {
    Timeline() : Table(Desktop), Timing(Table, Desktop), Surface(1600, 1536), View(Timing, Table, Desktop) {
        TraceSpec spec;
        spec.States = 10000000;
        spec.PerfIDs = 64;
        TraceGenerator::FillTable(Table, spec.PerfIDs);
        TraceGenerator::AddTo(Timing, TraceGenerator::Generate(spec));
        Timing.Refresh();
        View.Initialize(Surface, Labels, Ruler);
        View.Reset();
        View.EnableDrawExecThread(true);
    }

    // The constructor's initializers run in this declaration order, so Table exists before Timing
    // uses it, and Timing, Table and Surface exist before View.
    RecordingDesktop Desktop;
    cPerfIDData Table;
    cTimingData Timing;
    RasterSurface Surface;
    SilentRuler Ruler;
    SilentLabels Labels;
    cViewPort View;
};

Timeline& Shared() {
    static auto timeline = std::make_unique<Timeline>();
    return *timeline;
}

void BM_TimelineDrawWholeTrace(benchmark::State& state) {
    Timeline& t = Shared();
    t.View.SetZoomLevel(100);
    for (auto _ : state) {
        t.View.Draw();
        benchmark::DoNotOptimize(t.Surface.Pixels().data());
    }
}
BENCHMARK(BM_TimelineDrawWholeTrace)->Unit(benchmark::kMillisecond);

void BM_TimelineDrawZoomed(benchmark::State& state) {
    Timeline& t = Shared();
    t.View.SetZoomLevel(0.1);
    for (auto _ : state) {
        t.View.Draw();
        benchmark::DoNotOptimize(t.Surface.Pixels().data());
    }
}
BENCHMARK(BM_TimelineDrawZoomed)->Unit(benchmark::kMillisecond);

void BM_TimelineDrawWholeTraceWithoutThread(benchmark::State& state) {
    Timeline& t = Shared();
    t.View.SetZoomLevel(100);
    // The Timeline is shared, so the line is switched back on after the loop for the benchmarks
    // that expect it.
    t.View.EnableDrawExecThread(false);
    for (auto _ : state) {
        t.View.Draw();
        benchmark::DoNotOptimize(t.Surface.Pixels().data());
    }
    t.View.EnableDrawExecThread(true);
}
BENCHMARK(BM_TimelineDrawWholeTraceWithoutThread)->Unit(benchmark::kMillisecond);

}  // namespace
