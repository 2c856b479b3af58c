/*
 * Qt tests of the analyzer windows: the status window that QtAnalyzerWindows shows over a main
 * window while a transfer runs, and the frmAgt16700List pick list for labels and modules.
 * ShowSelectLabel and ShowSelectModule block in a modal loop, so each list test first arms
 * WhenListShown, whose timer acts on the list from inside that loop. The collection test drives
 * cAgt16700IF against a SimulatedAnalyzer. Its OnCall hook counts status polls and queues a Stop
 * click, which EventLoopDesktop's DoEvents then delivers.
 */
#include "acquisition/cAgt16700IF.h"
#include "acquisition/qt/QtAnalyzerWindows.h"
#include "acquisition/qt/frmAgt16700List.h"
#include "acquisition/qt/frmAgt16700Progress.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"
#include "support/SimulatedAnalyzer.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// A recording desktop whose DoEvents runs the window events, as the program's does.
class EventLoopDesktop : public RecordingDesktop {
public:
    // The base call keeps the recording; processEvents then delivers queued events, such as the
    // Stop click posted during a poll. Without it, that click would not reach the button until
    // CollectData had returned.
    void DoEvents() override {
        RecordingDesktop::DoEvents();
        QApplication::processEvents();
    }
};

// Runs `act` on the pick list as soon as it is the active modal window; a
// list still open after a few seconds is rejected so that no test can hang.
void WhenListShown(std::function<void(frmAgt16700List*)> act) {
    // Unparented and on the heap, because the test's stack is blocked inside the modal show until
    // the list closes; deleteLater frees it once it stops.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Shared so that every copy of the lambda counts the same ticks: 500 ticks at 10 ms gives up
    // after about five seconds.
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        auto* list = qobject_cast<frmAgt16700List*>(QApplication::activeModalWidget());
        // The timer stops at the first sight of the list, so act runs once per WhenListShown, or
        // never if the list does not appear in time.
        if (list || ++*waited > 500) {
            timer->stop();
            timer->deleteLater();
        }
        if (!list) return;
        // The QPointer becomes null if act destroys the dialog. The reject ends the modal loop, so
        // the blocked Show call returns even when act left the list open.
        QPointer<QDialog> shown(list);
        act(list);
        if (shown && shown->isVisible()) shown->reject();
    });
    timer->start();
}

// The labels of a simulated acquisition with the given names; the instrument
// is connected so that they can be read.
std::shared_ptr<AgtAcquisitionLabels> LabelsNamed(SimulatedAnalyzer& server,
                                                  const std::vector<std::string>& names) {
    std::vector<SimulatedLabel> labels;
    // Each name becomes a label with the same fields {4, false}, in the order given, which is the
    // order the tests expect in the list.
    for (const std::string& name : names) labels.push_back({name, 4, false});
    SimulatedModule& module = server.AddModule("A");
    module.SetLabels(labels);
    server.Connect("lab");
    return module.AcquisitionData()->Labels();
}

}  // namespace

class AnalyzerWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void statusWindowDisablesTheMainWindowWhileItShows() {
        QMainWindow main;
        main.show();
        QtAnalyzerWindows windows(&main);
        cAgt16700IF analyzer(nullptr);
        frmAgt16700Progress& status = windows.ProgressWindow();
        QCOMPARE(status.windowTitle(), QString("Logic Analyzer Status"));
        QCOMPARE(status.CancelButton->text(), QString("Stop"));

        // The status window is shown without being modal, yet the main window is disabled. Its
        // transient parent is the main window's handle, which keeps it tied to that window.
        windows.ShowProgress(analyzer);
        QVERIFY(status.isVisible());
        QVERIFY(!status.isModal());
        QVERIFY(!main.isEnabled());
        QVERIFY(status.isEnabled());
        QVERIFY(status.CancelButton->isEnabled());
        QCOMPARE(status.windowHandle()->transientParent(), main.windowHandle());
        QCOMPARE(status.Label1->text(), QString());
        QCOMPARE(status.ProgressBar1->minimum(), 0);
        QCOMPARE(status.ProgressBar1->maximum(), 100);
        QCOMPARE(status.ProgressBar1->value(), 0);

        windows.UpdateProgress("Downloading Data...", 40);
        QCOMPARE(status.Label1->text(), QString("Downloading Data..."));
        QCOMPARE(status.ProgressBar1->value(), 40);

        // Neither the close request nor Escape ends it while a transfer runs.
        status.close();
        QTest::keyClick(&status, Qt::Key_Escape);
        QVERIFY(status.isVisible());
        // Without the close button hint, the title bar offers no way to end the window either.
        QVERIFY(!(status.windowFlags() & Qt::WindowCloseButtonHint));

        windows.HideProgress();
        QVERIFY(!status.isVisible());
        QVERIFY(main.isEnabled());

        // The next showing starts afresh.
        windows.ShowProgress(analyzer);
        QCOMPARE(status.Label1->text(), QString());
        QCOMPARE(status.ProgressBar1->value(), 0);
        windows.HideProgress();
        QVERIFY(main.isEnabled());
    }

    // "Stop" clicked while the collection polls reaches the module through
    // the window events that run after each poll.
    void stopClickedDuringACollectionStopsTheModule() {
        QMainWindow main;
        main.show();
        QtAnalyzerWindows windows(&main);
        EventLoopDesktop desktop;
        cPerfIDData table(desktop);
        cTimingData trace(table, desktop);
        cNotes notes(desktop);
        auto server = std::make_shared<SimulatedAnalyzer>();
        SimulatedModule& module = server->AddModule("A");
        module.SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"SYNC", 1, false}});
        module.AddRow({0.0, 42, 1});
        module.RunPolls = -1;  // runs until stopped
        cAgt16700IF analyzer(server);
        analyzer.Reset();
        analyzer.SetName("lab");
        analyzer.SetModule("A");
        analyzer.SetDataLabel("DATA");
        analyzer.SetSyncLabel("SYNC");

        bool disabledWhilePolling = false;
        int polls = 0;
        // The hook sees every call the analyzer makes on the server, and only status polls are
        // counted. The click queued at poll 3 is delivered by the DoEvents that follows that poll,
        // so the test expects exactly 3 polls and one A.Stop.
        server->OnCall = [&](const std::string& call) {
            if (call != "A.StatusMessages") return;
            disabledWhilePolling = !main.isEnabled() && windows.ProgressWindow().isVisible();
            if (++polls == 3)
                QMetaObject::invokeMethod(windows.ProgressWindow().CancelButton, "click",
                                          Qt::QueuedConnection);
            if (polls > 1000) module.CurrentStatus = "stopped";  // the test fails rather than hangs
        };
        // Returns only once the module no longer runs. Here that happens through the Stop click,
        // or through the status forced at poll 1000.
        analyzer.CollectData(trace, notes, desktop, windows);

        QVERIFY(disabledWhilePolling);
        QCOMPARE(polls, 3);
        QCOMPARE(server->CountCalls("A.Stop"), 1);
        QCOMPARE(server->CountCalls("A.Wait 10"), 1);
        // The single row added above is still downloaded after the stop, with 42 in the DATA
        // label.
        QCOMPARE(trace.NumberOfStates(), 1);
        QCOMPARE(trace.data(0), 42);
        QVERIFY(!windows.ProgressWindow().isVisible());
        QVERIFY(main.isEnabled());
    }

    void okWithoutChangeAnswersTheFirstEntry() {
        RecordingDesktop desktop;
        SimulatedAnalyzer server;
        frmAgt16700List list;
        QCOMPARE(list.windowTitle(), QString("Logic Analyzer List"));
        bool checked = false;
        // The act runs inside ShowSelectLabel's modal loop. `checked` proves the list actually
        // appeared, since QCOMPARE failing inside the lambda only returns from it.
        WhenListShown([&](frmAgt16700List* shown) {
            QCOMPARE(shown->windowTitle(), QString("Select Label"));
            QVERIFY(shown->isModal());
            QCOMPARE(shown->List1->count(), 3);
            QCOMPARE(shown->List1->selectedItems().size(), 1);
            QCOMPARE(shown->List1->selectedItems().front()->text(), QString("Time"));
            checked = true;
            QTest::mouseClick(shown->OKButton, Qt::LeftButton);
        });
        list.ShowSelectLabel(*LabelsNamed(server, {"Time", "DATA", "SYNC"}), desktop);
        QVERIFY(checked);
        QCOMPARE(list.Selection(), std::string("Time"));
        QVERIFY(list.OKClicked());
        QVERIFY(!list.isVisible());
        QVERIFY(desktop.Boxes.empty());
    }

    void okAnswersTheSelectedEntry() {
        RecordingDesktop desktop;
        SimulatedAnalyzer server;
        frmAgt16700List list;
        WhenListShown([](frmAgt16700List* shown) {
            // Row 2 of {"Time", "DATA", "SYNC"} is "SYNC".
            shown->List1->setCurrentRow(2);
            QTest::mouseClick(shown->OKButton, Qt::LeftButton);
        });
        list.ShowSelectLabel(*LabelsNamed(server, {"Time", "DATA", "SYNC"}), desktop);
        QCOMPARE(list.Selection(), std::string("SYNC"));
    }

    void cancelOrCloseAnswersTheEmptyText() {
        RecordingDesktop desktop;
        SimulatedAnalyzer server;
        server.AddModule("A");
        server.AddModule("B");
        server.Connect("lab");
        frmAgt16700List list;
        WhenListShown([](frmAgt16700List* shown) {
            // A row is chosen before Cancel to show that the selection is discarded, not kept.
            shown->List1->setCurrentRow(1);
            QTest::mouseClick(shown->CancelButton, Qt::LeftButton);
        });
        list.ShowSelectModule(server, desktop);
        QCOMPARE(list.Selection(), std::string());
        QVERIFY(!list.OKClicked());

        // A close keeps nothing from an earlier OK: the fields are reset at each show.
        WhenListShown([](frmAgt16700List* shown) { QTest::mouseClick(shown->OKButton, Qt::LeftButton); });
        list.ShowSelectModule(server, desktop);
        QCOMPARE(list.Selection(), std::string("A"));
        QVERIFY(list.OKClicked());
        // A close with no OK, right after a show that ended in OK, so the reset of the fields at
        // each show is what makes the answer empty.
        WhenListShown([](frmAgt16700List* shown) { shown->close(); });
        list.ShowSelectModule(server, desktop);
        QCOMPARE(list.Selection(), std::string());
        QVERIFY(!list.OKClicked());
        QVERIFY(desktop.Boxes.empty());
    }

    void doubleClickDoesNothing() {
        RecordingDesktop desktop;
        SimulatedAnalyzer server;
        frmAgt16700List list;
        bool stayedOpen = false;
        WhenListShown([&](frmAgt16700List* shown) {
            QListWidget* items = shown->List1;
            const QRect second = items->visualItemRect(items->item(1));
            // The double click lands on the centre of the second item's rectangle. stayedOpen is
            // read at once, before WhenListShown rejects the list, so it shows the double click
            // did not accept it.
            QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, second.center());
            stayedOpen = shown->isVisible();
        });
        list.ShowSelectLabel(*LabelsNamed(server, {"A", "B"}), desktop);
        QVERIFY(stayedOpen);
        QCOMPARE(list.Selection(), std::string());
    }

    // Nothing to pick: the box instead of the window, and no answer, even
    // after an earlier OK.
    void emptyListIsNotShown() {
        RecordingDesktop desktop;
        SimulatedAnalyzer server;
        frmAgt16700List list;
        WhenListShown([](frmAgt16700List* shown) { QTest::mouseClick(shown->OKButton, Qt::LeftButton); });
        list.ShowSelectLabel(*LabelsNamed(server, {"Time"}), desktop);
        QVERIFY(list.OKClicked());

        // With no labels the list is never shown, and no WhenListShown is armed. The fields still
        // reset, clearing the OK from the call before.
        list.ShowSelectLabel(*LabelsNamed(server, {}), desktop);
        QVERIFY(!list.isVisible());
        QCOMPARE(list.Selection(), std::string());
        QVERIFY(!list.OKClicked());
        QCOMPARE(desktop.Boxes.size(), std::size_t{1});
        QCOMPARE(desktop.Boxes[0].Text, std::string("ERROR: No analyzer labels found!"));
        QCOMPARE(desktop.Boxes[0].Title, std::string("Error Message"));
        QCOMPARE(desktop.Boxes[0].Icon, MsgIcon::Critical);
    }

    // The module pick through the analyzer interface: only active modules of
    // type "Analyzer" are listed.
    void selectModuleListsTheActiveAnalyzers() {
        RecordingDesktop desktop;
        auto server = std::make_shared<SimulatedAnalyzer>();
        // The arguments after the name are the type and whether the module is active. B is
        // inactive, C has another type and D's type differs only in case, so the type match is
        // case-sensitive.
        server->AddModule("A", "Analyzer", true);
        server->AddModule("B", "Analyzer", false);
        server->AddModule("C", "Timing", true);
        server->AddModule("D", "analyzer", true);
        cAgt16700IF analyzer(server);
        analyzer.Reset();
        analyzer.SetName("lab");
        // No parent window: the module pick only needs the list, not a main window to disable.
        QtAnalyzerWindows windows(nullptr);

        QStringList listed;
        WhenListShown([&](frmAgt16700List* shown) {
            for (int i = 0; i < shown->List1->count(); ++i) listed << shown->List1->item(i)->text();
            QCOMPARE(shown->windowTitle(), QString("Select Module"));
            QTest::mouseClick(shown->OKButton, Qt::LeftButton);
        });
        QCOMPARE(QString::fromStdString(analyzer.SelectModule(desktop, windows)), QString("A"));
        QCOMPARE(listed, QStringList{"A"});
        QVERIFY(desktop.Boxes.empty());
    }
};

// QTEST_MAIN makes the QApplication and runs each private slot as a test. The .moc include is
// needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(AnalyzerWindowsTest)
#include "AnalyzerWindows_qtest.moc"
