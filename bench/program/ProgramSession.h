#pragma once

#include <map>
#include <string>
#include <vector>

// A session of the whole program in a process of its own, as the user runs
// it: the program's main window over its process-wide objects, driven
// through its menus, with file dialogs answered by a script and message
// boxes answered with OK. The parent times the child's end after Exit.
namespace ProgramSession {

// The first argument that makes this program a child session.
constexpr const char* ChildFlag = "--program-session";

// Steps of a session, run in this order after the import of the busy
// benchmark trace's binary log (BenchTrace::BusyBinaryLog), before Exit.
struct Steps {
    bool Statistics = false;  // Statistics..., then Plot of the first PerfID's intervals (about 555,000 points)
    bool Files = false;       // export, save and open of a data file
    // Statistics... this many times, each closed once its list is painted,
    // over the 64-PerfID trace (BenchTrace::BinaryLog) imported instead of
    // the busy one; the first a few seconds after the import, the events run
    // meanwhile.
    int StatisticsPaints = 0;
    // Message boxes are answered OK this long after they show, as a user
    // reads them (else at once); with more than 0 the 64-PerfID trace is
    // imported, whose validation ends in the "Timing Data Error" box.
    int BoxAnswerMs = 0;
    // File > Open of the data file of that import (BenchTrace::DataFile) in
    // place of the import.
    bool Open = false;
};

struct Result {
    bool Ok = false;
    std::string Error;
    // Resident bytes after the start and after each command ("start",
    // "import", "statistics", "plot", "export", "save", "open").
    std::map<std::string, double> Resident;
    // Of each of those commands but the start, from the menu item to its
    // redraw done.
    std::map<std::string, double> Seconds;
    // From the command to the window shown with its events run: Statistics...
    // and its Plot.
    // From the answer to the last box of the import (or the open) to the
    // timeline redrawn.
    double AnsweredToRedrawSeconds = 0;
    double StatisticsSeconds = 0;
    double PlotSeconds = 0;
    // Of each Statistics... of StatisticsPaints, from the menu item to the
    // end of the list's first paint.
    std::vector<double> StatisticsPaintSeconds;
    // From File > Exit to the window closed (the settings file written), and
    // from then to the end of the process.
    double CloseSeconds = 0;
    double EndSeconds = 0;
};

// In the parent: runs a session and waits for its end.
Result Run(const Steps& Steps);

// In the child: runs the session that argv names.
int RunChild(int argc, char* argv[]);

}  // namespace ProgramSession
