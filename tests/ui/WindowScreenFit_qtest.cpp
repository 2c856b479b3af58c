// How the windows meet the screens of tests/CMakeLists.txt: every window of
// the program keeps its buttons, selectors, lists and value boxes whole and
// apart at every size it can be given, the windows with a row of buttons
// keep them whole at their smallest, the list windows open at one size
// whatever size they had before, and the main window's status fields stand
// apart within their page.
#include "acquisition/cAgt16700IF.h"
#include "acquisition/qt/frmAgt16700List.h"
#include "acquisition/qt/frmAgt16700Progress.h"
#include "main/MainWindowSession.h"
#include "model/AnalysisTrace.h"
#include "model/TimelineFixture.h"
#include "model/cFind.h"
#include "support/ScriptedAnalyzerWindows.h"
#include "support/SimulatedAnalyzer.h"
#include "ui/ModalDialog.h"
#include "ui/dialogs/frmCPUUtilization.h"
#include "ui/dialogs/frmErrorLog.h"
#include "ui/dialogs/frmPlot.h"
#include "ui/dialogs/frmProperties.h"
#include "ui/dialogs/frmStatistics.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmFind.h"
#include "ui/main/frmNotes.h"
#include "ui/main/frmZoomTo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The program's windows on one small trace, each opened as the program
// opens it.
struct ProgramWindows {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    AnalysisTrace Fixture;
    TimelineFixture Timeline;
    cNotes Notes{Fixture.Desktop};
    frmPlot Plot{Fixture.Desktop, Scale};
    frmStatistics Statistics{Fixture.Desktop, Fixture.Trace, [this]() -> frmPlot& { return Plot; }, nullptr, Scale};
    frmCPUUtilization CPUUtilization{Fixture.Desktop, Fixture.Trace, [this]() -> frmPlot& { return Plot; }, nullptr,
                                     Scale};
    frmErrorLog ErrorLog{Fixture.Trace, Scale};
    frmNotes NotesWindow{Notes, Scale};
    ScriptedAnalyzerWindows AnalyzerWindows;
    cAgt16700IF Analyzer;
    frmProperties Properties{Fixture.Table, Fixture.Desktop, AnalyzerWindows};
    cFind Search{Timeline.Timing, Timeline.Desktop};
    frmFind Find{Timeline.Table, Timeline.Timing, Timeline.Desktop, Scale};
    frmZoomTo ZoomTo{Scale};
    frmAbout About{Scale};
    SimulatedAnalyzer Server;
    frmAgt16700List AnalyzerList{Scale};
    frmAgt16700Progress AnalyzerProgress{nullptr, Scale};

    ProgramWindows() {
        Fixture.Rise(0, 0).Fall(0, 1500).Rise(1, 3000).Fall(1, 4000).Unknown(5000).Refresh();
        Fixture.Desktop.Boxes.clear();
        Timeline.MakeTable(2);
        Timeline.Load({{TimelineFixture::Entry(0), 0}, {TimelineFixture::Exit(0), 100}});
        Search.Initialize(Timeline.View, &Find);
        Analyzer.Reset();
        Server.AddModule("Analyzer<A>");
        Server.Connect("lab");
    }

    static QStringList Names() {
        return {"Plot",       "Statistics", "CPU Utilization", "Error Log",     "Notes",           "Properties",
                "Find",       "Zoom To",    "About",           "Analyzer List", "Analyzer Progress"};
    }

    // Opens the window named and runs Interact while it shows.
    bool Open(const QString& Name, const std::function<void(QDialog&)>& Interact) {
        if (Name == "Analyzer Progress") {
            // Not modal: it shows while the program works.
            AnalyzerProgress.show();
            AnalyzerProgress.UpdateProgress("Downloading Data...", 40);
            Interact(AnalyzerProgress);
            AnalyzerProgress.hide();
            return true;
        }
        struct Opening {
            const char* Name;
            QDialog* Window;
            std::function<void()> Show;
        };
        const Opening openings[] = {
            {"Plot", &Plot,
             [this] {
                 Plot.NewPlot("A Width");
                 Plot.ShowPlot(PointTable(), 0, 1, 1);
             }},
            {"Statistics", &Statistics, [this] { Statistics.ShowStatistics(); }},
            {"CPU Utilization", &CPUUtilization, [this] { CPUUtilization.ShowCPUUtilization(); }},
            {"Error Log", &ErrorLog, [this] { ErrorLog.ShowErrorLog(Timeline.View); }},
            {"Notes", &NotesWindow, [this] { NotesWindow.ShowNotes(); }},
            {"Properties", &Properties, [this] { Properties.ShowProperties(Analyzer, 1, 0); }},
            {"Find", &Find, [this] { Find.ShowFind(Search); }},
            {"Zoom To", &ZoomTo, [this] { ZoomTo.ShowZoomTo(Timeline.View); }},
            {"About", &About, [this] { About.ShowAbout(); }},
            {"Analyzer List", &AnalyzerList, [this] { AnalyzerList.ShowSelectModule(Server, Fixture.Desktop); }},
        };
        for (const Opening& opening : openings)
            if (Name == opening.Name)
                return RunModal(*opening.Window, opening.Show, [&] { Interact(*opening.Window); });
        return false;
    }
};

QString Name(const QWidget* w) { return w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName(); }

QString Where(const QWidget* w) {
    const QRect r = w->geometry();
    return QString("%1 at (%2, %3) %4 x %5").arg(Name(w)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every control of the list lies whole inside Container and apart from the others.
QStringList Overlaps(const QWidget* Container, const QList<QWidget*>& Controls) {
    QStringList faults;
    for (int i = 0; i < Controls.size(); ++i) {
        if (!Container->rect().contains(Controls[i]->geometry()))
            faults << Where(Controls[i]) + " lies outside " + Container->objectName();
        for (int j = i + 1; j < Controls.size(); ++j)
            if (Controls[i]->geometry().intersects(Controls[j]->geometry()))
                faults << Where(Controls[i]) + " overlaps " + Where(Controls[j]);
    }
    return faults;
}

// The controls a user works with: buttons, selectors, lists and value boxes.
bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// Whether w is content that scrolls in the view of a scroll area.
bool Scrolls(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

// What a control shows within its place: an option button or a check box
// its mark and caption, at the left and in the middle of a place that may be
// larger; any other control the whole place.
QRect Shown(const QWidget* w) {
    if (!qobject_cast<const QRadioButton*>(w) && !qobject_cast<const QCheckBox*>(w)) return w->geometry();
    return QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                               w->sizeHint().boundedTo(w->size()), w->geometry());
}

// The controls of Window as it shows now that the window or a control around
// them cuts, or that overlap one another.
QStringList ControlFaults(QWidget* Window) {
    QStringList faults;
    QList<QPair<QWidget*, QRect>> shown;  // each control with what it shows, in the window
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || !IsControl(w) || Scrolls(w)) continue;
        QRect place = Shown(w);
        for (QWidget* p = w->parentWidget();; p = p->parentWidget()) {
            if (!p->rect().contains(place)) {
                faults << Where(w) + " is cut by " + (p == Window ? QString("the window") : Name(p));
                break;
            }
            if (p == Window) {
                shown.append({w, place});
                break;
            }
            place.translate(p->pos());
        }
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i].first;
            QWidget* b = shown[j].first;
            if (!a->isAncestorOf(b) && !b->isAncestorOf(a) && shown[i].second.intersects(shown[j].second))
                faults << Where(a) + " overlaps " + Where(b);
        }
    return faults;
}

// ControlFaults with each page of every tab control in front in turn.
QStringList ControlFaultsOnEveryPage(QWidget* Window) {
    QStringList faults = ControlFaults(Window);
    for (QTabWidget* tabs : Window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) continue;
        const int current = tabs->currentIndex();
        for (int t = 0; t < tabs->count(); ++t) {
            if (!tabs->isTabVisible(t) || t == current) continue;
            tabs->setCurrentIndex(t);
            QCoreApplication::processEvents();
            for (const QString& fault : ControlFaults(Window)) faults << tabs->tabText(t) + ": " + fault;
        }
        tabs->setCurrentIndex(current);
    }
    return faults;
}

// The sizes Window can be given between its smallest and the size it
// opened at: every width at its smallest height and
// at its opening height, and every height at its smallest and at its
// opening width.
QList<QSize> SizesUpToOpening(QWidget* Window) {
    const QSize opening = Window->size();
    if (Window->minimumSize() == Window->maximumSize()) return {opening};
    Window->resize(1, 1);
    QCoreApplication::processEvents();
    const QSize smallest = Window->size();
    QList<QSize> sizes;
    for (int w = smallest.width(); w <= opening.width(); ++w)
        sizes << QSize(w, smallest.height()) << QSize(w, opening.height());
    for (int h = smallest.height(); h <= opening.height(); ++h)
        sizes << QSize(smallest.width(), h) << QSize(opening.width(), h);
    return sizes;
}

// At every size Window can be given up to its opening size, its controls
// are whole and apart (on every page of its tab controls at its opening
// size: the program's pages do not change with the window's size).
void VerifyControlsAtEverySize(QWidget* Window) {
    const QStringList opening = ControlFaultsOnEveryPage(Window);
    QVERIFY2(opening.isEmpty(), qPrintable(QString("%1 as it opens at %2 x %3:\n").arg(Window->objectName())
                                               .arg(Window->width()).arg(Window->height()) + opening.join('\n')));
    for (const QSize size : SizesUpToOpening(Window)) {
        Window->resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(Window->size(), size);
        const QStringList faults = ControlFaults(Window);
        QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 at %2 x %3:\n").arg(Window->objectName()).arg(size.width())
                                                  .arg(size.height()) + faults.join('\n')));
    }
}

}  // namespace

class WindowScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void ControlsStayWholeAndApartAtEverySize_data();
    void ControlsStayWholeAndApartAtEverySize();
    void MainWindowControlsStayWholeAndApartAtEverySize();
    void SmallestSizeShowsEveryButton_data();
    void SmallestSizeShowsEveryButton();
    void ListWindowsOpenAtOneSize_data();
    void ListWindowsOpenAtOneSize();
    void StatusFieldsStandApartWithinTheirPage();
};

void WindowScreenFitTest::ControlsStayWholeAndApartAtEverySize_data() {
    QTest::addColumn<QString>("Window");
    for (const QString& window : ProgramWindows::Names()) QTest::newRow(qPrintable(window)) << window;
}

void WindowScreenFitTest::ControlsStayWholeAndApartAtEverySize() {
    QFETCH(QString, Window);
    ProgramWindows windows;
    QVERIFY(windows.Open(Window, [](QDialog& window) { VerifyControlsAtEverySize(&window); }));
}

void WindowScreenFitTest::MainWindowControlsStayWholeAndApartAtEverySize() {
    test_support::Session s;
    frmMain& window = s.Start(TwipScale::ForApplicationFont());
    QCoreApplication::processEvents();
    VerifyControlsAtEverySize(&window);
}

void WindowScreenFitTest::SmallestSizeShowsEveryButton_data() {
    QTest::addColumn<QString>("Window");
    for (const char* window : {"Plot", "Statistics", "CPU Utilization", "Error Log", "Notes"})
        QTest::newRow(window) << QString(window);
}

void WindowScreenFitTest::SmallestSizeShowsEveryButton() {
    QFETCH(QString, Window);
    ProgramWindows windows;
    QVERIFY(windows.Open(Window, [](QDialog& window) {
        window.resize(1, 1);  // as small as the user can make it
        QCoreApplication::processEvents();
        QList<QWidget*> row;
        for (QWidget* control : window.findChildren<QWidget*>())
            if ((qobject_cast<QPushButton*>(control) || qobject_cast<QComboBox*>(control)) &&
                control->parentWidget() == &window)
                row << control;
        QVERIFY(row.size() >= 2);
        const QStringList faults = Overlaps(&window, row);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }));
}

void WindowScreenFitTest::ListWindowsOpenAtOneSize_data() {
    QTest::addColumn<QString>("Window");
    for (const char* window : {"Statistics", "CPU Utilization"}) QTest::newRow(window) << QString(window);
}

void WindowScreenFitTest::ListWindowsOpenAtOneSize() {
    QFETCH(QString, Window);
    ProgramWindows windows;
    QList<QSize> sizes;
    for (int opening = 0; opening < 3; ++opening) {
        QVERIFY(windows.Open(Window, [&](QDialog& window) {
            sizes << window.size();
            // The user widens the window before closing it.
            window.resize(window.width() + 150, window.height());
            QCoreApplication::processEvents();
        }));
    }
    QCOMPARE(sizes[1], sizes[0]);
    QCOMPARE(sizes[2], sizes[0]);
}

void WindowScreenFitTest::StatusFieldsStandApartWithinTheirPage() {
    test_support::Session s;
    frmMain& window = s.Start(TwipScale::ForApplicationFont());
    auto* tabs = window.findChild<QTabWidget*>("SSTab1");
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QCoreApplication::processEvents();
        QWidget* page = tabs->widget(t);
        const QList<QWidget*> fields = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(fields.size() >= 4);
        const QStringList faults = Overlaps(page, fields);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
}

QTEST_MAIN(WindowScreenFitTest)
#include "WindowScreenFit_qtest.moc"
