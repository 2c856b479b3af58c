/*
 * Runs the whole program in a child process and reads its measurements back. Run prepares the
 * program folder, spawns this same executable with ChildFlag and the steps as arguments, and reads
 * the child's standard output through a pipe until it closes. In the child, RunChild decodes those
 * arguments and starts the program through ProgramMain; once the main window exists, it queues
 * Script::Run and a timer that answers message boxes. The child reports only through Say lines of
 * a key and a number, which Run parses into a Result after the child has ended.
 */
#include "ProgramSession.h"

#include "BenchTrace.h"

#include "model/cPerfIDData.h"
#include "platform/ProgramFolder.h"
#include "services/ScriptedDialogHost.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"
#include "ui/main/ProgramMain.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ProgramSession {

namespace {

namespace fs = std::filesystem;

// Seconds on the steady clock, which on Linux counts alike in the parent and the child, so times
// from both processes can be subtracted, as EndSeconds does.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The program folder of the sessions: a PerfID setup of the trace's PerfIDs
// that "ZVR.ini" names as the default setup.
fs::path ProgramFolderPath() { return BenchTrace::Folder() / "program"; }

// Saves a table of PerfIDs entries as setup.pid and writes ZVR.ini naming it as the PerfID setup,
// with CR LF line ends; RunChild points ProgramFolder at this folder.
void PrepareProgramFolder(std::int32_t PerfIDs) {
    const fs::path folder = ProgramFolderPath();
    fs::create_directories(folder / "data");
    const fs::path setup = folder / "setup.pid";
    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    TraceGenerator::FillTable(table, PerfIDs);
    table.SaveSetup(setup.string(), true);
    std::ofstream(folder / "ZVR.ini", std::ios::binary)
        << "[Quevra]\r\nPerfID Setup=" << setup.string() << "\r\nAgt16700 Setup=\r\n";
}

// Each figure goes out as one line of a key and a value; the flush sends it at once, since stdout
// into a pipe is fully buffered and a child ended by its alarm would lose what was held.
void Say(const char* key, double value) {
    std::printf("%s %.9f\n", key, value);
    std::fflush(stdout);
}

// Runs Act once the list of the statistics window has been painted and the
// rest of that round of events is done (the flush to the screen); the
// window may not exist yet when this is made.
class StatisticsListPainted : public QObject {
public:
    explicit StatisticsListPainted(std::function<void()> Act) : m_Act(std::move(Act)) {
        qApp->installEventFilter(this);
    }
    ~StatisticsListPainted() override { qApp->removeEventFilter(this); }

protected:
    // Filters every object of the application, since the statistics window may not exist yet. Only
    // the first paint of a QTreeWidget's viewport in a window named frmStatistics counts, and Act
    // is queued with a zero timer so it runs after the rest of that round of events.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint || m_Painted) return false;
        auto* list = qobject_cast<QTreeWidget*>(Watched->parent());
        if (!list || list->viewport() != Watched || list->window()->objectName() != "frmStatistics") return false;
        m_Painted = true;
        QTimer::singleShot(0, this, m_Act);
        return false;
    }

private:
    std::function<void()> m_Act;
    bool m_Painted = false;
};

// What the child does once the main window is up.
class Script {
public:
    Script(frmMain& window, const Steps& steps, std::string log)
        : m_Window(window), m_Steps(steps), m_Log(std::move(log)) {}

    void Run() {
        const fs::path data = ProgramFolderPath() / "data";
        Resident("start");
        // The path goes to m_Dialogs before the command that asks for a file.
        m_Dialogs.ChooseFile(m_Log);
        if (m_Steps.Open)
            Command("mnuFileOpen", "open");
        else
            Command("mnuFileImportZUL", "import");
        // A user takes a while to reach the menu: the memory the import gave
        // back may be the system's again by then.
        if (m_Steps.StatisticsPaints > 0) Idle(3000);
        // Each round makes its own watcher before the trigger and restarts the clock just before
        // it; the watcher's callback reports the time and rejects the active dialog, and the
        // watcher ends with the round, so the next round waits for a fresh paint.
        for (int round = 0; round < m_Steps.StatisticsPaints; ++round) {
            StatisticsListPainted painted([this] {
                Say("statistics_paint_seconds", Now() - m_Started);
                if (QDialog* dialog = ActiveDialog()) dialog->reject();
            });
            m_Started = Now();
            m_Window.MenuItem("mnuToolsStatistics")->trigger();
        }
        if (m_Steps.Statistics) {
            // The list shows; Plot plots the first PerfID's intervals.
            OnModal([this] {
                Say("statistics_seconds", Now() - m_Started);
                Resident("statistics");
                OnModal([this] {
                    Say("plot_seconds", Now() - m_Started);
                    Resident("plot");
                });
                m_Started = Now();
                ActiveDialog()->findChild<QPushButton*>("PlotButton")->click();
            });
            m_Started = Now();
            Command("mnuToolsStatistics", nullptr);
        }
        if (m_Steps.Files) {
            m_Dialogs.ChooseFile((data / "export.txt").string());
            Command("mnuFileExportTextSpace", "export");
            fs::remove(data / "saved.zvr");
            m_Dialogs.ChooseFile((data / "saved.zvr").string());
            Command("mnuFileSave", "save");
            m_Dialogs.ChooseFile((data / "saved.zvr").string());
            Command("mnuFileOpen", "open");
        }
        // Run derives CloseSeconds as closed minus exit, the two taken around the Exit command.
        Say("exit", Now());
        m_Window.MenuItem("mnuFileExit")->trigger();
        Say("closed", Now());
    }

private:
    static void Idle(int Ms) {
        QEventLoop loop;
        QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static QDialog* ActiveDialog() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

    // Runs Act once the next modal window shows and its events ran, then closes it.
    static void OnModal(std::function<void()> Act) {
        // processEvents first lets the modal window show and run its pending events; the dialog is
        // looked up before Act, so an OnModal queued by Act does not change which dialog this one
        // rejects.
        QTimer::singleShot(0, [Act = std::move(Act)] {
            QApplication::processEvents();
            QDialog* dialog = ActiveDialog();
            Act();
            if (dialog) dialog->reject();
        });
    }

    void Command(const char* item, const char* step) {
        const double started = Now();
        m_Window.MenuItem(item)->trigger();
        QApplication::processEvents();  // the redraw that follows
        // With step null nothing is reported; otherwise redrawn is the time that Run pairs with an
        // earlier answered.
        if (!step) return;
        Say("redrawn", Now());
        Say((std::string("seconds_") + step).c_str(), Now() - started);
        Resident(step);
    }

    static void Resident(const char* step) {
        Say((std::string("resident_") + step).c_str(), static_cast<double>(BenchTrace::ResidentBytes()));
    }

    frmMain& m_Window;
    Steps m_Steps;
    std::string m_Log;
    ScriptedDialogHost m_Dialogs;
    double m_Started = 0;
};

// Answers each message box as a user reading it would: OK, once it has
// shown for PauseMs; says when.
void AnswerMessageBoxes(QObject* parent, int PauseMs) {
    auto* timer = new QTimer(parent);
    // Polls every 20 ms; shown holds the box last seen, and since restarts whenever a different
    // box is active. With PauseMs 3000, a box is accepted on the first tick at least 3 s after it
    // was first seen, up to about 20 ms later.
    QObject::connect(timer, &QTimer::timeout, [PauseMs, shown = QPointer<QMessageBox>(), since = 0.0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box != shown) {
            shown = box;
            since = Now();
        }
        if (Now() - since < PauseMs / 1e3) return;
        Say("answered", Now());
        box->accept();
    });
    timer->start(20);
}

}  // namespace

Result Run(const Steps& steps) {
    Result result;
    // The statistics and box sessions use the 64-PerfID log, the others the busy one; Open reads
    // the data file, while the setup's PerfID count still follows wide.
    const bool wide = steps.StatisticsPaints > 0 || steps.BoxAnswerMs > 0;
    const std::string log = (steps.Open ? BenchTrace::DataFile()
                             : wide     ? BenchTrace::BinaryLog()
                                        : BenchTrace::BusyBinaryLog())
                                .string();
    PrepareProgramFolder(wide ? BenchTrace::PerfIDCount : BenchTrace::BusyPerfIDCount);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The child reads these by position: 2 Statistics, 3 Files, 4 the log, 5 StatisticsPaints, 6
    // BoxAnswerMs, 7 Open.
    std::vector<std::string> args{self, ChildFlag, steps.Statistics ? "1" : "0", steps.Files ? "1" : "0", log,
                                  std::to_string(steps.StatisticsPaints), std::to_string(steps.BoxAnswerMs),
                                  steps.Open ? "1" : "0"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    // The comma operator sets Error and returns result.
    if (::pipe(out) != 0) return result.Error = "no pipe", result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return result.Error = "the session could not be started", result;
    }
    // The parent's write end is closed above, so the read sees end of file when the child exits;
    // reading everything before waitpid keeps a child that fills the pipe from blocking for good.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const double ended = Now();

    std::istringstream lines(text);
    std::string key;
    double value = 0;
    double closed = 0, exit = 0, answered = 0;
    // answered must come before redrawn, and only the first redrawn after an answer counts:
    // answered at 100.2 and redrawn at 103.5 give 3.3 s. The prefixes cut off are 9 and 8
    // characters long.
    while (lines >> key >> value) {
        if (key == "closed") closed = value;
        else if (key == "answered") answered = value;
        else if (key == "redrawn" && answered > 0 && result.AnsweredToRedrawSeconds == 0)
            result.AnsweredToRedrawSeconds = value - answered;
        else if (key == "exit") exit = value;
        else if (key == "statistics_seconds") result.StatisticsSeconds = value;
        else if (key == "plot_seconds") result.PlotSeconds = value;
        else if (key == "statistics_paint_seconds") result.StatisticsPaintSeconds.push_back(value);
        else if (key.rfind("resident_", 0) == 0) result.Resident[key.substr(9)] = value;
        else if (key.rfind("seconds_", 0) == 0) result.Seconds[key.substr(8)] = value;
    }
    // A child ended by a signal, or with no closed line, is an error whatever else it printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || closed == 0)
        return result.Error = "the session did not end normally", result;
    result.CloseSeconds = closed - exit;
    // From the child's closed line to the parent seeing it end, on the shared steady clock.
    result.EndSeconds = ended - closed;
    result.Ok = true;
    return result;
}

int RunChild(int argc, char* argv[]) {
    if (argc < 8) return 2;
    Steps steps;
    steps.Statistics = std::strcmp(argv[2], "1") == 0;
    steps.Files = std::strcmp(argv[3], "1") == 0;
    steps.StatisticsPaints = std::atoi(argv[5]);
    steps.BoxAnswerMs = std::atoi(argv[6]);
    steps.Open = std::strcmp(argv[7], "1") == 0;
    const std::string log = argv[4];
    ProgramFolder::SetPath(ProgramFolderPath());
    ::alarm(300);  // a session that hangs ends
    std::unique_ptr<Script> script;
    // ProgramMain sees only argv[0], not the session's arguments.
    int programArgc = 1;
    return ProgramMain(programArgc, argv, [&](frmMain& window) {
        AnswerMessageBoxes(&window, steps.BoxAnswerMs);
        script = std::make_unique<Script>(window, steps, log);
        // Queued so Script::Run starts inside the running event loop after this callback returns;
        // script lives in RunChild's frame for as long as ProgramMain runs.
        QTimer::singleShot(0, &window, [&] { script->Run(); });
    });
}

}  // namespace ProgramSession
