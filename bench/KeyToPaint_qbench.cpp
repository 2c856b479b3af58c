// The main window with the shared 10,000,000-state trace: the time from a
// key press to the end of the paint of the trace surface, the ruler and the
// labels that the key changes.
//   build/bench/zvr_qt_bench                      (offscreen)
//   QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1920x1200x24" build/bench/zvr_qt_bench
#include "BenchTrace.h"

#include "acquisition/cTextIF.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/ProgramFolder.h"
#include "platform/qt/QtDesktop.h"
#include "support/RecordingDesktop.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using BenchTrace::FloorReport;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "zvr_qt_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

// The program's objects with the trace imported, in a window of 1600 x 1000.
struct Program {
    Program() {
        Application();
        ProgramFolder::SetPath(BenchTrace::Folder());
        Window = std::make_unique<frmMain>(Desktop, Table, Trace, Notes);
        Window->Load();
        Window->resize(1600, 1000);
        BenchTrace::FillTable(Table);
        cTextIF(Trace, Notes, Answers).ImportZUL(BenchTrace::BinaryLog().string());
        Window->ViewPort().Reset();
        Window->ViewPort().EnableDrawExecThread(true);
        if (!QTest::qWaitForWindowExposed(Window.get())) throw std::runtime_error("the window was not shown");
        // Active, the window gives its first control the focus, as the
        // program's does; where the platform cannot, keys go to the window.
        Window->activateWindow();
        (void)QTest::qWaitForWindowActive(Window.get(), 1000);
        QApplication::processEvents();
    }
    ~Program() { Window->SetSetupSavers(nullptr, nullptr); }

    // The window's pointer and events are the program's; the import's
    // questions are answered without a box.
    QtDesktop Desktop;
    RecordingDesktop Answers;
    cPerfIDData Table{Answers};
    cTimingData Trace{Table, Answers};
    cNotes Notes{Answers};
    std::unique_ptr<frmMain> Window;
};

// A key sent as the window system sends it, then every paint it caused.
void PressAndPaint(QWidget& Window, int Key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Window;
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
    QGuiApplication::sync();  // the window system has the picture
}

struct Key {
    int Code;
    const char* Name;
};

// The 90th percentile of Milliseconds: the smallest value that at least 90 %
// of them do not exceed.
double Percentile90(std::vector<double> Milliseconds) {
    if (Milliseconds.empty()) return 0;
    const std::size_t rank = (Milliseconds.size() * 9 + 9) / 10 - 1;
    std::nth_element(Milliseconds.begin(), Milliseconds.begin() + static_cast<std::ptrdiff_t>(rank), Milliseconds.end());
    return Milliseconds[rank];
}

// Zooms in twice, scrolls right and back, zooms out again, pages down and up:
// the view keeps coming back, so every round costs the same. Besides the
// mean, each key's mean and 90th percentile (what nine presses in ten stay
// within), and the redraws of the surface per arrow key.
void BM_KeyToPaint(benchmark::State& state) {
    Program program;
    const Key keys[] = {{Qt::Key_Down, "down"},    {Qt::Key_Down, "down"},  {Qt::Key_Right, "right"},
                        {Qt::Key_Left, "left"},    {Qt::Key_Up, "up"},      {Qt::Key_Up, "up"},
                        {Qt::Key_PageDown, "page_down"}, {Qt::Key_PageUp, "page_up"}};
    std::map<std::string, std::vector<double>> perKey;  // milliseconds of each press
    const int refreshes = program.Window->Surface().RefreshCount();
    std::size_t next = 0;
    FloorReport report(state);
    for (auto _ : state) {
        const Key& key = keys[next++ % std::size(keys)];
        const auto start = std::chrono::steady_clock::now();
        report.Time([&] { PressAndPaint(*program.Window, key.Code); });
        perKey[key.Name].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    for (const auto& [name, milliseconds] : perKey) {
        state.counters[std::string(name) + "_ms"] =
            std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0) / static_cast<double>(milliseconds.size());
        state.counters[std::string(name) + "_p90_ms"] = Percentile90(milliseconds);
    }
    state.counters["surface_paints_per_arrow_key"] =
        static_cast<double>(program.Window->Surface().RefreshCount() - refreshes) /
        static_cast<double>(state.iterations() * 6 / 8);
}
BENCHMARK(BM_KeyToPaint)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
