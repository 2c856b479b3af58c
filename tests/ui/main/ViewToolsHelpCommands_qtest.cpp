/*
 * Drives a full frmMain built by a Session through its View, Tools and Help menus and its toolbar.
 * The tests check which modal window each command opens, where reopened windows are placed on one
 * or two screens, and what Zoom To, Find, Properties, CPU Utilization, Statistics and Help change.
 * A modal window blocks inside its own event loop, so OnModal arms a zero-delay timer before
 * running a command. The timer fires inside that loop, hands the window to a callback and closes
 * it so the command can return. Message boxes open no modal window here; they are recorded in
 * s.Desktop.Boxes, which the tests count. Collect and Download run against a SimulatedAnalyzer
 * that an AnalyzerSession installs for its own lifetime.
 */
#include "ui/main/ViewToolsHelpCommands.h"

#include "MainWindowSession.h"
#include "acquisition/qt/frmAgt16700Progress.h"
#include "model/cFind.h"
#include "model/cViewPort.h"
#include "platform/Agt16700ServerFactory.h"
#include "support/SimulatedAnalyzer.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

#include <fstream>
#include <functional>

using namespace test_support;

namespace {

// The expected box texts, compared exactly, trailing blanks included.
const std::string TimingDataErrorText =
    "WARNING: The Timing Data contains Errors that will effect the accuracy of the CPU Utilization "
    "Numbers, See the Error Log for more information!     ";
const std::string HelpErrorText = "Acrobat Reader is required to view the documentation!     ";

// Two PerfIDs over 1 ms: A runs 0..200 and 700..1000, B runs 300..600.
void BuildTrace(Session& s) {
    s.PerfIDData.Add(0);
    s.PerfIDData.SetName(0, "Task A");
    s.PerfIDData.SetEntryID(0, 0x10);
    s.PerfIDData.SetExitID(0, 0x11);
    s.PerfIDData.Add(1);
    s.PerfIDData.SetName(1, "Task B");
    s.PerfIDData.SetEntryID(1, 0x20);
    s.PerfIDData.SetExitID(1, 0x21);
    // Clearing first makes these six states replace any trace the session already held.
    s.TimingData.Clear();
    const std::pair<int, double> states[] = {{0x10, 0},   {0x11, 200}, {0x20, 300},
                                             {0x21, 600}, {0x10, 700}, {0x11, 1000}};
    for (const auto& [marker, time] : states) s.TimingData.Add(marker, time, 0);
    // Refresh runs once, after every state is added.
    s.TimingData.Refresh();
    // Earlier boxes are dropped, so a test counts only those its own command shows.
    s.Desktop.Boxes.clear();
}

// Runs Trigger; when it opens a modal window, runs Interact on it and closes
// it if Interact left it open. Returns the class name of the modal window
// opened, or "" when none opened.
QString OnModal(const std::function<void()>& Trigger, const std::function<void(QWidget*)>& Interact = {}) {
    // Stays empty unless a modal widget appears while Trigger runs.
    QString opened;
    QTimer timer;
    timer.setSingleShot(true);
    // Until a modal widget exists, the timer fires again every 10 ms. Once it finds one, it
    // records the class name, runs Interact, and rejects a QDialog that Interact left visible so
    // the modal loop ends.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            timer.start(10);
            return;
        }
        opened = QString::fromLatin1(modal->metaObject()->className());
        if (Interact) Interact(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) dialog->reject();
    });
    // The timer is started before Trigger because Trigger does not return while the modal window
    // is open. The shot fires from inside that window's event loop.
    timer.start(0);
    Trigger();
    // When no modal window opened, the pending shot is cancelled and an empty name is returned.
    timer.stop();
    return opened;
}

QString OnMenu(frmMain& window, const char* item, const std::function<void(QWidget*)>& Interact = {}) {
    // The command runs through the menu's QAction, found by its object name.
    return OnModal([&] { window.MenuItem(item)->trigger(); }, Interact);
}

void Click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(button);
    // QVERIFY2 returns from this helper only: it marks the test failed, and the caller carries on.
    QVERIFY2(b, button);
    b->click();
}

// The count in column Column of the statistics row of PerfID Name.
QString StatisticsCell(QWidget* window, const QString& Name, int Column) {
    // Searches only the top-level rows of ListView1, matching the first column exactly. It returns
    // an empty string when the list or the row is not there.
    auto* list = window->findChild<QTreeWidget*>("ListView1");
    for (int row = 0; list && row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->text(0) == Name) return list->topLevelItem(row)->text(Column);
    }
    return {};
}

// Counted from 0, as QTreeWidgetItem::text takes it.
constexpr int RisingEdgeCountColumn = 9;

// Where the frame edge Start, Length long, stands after a move into the
// area from Low to High no further than needed.
int MovedInto(int Start, int Length, int Low, int High) {
    if (Start < Low) return Low;
    if (Start + Length - 1 > High) return High + 1 - Length;
    return Start;
}

// Records the documents the desktop is asked to open.
class DocumentRecorder : public QObject {
    Q_OBJECT

public:
    // Every QDesktopServices::openUrl for a file URL now calls Open instead of a desktop program;
    // the destructor removes the handler.
    DocumentRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~DocumentRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }
};

}  // namespace

class ViewToolsHelpCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void MenuItemsOpenTheirWindows_data();
    void MenuItemsOpenTheirWindows();
    void ToolbarButtonsRunTheirCommands_data();
    void ToolbarButtonsRunTheirCommands();
    void WindowsAreMadeOnceAndKept();
    void WindowsReopenWhereTheyWereClosed_data();
    void WindowsReopenWhereTheyWereClosed();
    void WindowsClosedBeyondTheScreenReopenInsideIt_data();
    void WindowsClosedBeyondTheScreenReopenInsideIt();
    void WindowsReopenOnTheScreensTheyWereClosedOn_data();
    void WindowsReopenOnTheScreensTheyWereClosedOn();
    void ZoomToChangesTheViewAndItsStatus();
    void FindNextAndPrevAskForASearchFirst();
    void PropertiesOKClearsTheSearchAndValidatesAgain();
    void PropertiesCancelLeavesEverything();
    void CPUUtilizationWarnsOnlyAboutErrors_data();
    void CPUUtilizationWarnsOnlyAboutErrors();
    void StatisticsM2MRunsFromTheEarlierMarker_data();
    void StatisticsM2MRunsFromTheEarlierMarker();
    void HelpOpensTheDocumentOrSaysItCannot_data();
    void HelpOpensTheDocumentOrSaysItCannot();
    void CollectAndDownloadRetitleAndResetTheView_data();
    void CollectAndDownloadRetitleAndResetTheView();
    void CollectStoppedFromTheStatusWindowStillResetsTheView();
};

void ViewToolsHelpCommandsTest::MenuItemsOpenTheirWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("Zoom To") << "mnuViewZoomTo" << "frmZoomTo";
    QTest::newRow("Error log") << "mnuViewErrorLog" << "frmErrorLog";
    QTest::newRow("Notes") << "mnuViewNotes" << "frmNotes";
    QTest::newRow("Properties") << "mnuViewProperties" << "frmProperties";
    QTest::newRow("Find") << "mnuToolsFind" << "frmFind";
    QTest::newRow("CPU utilization") << "mnuToolsCPUUtilization" << "frmCPUUtilization";
    QTest::newRow("Statistics") << "mnuToolsStatistics" << "frmStatistics";
    QTest::newRow("StatisticsM2M") << "mnuToolsStatisticsM2M" << "frmStatistics";
    QTest::newRow("About") << "mnuHelpAbout" << "frmAbout";
}

void ViewToolsHelpCommandsTest::MenuItemsOpenTheirWindows() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    QWidget* parent = nullptr;
    // Interact captures the parent before OnModal closes the window.
    QCOMPARE(OnMenu(main, item.toLatin1().constData(), [&](QWidget* w) { parent = w->parentWidget(); }), window);
    // The statistics and CPU utilization windows have the main window as owner.
    const bool owned = window == "frmStatistics" || window == "frmCPUUtilization";
    // Every other window checked here has no parent widget.
    QCOMPARE(parent, owned ? static_cast<QWidget*>(&main) : nullptr);
    // Opening a window shows no message box.
    QVERIFY(s.Desktop.Boxes.empty());
}

void ViewToolsHelpCommandsTest::ToolbarButtonsRunTheirCommands_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("window");
    QTest::newRow("Notes opens the notes") << "Notes" << "frmNotes";
    QTest::newRow("Find") << "Find" << "frmFind";
    QTest::newRow("FindNext") << "FindNext" << "frmFind";
    QTest::newRow("FindPrev") << "FindPrev" << "frmFind";
    QTest::newRow("CPUUtilization") << "CPUUtilization" << "frmCPUUtilization";
    QTest::newRow("Statistics") << "Statistics" << "frmStatistics";
    QTest::newRow("Properties") << "Properties" << "frmProperties";
    QTest::newRow("Help opens the document, not About") << "Help" << "";
}

void ViewToolsHelpCommandsTest::ToolbarButtonsRunTheirCommands() {
    QFETCH(QString, key);
    QFETCH(QString, window);
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    // Installed for every row, so the Help row's document request is recorded rather than opened.
    DocumentRecorder documents;
    // Help opens no modal window; the About window is reached only from the menu.
    QCOMPARE(OnModal([&] { main.ToolbarButton(key)->trigger(); }), window);
    if (key == "Help") QCOMPARE(s.Desktop.Boxes.size(), size_t(1));  // no document in this folder
}

void ViewToolsHelpCommandsTest::WindowsAreMadeOnceAndKept() {
    Session s;
    frmMain& main = s.Start();
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    OnMenu(main, "mnuViewNotes", [&](QWidget* w) { first = w; });
    OnMenu(main, "mnuViewNotes", [&](QWidget* w) { second = w; });
    QVERIFY(first);
    // The second opening shows the very widget the first one closed; it is not built again.
    QCOMPARE(second, first);
    // The search opens the same Find dialog as the menu.
    OnMenu(main, "mnuToolsFind", [&](QWidget* w) { first = w; });
    // The search opens the same Find dialog as the menu.
    OnModal([&] { main.Find().ShowFind(); }, [&](QWidget* w) { second = w; });
    QCOMPARE(second, first);
}

// Uses the same menu rows as MenuItemsOpenTheirWindows.
void ViewToolsHelpCommandsTest::WindowsReopenWhereTheyWereClosed_data() { MenuItemsOpenTheirWindows_data(); }

// A window the user moved reopens there, inner area and frame alike, and
// stays there while it is not moved again; held inside the screen.
void ViewToolsHelpCommandsTest::WindowsReopenWhereTheyWereClosed() {
    QFETCH(QString, item);
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    const QByteArray menuItem = item.toLatin1();
    QRect inner;
    QRect frame;
    OnMenu(main, menuItem.constData(), [&](QWidget* w) {
        inner = w->geometry();
        // As the window manager moves it when the user drags its title bar.
        w->windowHandle()->setFramePosition(w->frameGeometry().topLeft() + QPoint(37, 23));
        // QTRY_COMPARE keeps processing events until the move shows up or the timeout ends.
        QTRY_COMPARE(w->geometry().topLeft() - inner.topLeft(), QPoint(37, 23));
        inner = w->geometry();
        frame = w->frameGeometry();
    });
    // The reopen checks below keep the frame and the inner area apart only if they differ.
    QVERIFY(frame.topLeft() != inner.topLeft());  // the window has a frame
    // The statistics windows fill the screen, so that the move takes them
    // across its edge: they reopen inside it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A window moved partly past the screen edge is expected back inside the available area, moved
    // no further than needed.
    const QPoint frameAt(MovedInto(frame.x(), frame.width(), area.left(), area.right()),
                         MovedInto(frame.y(), frame.height(), area.top(), area.bottom()));
    // Both the second and the third opening are checked, so the place is kept and not just used
    // once.
    for (int opening = 2; opening <= 3; ++opening) {
        QRect reopened;
        QRect reopenedFrame;
        OnMenu(main, menuItem.constData(), [&](QWidget* w) {
            reopened = w->geometry();
            reopenedFrame = w->frameGeometry();
        });
        // The inner area keeps its offset from the frame.
        QCOMPARE(reopened.topLeft(), frameAt + (inner.topLeft() - frame.topLeft()));
        QCOMPARE(reopenedFrame.topLeft(), frameAt);
    }
}

void ViewToolsHelpCommandsTest::WindowsClosedBeyondTheScreenReopenInsideIt_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QPoint>("closedAt");  // the frame's top left
    // The screen is 800 x 600: the first place is beyond both far edges, the second before both
    // near edges, and the last two cross one edge each.
    const std::pair<const char*, QPoint> places[] = {{"beyond the right and bottom edges", {1567, 869}},
                                                     {"left of and above the screen", {-400, -300}},
                                                     {"across the right edge", {700, 40}},
                                                     {"across the bottom edge", {40, 560}}};
    // Each of these eight items is paired with each of the four places, giving 32 rows.
    for (const char* item : {"mnuViewZoomTo", "mnuViewErrorLog", "mnuViewNotes", "mnuViewProperties", "mnuToolsFind",
                             "mnuToolsCPUUtilization", "mnuToolsStatistics", "mnuHelpAbout"})
        for (const auto& [where, at] : places)
            QTest::newRow(qPrintable(QString("%1 %2").arg(item, where))) << QString(item) << at;
}

// A window closed where the screen (800 x 600 here) does not reach, as
// after a monitor was unplugged or the resolution lowered, reopens inside
// the screen's available area, frame included, moved no further than
// needed; the next opening keeps that place.
void ViewToolsHelpCommandsTest::WindowsClosedBeyondTheScreenReopenInsideIt() {
    QFETCH(QString, item);
    QFETCH(QPoint, closedAt);
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    const QByteArray menuItem = item.toLatin1();
    OnMenu(main, menuItem.constData(), [&](QWidget* w) {
        // This frame position is where the window is closed.
        w->windowHandle()->setFramePosition(closedAt);
        QTRY_COMPARE(w->frameGeometry().topLeft(), closedAt);
    });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (int opening = 2; opening <= 3; ++opening) {
        QRect frame;
        QRect inner;
        OnMenu(main, menuItem.constData(), [&](QWidget* w) {
            frame = w->frameGeometry();
            inner = w->geometry();
        });
        // The whole frame lies inside the available area, not just its top left.
        QVERIFY2(area.contains(frame), qPrintable(QString("opening %1: the frame at (%2, %3) %4 x %5")
                                                      .arg(opening).arg(frame.x()).arg(frame.y())
                                                      .arg(frame.width()).arg(frame.height())));
        // The expected place is worked out with the frame's own size, so each window's frame is
        // counted at its real size.
        QCOMPARE(frame.topLeft(), QPoint(MovedInto(closedAt.x(), frame.width(), area.left(), area.right()),
                                         MovedInto(closedAt.y(), frame.height(), area.top(), area.bottom())));
        // The inner area sits inside the frame.
        QVERIFY(inner.topLeft() != frame.topLeft());  // the frame counts
    }
}

void ViewToolsHelpCommandsTest::WindowsReopenOnTheScreensTheyWereClosedOn_data() {
    QTest::addColumn<QPoint>("closedAt");  // the frame's top left
    QTest::addColumn<int>("movedInto");     // the screen, or -1 where it stays
    QTest::newRow("on the second screen") << QPoint(1600, 300) << -1;
    // The frame starts 100 to the left of the boundary at x 1366 and straddles both screens.
    QTest::newRow("across both screens") << QPoint(1266, 200) << -1;
    // At x 200 only the first screen, 768 tall, lies above or below, and y 700 leaves the frame
    // past its bottom, so the window moves into screen 0.
    QTest::newRow("below the first screen, beside the taller second") << QPoint(200, 700) << 0;
    // Beyond the second screen's far edges, the window moves into screen 1.
    QTest::newRow("beyond the second screen's right and bottom edges") << QPoint(2600, 1000) << 1;
}

// With two screens side by side (tests/ui/screens/twoscreens.json: 1366 x
// 768 and 1280 x 1024 right of it) a window reopens where it was closed
// wherever the screens show it whole, across both of them too; else it
// moves into the screen nearest to it.
void ViewToolsHelpCommandsTest::WindowsReopenOnTheScreensTheyWereClosedOn() {
    // Every case here needs the two-screen layout, so any other setup is skipped.
    if (QGuiApplication::screens().size() != 2) QSKIP("for two screens");
    QFETCH(QPoint, closedAt);
    QFETCH(int, movedInto);
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    OnMenu(main, "mnuViewNotes", [&](QWidget* w) {
        w->windowHandle()->setFramePosition(closedAt);
        QTRY_COMPARE(w->frameGeometry().topLeft(), closedAt);
    });
    QRect frame;
    // The place is read at the second opening, after the close at closedAt.
    OnMenu(main, "mnuViewNotes", [&](QWidget* w) { frame = w->frameGeometry(); });
    // For rows marked -1, the window reopens exactly where it was closed.
    if (movedInto < 0) {
        QCOMPARE(frame.topLeft(), closedAt);
        return;
    }
    // The expected screen's available area, into which the frame is moved with MovedInto.
    const QRect area = QGuiApplication::screens().at(movedInto)->availableGeometry();
    QCOMPARE(frame.topLeft(), QPoint(MovedInto(closedAt.x(), frame.width(), area.left(), area.right()),
                                     MovedInto(closedAt.y(), frame.height(), area.top(), area.bottom())));
    QVERIFY(area.contains(frame));
}

void ViewToolsHelpCommandsTest::ZoomToChangesTheViewAndItsStatus() {
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    main.ViewPort().Reset();
    OnMenu(main, "mnuViewZoomTo", [](QWidget* w) {
        // The digits are typed rather than set, so they pass through the field's key filtering.
        QTest::keyClicks(w->findChild<QLineEdit*>("Text1"), "200");
        w->findChild<QComboBox*>("Combo1")->setCurrentIndex(2);  // us
        Click(w, "OKButton");
    });
    // Times are in microseconds, so 200 us is a width of 200.
    QCOMPARE(main.ViewPort().Width(), 200.0);
    // The status bar is updated along with the view.
    QCOMPARE(s.Status(StatusField::Width), QString("200.000 us"));
}

void ViewToolsHelpCommandsTest::FindNextAndPrevAskForASearchFirst() {
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    cViewPort& view = main.ViewPort();

    // Before any search both open the dialog; its Find Next searches (the
    // default: Task A's falling edge from the start).
    QCOMPARE(OnMenu(main, "mnuToolsFindPrev"), QString("frmFind"));
    // The dialog opened by Find Prev was closed without searching, so no search is valid yet.
    QVERIFY(!main.Find().Valid());
    QCOMPARE(OnMenu(main, "mnuToolsFindNext", [](QWidget* w) { Click(w, "Command1"); }), QString("frmFind"));
    QVERIFY(main.Find().Valid());
    // Marker 1 lands on Task A's exit at 200.
    QCOMPARE(view.Marker1.Time(), 200.0);

    // Afterwards they search onward directly.
    QCOMPARE(OnMenu(main, "mnuToolsFindNext"), QString());
    // The next exit of Task A is at 1000.
    QCOMPARE(view.Marker1.Time(), 1000.0);
    QCOMPARE(OnMenu(main, "mnuToolsFindPrev"), QString());
    // Searching back returns to the exit at 200.
    QCOMPARE(view.Marker1.Time(), 200.0);
    QVERIFY(s.Desktop.Boxes.empty());
}

void ViewToolsHelpCommandsTest::PropertiesOKClearsTheSearchAndValidatesAgain() {
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    // A PerfID and a valid search are set so the test can see whether OK clears them.
    main.Find().SetPerfID1(1);
    main.Find().SetValid(true);
    // A zoom level of 50 % gives a start and zoom that are not the defaults, so the test can see
    // them kept.
    main.ViewPort().SetZoomLevel(50);
    const double start = main.ViewPort().StartTime();
    s.TimingData.ErrorLog().Add(0, ErrorType::Error, "stale");  // gone after a validation

    QCOMPARE(OnMenu(main, "mnuViewProperties", [](QWidget* w) { Click(w, "OKButton"); }),
             QString("frmProperties"));
    // OK invalidates the search and sets PerfID1 back to 0.
    QVERIFY(!main.Find().Valid());
    QCOMPARE(main.Find().PerfID1(), 0);
    // The validation runs again; the sample trace gives no errors, so the stale one is gone.
    QCOMPARE(s.TimingData.ErrorLog().ErrorCount(), 0);
    // The view's place and zoom are left as they were.
    QCOMPARE(main.ViewPort().StartTime(), start);
    QCOMPARE(main.ViewPort().ZoomLevel(), 50.0);
}

void ViewToolsHelpCommandsTest::PropertiesCancelLeavesEverything() {
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    main.Find().SetPerfID1(1);
    main.Find().SetValid(true);
    s.TimingData.ErrorLog().Add(0, ErrorType::Error, "stale");

    QCOMPARE(OnMenu(main, "mnuViewProperties", [](QWidget* w) { Click(w, "CancelButton"); }),
             QString("frmProperties"));
    // Cancel changes neither the search nor the error log.
    QVERIFY(main.Find().Valid());
    QCOMPARE(main.Find().PerfID1(), 1);
    QCOMPARE(s.TimingData.ErrorLog().ErrorCount(), 1);
}

void ViewToolsHelpCommandsTest::CPUUtilizationWarnsOnlyAboutErrors_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("warned");
    QTest::newRow("error") << int(ErrorType::Error) << true;
    QTest::newRow("warning only") << int(ErrorType::Warning) << false;
    QTest::newRow("information only") << int(ErrorType::Information) << false;
}

void ViewToolsHelpCommandsTest::CPUUtilizationWarnsOnlyAboutErrors() {
    QFETCH(int, type);
    QFETCH(bool, warned);
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    // The error log's finding type is all that changes between the rows.
    s.TimingData.ErrorLog().Add(0, type, "finding");

    // 99 is set so that a window that never opens fails the compare below.
    size_t boxesWhenShown = 99;
    QCOMPARE(OnMenu(main, "mnuToolsCPUUtilization", [&](QWidget*) { boxesWhenShown = s.Desktop.Boxes.size(); }),
             QString("frmCPUUtilization"));
    // The count is read while the window is shown, so the warning comes before the window, and
    // only for an Error.
    QCOMPARE(boxesWhenShown, size_t(warned ? 1 : 0));
    // Closing the window adds no further box.
    QCOMPARE(s.Desktop.Boxes.size(), boxesWhenShown);
    if (warned) {
        const RecordingDesktop::Box& box = s.Desktop.Boxes[0];
        QCOMPARE(box.Text, TimingDataErrorText);
        QCOMPARE(box.Title, std::string("Timing Data Error"));
        QCOMPARE(box.Icon, MsgIcon::Critical);
        QCOMPARE(box.Buttons, MsgButtons::OK);
    }
}

void ViewToolsHelpCommandsTest::StatisticsM2MRunsFromTheEarlierMarker_data() {
    QTest::addColumn<double>("marker1");
    QTest::addColumn<double>("marker2");
    QTest::addColumn<QString>("risingA");
    QTest::addColumn<QString>("risingB");
    // Task A rises at 0 and 700 and Task B at 300. The range runs from the earlier marker,
    // included, to the later one, excluded.
    QTest::newRow("in order") << 100.0 << 800.0 << "1" << "1";
    QTest::newRow("marker 2 first") << 800.0 << 100.0 << "1" << "1";
    // In 0..700, A's rise at 0 counts and its rise at 700 does not; B's rise at 300 counts.
    QTest::newRow("end excluded") << 0.0 << 700.0 << "1" << "1";
    // The markers are reversed: 300..1000 includes B's rise at 300 and A's at 700.
    QTest::newRow("start included") << 1000.0 << 300.0 << "1" << "1";
    // Two equal markers give an empty range, so no rise counts.
    QTest::newRow("one point") << 300.0 << 300.0 << "0" << "0";
}

void ViewToolsHelpCommandsTest::StatisticsM2MRunsFromTheEarlierMarker() {
    QFETCH(double, marker1);
    QFETCH(double, marker2);
    QFETCH(QString, risingA);
    QFETCH(QString, risingB);
    Session s;
    frmMain& main = s.Start();
    BuildTrace(s);
    // The markers are set before the window opens, and the window reads them when it opens.
    main.ViewPort().Marker1.SetTime(marker1);
    main.ViewPort().Marker2.SetTime(marker2);

    QString a, b, wholeA;
    OnMenu(main, "mnuToolsStatisticsM2M", [&](QWidget* w) {
        a = StatisticsCell(w, "Task A", RisingEdgeCountColumn);
        b = StatisticsCell(w, "Task B", RisingEdgeCountColumn);
    });
    QCOMPARE(a, risingA);
    QCOMPARE(b, risingB);
    // The whole trace, for comparison.
    OnMenu(main, "mnuToolsStatistics",
           [&](QWidget* w) { wholeA = StatisticsCell(w, "Task A", RisingEdgeCountColumn); });
    // Over the whole trace, Task A rises twice.
    QCOMPARE(wholeA, QString("2"));
}

void ViewToolsHelpCommandsTest::HelpOpensTheDocumentOrSaysItCannot_data() {
    QTest::addColumn<QString>("make");
    QTest::addColumn<bool>("opened");
    QTest::newRow("document present") << "document" << true;
    QTest::newRow("help folder missing") << "" << false;
    QTest::newRow("help folder without the document") << "folder" << false;
    QTest::newRow("a folder by the document's name") << "folder named like the document" << false;
}

void ViewToolsHelpCommandsTest::HelpOpensTheDocumentOrSaysItCannot() {
    QFETCH(QString, make);
    QFETCH(bool, opened);
    Session s;
    frmMain& main = s.Start();
    // The document is looked for in the help folder under the session's own folder.
    const std::filesystem::path document = s.Path("help") / "Quevra Users Guide.pdf";
    if (!make.isEmpty()) std::filesystem::create_directories(document.parent_path());
    // A one-line file is enough for the document to count as present.
    if (make == "document") std::ofstream(document) << "%PDF-1.4\n";
    // A folder with the document's name is not accepted as the document.
    if (make == "folder named like the document") std::filesystem::create_directories(document);
    DocumentRecorder documents;

    // Help never opens a modal window: it either asks the desktop to open the file or records a
    // message box.
    QCOMPARE(OnMenu(main, "mnuHelpContents"), QString());
    if (opened) {
        // Exactly one request, naming the document as a local-file URL.
        QCOMPARE(documents.Opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(document.string()))});
        QVERIFY(s.Desktop.Boxes.empty());
    } else {
        QVERIFY(documents.Opened.isEmpty());
        QCOMPARE(s.Desktop.Boxes.size(), size_t(1));
        QCOMPARE(s.Desktop.Boxes[0].Text, HelpErrorText);
        QCOMPARE(s.Desktop.Boxes[0].Title, std::string("Help Error"));
        QCOMPARE(s.Desktop.Boxes[0].Icon, MsgIcon::Critical);
        QCOMPARE(s.Desktop.Boxes[0].Buttons, MsgButtons::OK);
    }
    // The window title stays the new session's untitled one.
    QCOMPARE(main.windowTitle(), QString("Quevra - Untitled"));
}

namespace {

// A main window on a simulated analyzer whose module "A" holds three states.
struct AnalyzerSession {
    // Declared before the Session, so the server is destroyed after it; the factory lambda shares
    // ownership of the server.
    std::shared_ptr<SimulatedAnalyzer> Server = std::make_shared<SimulatedAnalyzer>();
    Session s;
    SimulatedModule* Module = nullptr;

    AnalyzerSession() {
        // Every server the program asks the factory for is this one simulation.
        Agt16700ServerFactory::Install([server = Server] { return server; });
        Module = &Server->AddModule("A");
        Module->SetLabels({{"Time", 8, true}, {"DATA", 4, false}, {"SYNC", 1, false}});
        // Three rows, so a successful collection leaves 3 states in place of BuildTrace's 6.
        Module->AddRow({0.0, 0x10, 1});
        Module->AddRow({1e-6, 0x11, 1});
        Module->AddRow({2e-6, 0x10, 1});
    }
    // Removes the factory so that later tests get no simulated server.
    ~AnalyzerSession() { Agt16700ServerFactory::Install(nullptr); }

    // Points the main window's analyzer interface at module A and its labels. It also sets a 25 %
    // zoom and an old title, so the test can see them reset.
    frmMain& Start() {
        frmMain& main = s.Start();
        cAgt16700IF& analyzer = main.Agt16700IF();
        analyzer.SetName("lab16700");
        analyzer.SetModule("A");
        analyzer.SetDataLabel("DATA");
        analyzer.SetSyncLabel("SYNC");
        analyzer.SetTimeLabel("Time");
        BuildTrace(s);
        main.ViewPort().SetZoomLevel(25);
        main.setWindowTitle("Quevra - Old.zvr");
        return main;
    }
};

}  // namespace

void ViewToolsHelpCommandsTest::CollectAndDownloadRetitleAndResetTheView_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("fails");
    QTest::newRow("collect") << "mnuToolsCollectData" << false;
    QTest::newRow("download") << "mnuToolsDownloadData" << false;
    QTest::newRow("collect, no connection") << "mnuToolsCollectData" << true;
    QTest::newRow("download, no connection") << "mnuToolsDownloadData" << true;
}

void ViewToolsHelpCommandsTest::CollectAndDownloadRetitleAndResetTheView() {
    QFETCH(QString, item);
    QFETCH(bool, fails);
    AnalyzerSession a;
    frmMain& main = a.Start();
    main.Find().SetValid(true);
    // When the row says it fails, Connect fails with that message.
    if (fails) a.Server->FailOn("Connect", "no such analyzer");

    QCOMPARE(OnMenu(main, item.toLatin1().constData()), QString());
    // Both commands reset the title and the zoom even when they fail.
    QCOMPARE(main.windowTitle(), QString("Quevra - Untitled"));
    QCOMPARE(main.ViewPort().ZoomLevel(), 100.0);
    QVERIFY(main.Find().Valid());  // the search is kept
    // Only a collection that connects runs the module; a download does not run it.
    QCOMPARE(a.Server->CountCalls("A.Run 0"), item == "mnuToolsCollectData" && !fails ? 1 : 0);
    if (fails) {
        QCOMPARE(a.s.Desktop.Boxes.size(), size_t(1));
        QCOMPARE(a.s.Desktop.Boxes[0].Title, std::string("Error Message"));
        // After a failure, BuildTrace's six states are kept.
        QCOMPARE(a.s.TimingData.NumberOfStates(), 6);
    } else {
        // After success, the analyzer's three rows replace the trace.
        QCOMPARE(a.s.TimingData.NumberOfStates(), 3);
    }
    // The main window is enabled again once the command returns.
    QVERIFY(main.isEnabled());
}

void ViewToolsHelpCommandsTest::CollectStoppedFromTheStatusWindowStillResetsTheView() {
    AnalyzerSession a;
    frmMain& main = a.Start();
    // The run keeps polling until it is stopped.
    a.Module->RunPolls = -1;  // runs until stopped
    int polls = 0;
    // The hook runs on each server call; on the third status poll, the progress window is open and
    // the main window is disabled. Its QVERIFY calls return from the lambda only.
    a.Server->OnCall = [&](const std::string& call) {
        if (call != "A.Status" || ++polls != 3) return;
        frmAgt16700Progress* status = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<frmAgt16700Progress*>(w)) status = progress;
        QVERIFY(status && status->isVisible());
        QVERIFY(!main.isEnabled());
        // Cancelling from the status window must stop the run.
        status->CancelButton->click();
    };

    OnMenu(main, "mnuToolsCollectData");
    // Cleared once the command returns, so no later server call runs the hook.
    a.Server->OnCall = nullptr;
    // One Stop reaches the module, and the view is still reset afterwards.
    QCOMPARE(a.Server->CountCalls("A.Stop"), 1);
    QCOMPARE(main.windowTitle(), QString("Quevra - Untitled"));
    QCOMPARE(main.ViewPort().ZoomLevel(), 100.0);
    QVERIFY(main.isEnabled());
}

QTEST_MAIN(ViewToolsHelpCommandsTest)
#include "ViewToolsHelpCommands_qtest.moc"
