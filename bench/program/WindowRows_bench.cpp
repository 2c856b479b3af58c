// The analysis windows as the user meets them, each figure with its ratio to
// the floor: from the command to the end of the window's first paint.
//   build/bench/zvr_program_bench --benchmark_filter=Window
#include "BenchTrace.h"
#include "PaintWait.h"

#include "acquisition/cTextIF.h"
#include "model/FlatChains.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cStatistics.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"
#include "ui/dialogs/PlotChart.h"
#include "ui/dialogs/frmPlot.h"
#include "ui/dialogs/frmStatistics.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <memory>

namespace {

using BenchTrace::FloorReport;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A validated trace with its table, and the flat copy of its chains that the
// timeline holds in the program.
struct Model {
    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cNotes Notes{Desktop};
    cTimingData Trace{Table, Desktop};
    std::shared_ptr<const FlatChains> Chains;
};

// The shared benchmark trace: 10,000,000 states over 64 PerfIDs.
Model& ListModel() {
    static const auto model = [] {
        auto m = std::make_unique<Model>();
        BenchTrace::FillTable(m->Table);
        cTextIF(m->Trace, m->Notes, m->Desktop).ImportZUL(BenchTrace::BinaryLog().string());
        m->Chains = FlatChains::Of(m->Trace);
        return m;
    }();
    return *model;
}

// The busy benchmark trace: the busiest kind of pair of a PerfID has about
// 555,000 pairs to plot.
struct PlotModel : Model {
    std::int32_t PerfID = 0;
    bool Interval = true;
    std::int32_t Points = 0;
};

PlotModel& BusyModel() {
    static const auto model = [] {
        auto m = std::make_unique<PlotModel>();
        constexpr std::int32_t PerfIDs = BenchTrace::BusyPerfIDCount;
        TraceGenerator::FillTable(m->Table, PerfIDs);
        TraceGenerator::AddTo(m->Trace, BenchTrace::BusyStates());
        m->Trace.Refresh();
        m->Chains = FlatChains::Of(m->Trace);
        cStatistics statistics(m->Trace);
        for (std::int32_t p = 0; p < PerfIDs; ++p)
            for (const bool interval : {true, false}) {
                statistics.CalculateStatistics(p, EdgeType::Rising, p, interval ? EdgeType::Rising : EdgeType::Falling);
                if (statistics.TotalCount() <= m->Points) continue;
                m->Points = statistics.TotalCount();
                m->PerfID = p;
                m->Interval = interval;
            }
        return m;
    }();
    return *model;
}

QWidget* ListOf(frmStatistics& window) { return window.findChild<QTreeWidget*>("ListView1")->viewport(); }

// Statistics... with 64 PerfIDs: the window made, its list filled and shown,
// as on its first use in the program.
void BM_WindowStatisticsList(benchmark::State& state) {
    Model& model = ListModel();
    FloorReport report(state);
    for (auto _ : state) {
        // As in the program, the plot window is made when Plot is clicked.
        std::unique_ptr<frmPlot> plot;
        const auto plotWindow = [&]() -> frmPlot& {
            if (!plot) plot = std::make_unique<frmPlot>(model.Desktop);
            return *plot;
        };
        const auto start = Clock::now();
        frmStatistics window(model.Desktop, model.Trace, plotWindow, nullptr);
        PaintWait painted(ListOf(window));
        QTimer::singleShot(0, &window, [&] {
            if (!painted.Wait()) state.SkipWithError("the list was not painted");
            report.Add(Since(start));
            window.reject();
        });
        window.ShowStatistics();
    }
}
BENCHMARK(BM_WindowStatisticsList)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opens the statistics window over the busy trace with the busiest PerfID
// and kind chosen, runs Act while it shows, and closes it.
template <class Act>
void WithStatistics(frmPlot& plot, Act act) {
    PlotModel& model = BusyModel();
    frmStatistics window(model.Desktop, model.Trace, [&plot]() -> frmPlot& { return plot; }, nullptr);
    QTimer::singleShot(0, &window, [&] {
        window.findChild<QComboBox*>("Combo1")->setCurrentIndex(model.PerfID);
        window.findChild<QComboBox*>("Combo2")->setCurrentIndex(model.Interval ? 0 : 1);
        act(window);
        window.reject();
    });
    window.ShowStatistics();
}

// Plot of the busiest pairs: from the click on Plot to the plot on screen.
void BM_WindowPlotOpen(benchmark::State& state) {
    FloorReport report(state);
    for (auto _ : state) {
        frmPlot plot(BusyModel().Desktop);
        WithStatistics(plot, [&](frmStatistics& window) {
            PaintWait painted(plot.Chart()->viewport());
            const auto start = Clock::now();
            QTimer::singleShot(0, &plot, [&] {
                if (!painted.Wait()) state.SkipWithError("the plot was not painted");
                report.Add(Since(start));
                plot.reject();
            });
            window.findChild<QPushButton*>("PlotButton")->click();
        });
    }
    state.counters["points"] = BusyModel().Points;
}
BENCHMARK(BM_WindowPlotOpen)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same plot resized, larger and smaller by turns: to the end of its paint.
void BM_WindowPlotRepaint(benchmark::State& state) {
    frmPlot plot(BusyModel().Desktop);
    FloorReport report(state);
    WithStatistics(plot, [&](frmStatistics& window) {
        QTimer::singleShot(0, &plot, [&] {
            PaintWait painted(plot.Chart()->viewport());
            painted.Wait();
            int step = 0;
            for (auto _ : state) {
                const int grow = ++step % 2 ? 40 : -40;
                const auto start = Clock::now();
                plot.resize(plot.width() + grow, plot.height() + grow / 2);
                if (!painted.Wait()) state.SkipWithError("the plot was not painted");
                report.Add(Since(start));
            }
            plot.reject();
        });
        window.findChild<QPushButton*>("PlotButton")->click();
    });
    state.counters["points"] = BusyModel().Points;
}
BENCHMARK(BM_WindowPlotRepaint)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
