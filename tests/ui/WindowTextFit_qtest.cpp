// Every window at its opening size, in the font and scale the program uses,
// on the screens of tests/CMakeLists.txt: the window lies within the
// screen's available area; each caption, label, option button, check box,
// button, tab, column header, list entry and value box shows its whole text,
// and every control lies inside its window.
#include "acquisition/qt/frmAgt16700List.h"
#include "acquisition/qt/frmAgt16700Progress.h"
#include "acquisition/cAgt16700IF.h"
#include "main/MainWindowSession.h"
#include "model/AnalysisTrace.h"
#include "model/Module1.h"
#include "model/TimelineFixture.h"
#include "model/cFind.h"
#include "platform/qt/ScreenFit.h"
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
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// MainWindow writes this negative time and its positive counterpart into every time field, so each
// field is checked with the text the sign makes longer as well as with the text it makes shorter.
const std::string LongestTime = FormatTime(-100.0 * 3600 * 1e6);  // 100 hours back

// Collects every text of Window that does not fit its control.
class FitCheck {
public:
    // Keeps only the window; faults build up in m_Faults and are never cleared, so a second call
    // to Faults repeats every entry.
    explicit FitCheck(QWidget* Window) : m_Window(Window) {}

    // Checks the screen first, then walks the window's tree of widgets from the top through Check,
    // returning every fault as one line of text.
    QStringList Faults() {
        // frameGeometry takes in the title bar and borders, so the whole window must fit the
        // available area, not just its client area.
        const QRect area = ScreenFit::AvailableArea(m_Window);
        if (!area.contains(m_Window->frameGeometry()))
            m_Faults << QString("%1 at (%2, %3) %4 x %5 leaves the screen's %6 x %7")
                            .arg(m_Window->objectName())
                            .arg(m_Window->frameGeometry().x())
                            .arg(m_Window->frameGeometry().y())
                            .arg(m_Window->frameGeometry().width())
                            .arg(m_Window->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height());
        Check(m_Window);
        return m_Faults;
    }

private:
    // A line reads as window name, control name, the quoted text, then the widths, e.g. a value
    // box 50 px wide holding text of 62 px gives "needs 62 px, has 50".
    void Fault(const QWidget* w, const QString& text, int needed, int room) {
        m_Faults << QString("%1 %2 \"%3\": needs %4 px, has %5")
                        .arg(m_Window->objectName(), w->objectName(), text)
                        .arg(needed)
                        .arg(room);
    }
    // Only width is measured, in the control's own font: text of 80 px in 75 px of room is a
    // fault; 75 in 75 is not.
    void Fits(const QWidget* w, const QString& text, int room) {
        const int needed = w->fontMetrics().horizontalAdvance(text);
        if (needed > room) Fault(w, text, needed, room);
    }

    // Only the first kind that matches is checked. A group box's title gets its width less two
    // average characters of room. After the kind's own check, the widget's place is tested against
    // its parent, and explicitly hidden children and separate windows are left out of the descent.
    void Check(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) CheckLabel(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) CheckButton(button);
        else if (auto* combo = qobject_cast<QComboBox*>(w)) CheckCombo(combo);
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) CheckEdit(edit);
        else if (auto* bar = qobject_cast<QTabBar*>(w)) CheckTabs(bar);
        else if (auto* header = qobject_cast<QHeaderView*>(w)) CheckHeader(header);
        else if (auto* box = qobject_cast<QGroupBox*>(w)) Fits(box, box->title(), box->width() - 2 * box->fontMetrics().averageCharWidth());
        // The name column and the trace surface are taller than their view: they scroll.
        const bool scrolls = w->objectName() == "ViewPortContainer";
        // The window itself has no container to lie in, and other top-level widgets are placed on
        // the screen rather than inside a parent.
        if (w != m_Window && !w->isWindow() && !scrolls && !w->parentWidget()->rect().contains(w->geometry()))
            m_Faults << QString("%1 %2 lies outside its container").arg(m_Window->objectName(), w->objectName());
        // Children of a ViewPortContainer are not visited, since they move as it scrolls and may
        // lie beyond its edges.
        if (scrolls) return;
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !child->isHidden()) Check(child);
    }

    // Empty, word-wrapped and rich-text labels are skipped, as their width is not that of single
    // plain lines. A negative indent counts as 0: a contents width of 120 with margin 2 and indent
    // -1 leaves 116 px for each line.
    void CheckLabel(QLabel* label) {
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) return;
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
        for (const QString& line : label->text().split('\n')) Fits(label, line, room);
    }

    // The '&' is removed before measuring, since it marks a shortcut and is not drawn. Push,
    // option and check buttons are measured against the contents rectangle their style gives.
    void CheckButton(QAbstractButton* button) {
        if (button->text().isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.rect = button->rect();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        // Any other button kind has no contents rectangle chosen above, so it fails only when its
        // size hint is wider than the button, e.g. a hint of 90 on a button 80 wide.
        if (!qobject_cast<QPushButton*>(button) && contents == QStyle::SE_PushButtonContents) {
            if (button->sizeHint().width() > button->width())
                Fault(button, button->text(), button->sizeHint().width(), button->width());
            return;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        Fits(button, QString(button->text()).remove('&'), room.width());
    }

    // Every entry is measured, not just the current one, since any of them can be selected; the
    // room is the style's edit field, which leaves out the arrow and frame. A combo with no
    // entries yields no fault.
    void CheckCombo(QComboBox* combo) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.rect = combo->rect();
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) Fits(combo, combo->itemText(i), room.width());
    }

    // The room is the width less the frame on both sides, the text margins and a further 4 px: a
    // box 80 px wide with a 1 px frame and no margins gives 74.
    void CheckEdit(QLineEdit* edit) {
        const QMargins margins = edit->textMargins();
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        Fits(edit, edit->text(), edit->width() - 2 * frame - margins.left() - margins.right() - 4);
    }

    // Each visible tab's text must fit its tab's width less the style's horizontal tab padding.
    void CheckTabs(QTabBar* bar) {
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i)) Fits(bar, bar->tabText(i), bar->tabRect(i).width() - padding);
    }

    // First, every shown section must be at least as wide as its size hint.
    void CheckHeader(QHeaderView* header) {
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            if (header->sectionSize(c) < header->sectionSizeHint(c))
                Fault(header, header->model()->headerData(c, Qt::Horizontal).toString(), header->sectionSizeHint(c),
                      header->sectionSize(c));
        }
        // Every column in view, so that what is shown is what prints, unless
        // the screen cannot hold a window that wide.
        const int missing = header->length() - header->viewport()->width();
        // Widening the window by the hidden width must still fit the screen: with a header 600
        // long, a viewport 520 wide, a window 700 wide and a screen 1280 wide, 780 fits, so the
        // missing 80 px is a fault.
        const bool screenHolds = m_Window->frameGeometry().width() + missing <= ScreenFit::AvailableArea(m_Window).width();
        if (header->orientation() == Qt::Horizontal && missing > 0 && screenHolds)
            Fault(header, "all columns", header->length(), header->viewport()->width());
    }

    QWidget* m_Window;
    QStringList m_Faults;
};

// The do-while makes the macro one statement. When QVERIFY2 fails inside a RunModal lambda, it
// returns from that lambda, and RunModal then closes the dialog.
#define VERIFY_FITS(window)                                  \
    do {                                                     \
        const QStringList faults = FitCheck(window).Faults(); \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n'))); \
    } while (false)


// A trace of three PerfIDs with long names and an error-log entry.
struct NamedTrace : AnalysisTrace {
    // Two of the PerfIDs get long names so that the lists and value boxes are tested with wide
    // text.
    NamedTrace() {
        Table.SetName(0, "Interrupt Service Routine");
        Table.SetName(1, "Background Task Scheduler");
        Unknown(10).Rise(0, 0).Fall(0, 1500).Rise(1, 3000).Fall(1, 9e9).Fall(2, 9.5e9).Rise(0, 1e10).Fall(0, 1.25e10);
        Refresh();
        Desktop.Boxes.clear();
    }
};

}  // namespace

class WindowTextFitTest : public QObject {
    Q_OBJECT

private slots:
    void MainWindow();
    void FindAndZoomTo();
    void NotesAndAbout();
    void ErrorLogAndPlot();
    void StatisticsAndCPUUtilization();
    void Properties();
    void AnalyzerWindows();
};

// Pages behind the current tab are hidden and Check skips them, so each page is brought to the
// front, and the layout is given events to settle before anything is measured.
void WindowTextFitTest::MainWindow() {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    test_support::Session s;
    frmMain& window = s.Start(Scale);
    QCoreApplication::processEvents();
    // Every tab page in front in turn, each value box holding the longest
    // times either way.
    auto* tabs = window.findChild<QTabWidget*>("SSTab1");
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QCoreApplication::processEvents();
        // All eight time fields are filled, first with the negative time and then with the
        // positive one, and the window is checked after each fill.
        for (const std::string& time : {LongestTime, FormatTime(100.0 * 3600 * 1e6)}) {
            for (const StatusField field :
                 {StatusField::Marker1Time, StatusField::Marker2Time, StatusField::DeltaTime, StatusField::StartTime,
                  StatusField::EndTime, StatusField::Width, StatusField::TimePerDiv, StatusField::TotalTime})
                window.StatusLabel(field)->setText(QString::fromStdString(time));
            VERIFY_FITS(&window);
        }
    }
}

void WindowTextFitTest::FindAndZoomTo() {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    TimelineFixture fixture;
    fixture.MakeTable(2);
    fixture.Table.SetName(0, "Interrupt Service Rout");
    fixture.Load({{TimelineFixture::Entry(0), 0}, {TimelineFixture::Exit(0), 100}});
    cFind search(fixture.Timing, fixture.Desktop);
    frmFind find(fixture.Table, fixture.Timing, fixture.Desktop, Scale);
    search.Initialize(fixture.View, &find);
    // RunModal returns false if the check never ran, and the QVERIFY catches that, so a dialog
    // that failed to show cannot pass.
    QVERIFY(RunModal(find, [&] { find.ShowFind(search); }, [&] {
        find.findChild<QLineEdit*>("Text1")->setText("99999999");
        VERIFY_FITS(&find);
    }));

    frmZoomTo zoom(Scale);
    QVERIFY(RunModal(zoom, [&] { zoom.ShowZoomTo(fixture.View); }, [&] {
        zoom.findChild<QLineEdit*>("Text1")->setText("99999999");
        VERIFY_FITS(&zoom);
    }));
}

// Both windows open with their own content only; nothing is filled in before they are measured.
void WindowTextFitTest::NotesAndAbout() {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    RecordingDesktop desktop;
    cNotes notes(desktop);
    frmNotes window(notes, Scale);
    QVERIFY(RunModal(window, [&] { window.ShowNotes(); }, [&] { VERIFY_FITS(&window); }));
    frmAbout about(Scale);
    QVERIFY(RunModal(about, [&] { about.ShowAbout(); }, [&] { VERIFY_FITS(&about); }));
}

// The log must have entries, or its list would show no text to measure.
void WindowTextFitTest::ErrorLogAndPlot() {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    NamedTrace trace;
    QVERIFY(trace.Trace.ErrorLog().NumberOfEntries() > 0);
    TimelineFixture fixture;
    frmErrorLog log(trace.Trace, Scale);
    QVERIFY(RunModal(log, [&] { log.ShowErrorLog(fixture.View); }, [&] { VERIFY_FITS(&log); }));

    frmPlot plot(trace.Desktop, Scale);
    // A long title and long axis captions with an empty point table, so that only the captions'
    // fit is tested.
    plot.NewPlot("CPU Utilization (Averaged Over Half Second Intervals)");
    plot.FormatXAxis("Time (Seconds)", frmPlot::Automatic, 0, 0);
    plot.FormatYAxis("Percent CPU Utilization", frmPlot::Fixed, 0, 100);
    PointTable points;
    QVERIFY(RunModal(plot, [&] { plot.ShowPlot(points, 0, 1, 1); }, [&] { VERIFY_FITS(&plot); }));
}

// The two windows share one plot window through the getter lambdas, as ProgramWindows sets them
// up.
void WindowTextFitTest::StatisticsAndCPUUtilization() {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    NamedTrace trace;
    frmPlot plot(trace.Desktop, Scale);
    frmStatistics statistics(trace.Desktop, trace.Trace, [&plot]() -> frmPlot& { return plot; }, nullptr, Scale);
    QVERIFY(RunModal(statistics, [&] { statistics.ShowStatistics(); }, [&] { VERIFY_FITS(&statistics); }));
    frmCPUUtilization cpu(trace.Desktop, trace.Trace, [&plot]() -> frmPlot& { return plot; }, nullptr, Scale);
    QVERIFY(RunModal(cpu, [&] { cpu.ShowCPUUtilization(); }, [&] { VERIFY_FITS(&cpu); }));
}

// The same dialog is opened once on tab 1 and once on tab 2, with both hex fields filled before
// each check.
void WindowTextFitTest::Properties() {
    NamedTrace trace;
    trace.Table.SetName(0, "Task A");  // the name field scrolls a longer name
    ScriptedAnalyzerWindows windows;
    frmProperties properties(trace.Table, trace.Desktop, windows);
    cAgt16700IF analyzer;
    analyzer.Reset();
    for (const std::int16_t tab : {1, 2}) {
        QVERIFY(RunModal(properties, [&] { properties.ShowProperties(analyzer, tab, 0); }, [&] {
            for (const char* hex : {"Text2", "Text3"}) properties.findChild<QLineEdit*>(hex)->setText("DDDDDDDD");
            VERIFY_FITS(&properties);
        }));
    }
}

// The progress window is not modal, so it is shown, checked and hidden directly; the list is
// opened modally with two modules in it.
void WindowTextFitTest::AnalyzerWindows() {
    const TwipScale Scale = TwipScale::ForApplicationFont();
    frmAgt16700Progress progress(nullptr, Scale);
    progress.show();
    progress.UpdateProgress("Downloading Data...", 40);
    VERIFY_FITS(&progress);
    progress.hide();

    RecordingDesktop desktop;
    SimulatedAnalyzer server;
    server.AddModule("Analyzer<A>");
    server.AddModule("Analyzer<B>");
    server.Connect("lab");
    frmAgt16700List list(Scale);
    QVERIFY(RunModal(list, [&] { list.ShowSelectModule(server, desktop); }, [&] { VERIFY_FITS(&list); }));
}

QTEST_MAIN(WindowTextFitTest)
#include "WindowTextFit_qtest.moc"
