// Imports a ZUL 4.2.1 log and draws its whole trace once, as the program does
// after an import, in a process of its own (so on memory it never had):
//   zvr_first_draw LOG [PAUSE_MS [WIDTH HEIGHT TWIPS_PER_PIXEL]]
// prints the milliseconds of the import and of the first Draw. PAUSE_MS
// passes between them, as while the user answers the box of a trace with
// faults: the memory the import gave back may be the system's again by then.
#include "SilentTimeline.h"

#include "acquisition/cTextIF.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/ProgramFolder.h"
#include "platform/RasterSurface.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: %s LOG [PAUSE_MS [WIDTH HEIGHT TWIPS_PER_PIXEL]]\n", argv[0]);
        return 2;
    }
    const int pauseMs = argc >= 3 ? std::atoi(argv[2]) : 0;
    const int width = argc == 6 ? std::atoi(argv[3]) : 1600;
    const int height = argc == 6 ? std::atoi(argv[4]) : 64 * 24;
    const double twips = argc == 6 ? std::atof(argv[5]) : 15.0;
    const std::filesystem::path log = argv[1];
    ProgramFolder::SetPath(log.parent_path());

    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    TraceGenerator::FillTable(table, 64);
    cNotes notes(desktop);
    cTimingData trace(table, desktop);
    RasterSurface surface(width, height, twips);
    SilentRuler ruler;
    SilentLabels labels;
    cViewPort view(trace, table, desktop);
    view.Initialize(surface, labels, ruler);
    view.EnableDrawExecThread(true);  // of the empty trace

    const auto importStart = std::chrono::steady_clock::now();
    cTextIF(trace, notes, desktop).ImportZUL(log.string());
    const double importMs = MsSince(importStart);
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    const auto drawStart = std::chrono::steady_clock::now();
    view.Reset();
    const double drawMs = MsSince(drawStart);
    std::printf("%d %.3f %.3f\n", trace.NumberOfStates(), importMs, drawMs);
    return 0;
}
