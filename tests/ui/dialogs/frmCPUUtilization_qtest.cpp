/*
 * Qt tests of the CPU utilization window. Session joins an analysis trace fixture, a plot window
 * and the CPU window, which reaches the plot through a callback. Show scripts an action to run
 * once the window is modal, opens the window and reports whether it was visible then. The worked
 * example gives the percentages most tests check: for each PerfID its share of the trace's time,
 * then the minimum, maximum and average busy percent over half-second intervals. Other tests cover
 * refusing too many intervals, copying, plotting, printing to PDF and the layout.
 */
#include "ui/dialogs/frmCPUUtilization.h"

#include "ModalScript.h"
#include "PdfFile.h"
#include "model/AnalysisTrace.h"
#include "services/ScriptedDialogHost.h"
#include "ui/dialogs/PlotChart.h"
#include "ui/dialogs/frmPlot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>

namespace {

// Indices of PerfIDs in the fixture's table.
constexpr int A = 0, B = 1;

struct Session {
    AnalysisTrace Fixture;
    frmPlot Plot{Fixture.Desktop, TwipScale(15)};
    // Plot is declared before Window, so it exists when the window is built, and the callback
    // returns it by reference each time it is asked.
    frmCPUUtilization Window{Fixture.Desktop, Fixture.Trace, [this]() -> frmPlot& { return Plot; }, nullptr,
                             TwipScale(15)};

    // A runs 0 to 300000, B 400000 to 1200000, the last state; C is hidden.
    void WorkedExample() {
        // Times are in microseconds, 1200000 in all. A: 300000 / 1200000 = 25 %; B: 800000 /
        // 1200000 = 66.667 %. The interval 0 to 500000 is busy 300000 + 100000, which is 80 %;
        // 500000 to 1000000 is all B, 100 %. The average is 1100000 / 1200000 = 91.667 %.
        Fixture.Rise(A, 0).Fall(A, 300000).Rise(B, 400000).Fall(B, 1200000).Refresh();
        // Drops boxes raised while building the trace, so tests see only the window's own.
        Fixture.Desktop.Boxes.clear();
    }

    QTreeWidget* List() { return Window.findChild<QTreeWidget*>("ListView1"); }
    void Click(const char* button) { Window.findChild<QPushButton*>(button)->click(); }

    QList<QStringList> Rows() {
        QList<QStringList> rows;
        for (int r = 0; r < List()->topLevelItemCount(); ++r)
            rows << QStringList{List()->topLevelItem(r)->text(0), List()->topLevelItem(r)->text(1)};
        return rows;
    }

    // shown stays false unless the scripted callback runs while the window is modal. qWait(0) lets
    // pending events run before the result is returned.
    bool Show(std::function<void()> Act = [] {}) {
        bool shown = false;
        WhileModal(Window, [this, &shown, Act = std::move(Act)] {
            shown = Window.isVisible();
            Act();
        });
        Window.ShowCPUUtilization();
        QTest::qWait(0);
        return shown;
    }
};

}  // namespace

class frmCPUUtilizationTest : public QObject {
    Q_OBJECT

private slots:
    void ListsSharesAndTheBoldSummary() {
        Session session;
        session.WorkedExample();
        QVERIFY(session.Show());
        QCOMPARE(session.Window.windowTitle(), QStringLiteral("CPU Utilization"));
        QCOMPARE(session.List()->headerItem()->text(0), QStringLiteral("Performance ID"));
        QCOMPARE(session.List()->headerItem()->text(1), QStringLiteral("CPU Util"));
        QCOMPARE(session.Rows(), (QList<QStringList>{{"A", "25.000 %"},
                                                     {"B", "66.667 %"},
                                                     {"Min CPU", "80.000 %"},
                                                     {"Max CPU", "100.000 %"},
                                                     {"Ave CPU", "91.667 %"}}));
        // Only the three summary rows, from the third row on, are bold, in both columns.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 2; ++c) QCOMPARE(session.List()->topLevelItem(r)->font(c).bold(), r >= 2);
        QVERIFY(session.Fixture.Desktop.Boxes.empty());
        QCOMPARE(session.Fixture.Desktop.BusyDepth, 0);
    }

    void HiddenAndExcludedPerfIDsGetNoRow() {
        Session session;
        session.Fixture.Table.SetCalcCpu(B, false);
        session.WorkedExample();  // C does not occur and is hidden
        // With B excluded, A's 300000 of the 1200000 microseconds gives 25 % both as its share and
        // as the average.
        session.Show();
        // A's run ends before the first interval does: no interval is recorded.
        QCOMPARE(session.Rows(), (QList<QStringList>{
                                     {"A", "25.000 %"}, {"Min CPU", "0.000 %"}, {"Max CPU", "0.000 %"}, {"Ave CPU", "25.000 %"}}));
    }

    void TraceWithoutTimeShowsZero() {
        Session session;
        session.Fixture.Rise(A, 0).Refresh();
        session.Fixture.Desktop.Boxes.clear();
        session.Show();
        QCOMPARE(session.Rows(), (QList<QStringList>{
                                     {"A", "0.000 %"}, {"Min CPU", "0.000 %"}, {"Max CPU", "0.000 %"}, {"Ave CPU", "0.000 %"}}));
    }

    void RefusedCalculationOpensNoWindow() {
        Session session;
        session.Fixture.Rise(A, 0).Fall(A, 1e13).Refresh();  // 20,000,000 intervals
        session.Fixture.Desktop.Boxes.clear();
        // The refusal shows one box, the window never becomes visible, and the busy state is left.
        QVERIFY(!session.Show());
        QCOMPARE(session.Fixture.Desktop.Boxes.size(), std::size_t(1));
        QCOMPARE(session.Fixture.Desktop.BusyDepth, 0);
    }

    void CopyPutsHeaderPerfIDsAndSummary() {
        Session session;
        session.WorkedExample();
        session.Show([&] { session.Click("CopyButton"); });
        const std::string expected =
            "Performance ID,CPU Util\r\nA,25.000 %\r\nB,66.667 %\r\nMin CPU,80.000 %\r\nMax CPU,100.000 %\r\n"
            "Ave CPU,91.667 %\r\n";
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        QCOMPARE(data->text().toStdString(), expected);
        // The text/csv data is the same text followed by a terminating NUL, hence one byte more;
        // an image is put on the clipboard as well.
        QCOMPARE(data->data("text/csv"), QByteArray(expected.c_str(), qsizetype(expected.size() + 1)));
    }

    void PlotShowsTheBusyPercentOfEveryInterval() {
        Session session;
        session.WorkedExample();
        QList<QPointF> points;
        QString title, xTitle, yTitle;
        double yMin = -1, yMax = -1;
        // The plot opens modally from inside the CPU window's modal run, so its script nests
        // inside the outer one and reads the chart before that closes.
        session.Show([&] {
            WhileModal(session.Plot, [&] {
                PlotChart* chart = session.Plot.Chart();
                points = chart->DrawnPoints();
                title = chart->TitleText();
                xTitle = chart->XAxis()->titleText();
                yTitle = chart->YAxis()->titleText();
                yMin = chart->YAxis()->min();
                yMax = chart->YAxis()->max();
            });
            session.Click("PlotButton");
        });
        QCOMPARE(title, QStringLiteral("CPU Utilization (Averaged Over Half Second Intervals)"));
        // Each point is an interval's end in seconds with its busy percent; the partial stretch
        // from 1000000 to 1200000 gives no point.
        QCOMPARE(points, (QList<QPointF>{{0.5, 80}, {1, 100}}));
        QCOMPARE(xTitle, QStringLiteral("Time in Seconds"));
        QCOMPARE(yTitle, QStringLiteral("Percent CPU Utilization"));
        QCOMPARE(yMin, 0.0);
        QCOMPARE(yMax, 100.0);
        // The copied plot data gives the same interval ends in microseconds.
        QCOMPARE(session.Plot.CopyText(), std::string("500000,80\r\n1000000,100\r\n"));
    }

    void OKAndTitleBarCloseBothLeaveTheNextShowRecalculating() {
        Session session;
        session.WorkedExample();
        session.Show([&] { session.Click("OKButton"); });
        // B is excluded after the first closing, so four rows without B on the second showing
        // prove the list was recalculated.
        session.Fixture.Table.SetCalcCpu(B, false);
        session.Fixture.Trace.Refresh();
        session.Fixture.Desktop.Boxes.clear();
        session.Show();  // closed as from the title bar
        QCOMPARE(session.Rows().first(), (QStringList{"A", "25.000 %"}));
        QCOMPARE(session.Rows().size(), 4);
    }

    void PrintPrintsTheListOnThePrinterChosen() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath("cpu.pdf");
        ScriptedDialogHost dialogs;
        // The print dialog is scripted to confirm, printing to this PDF file.
        dialogs.ConfirmPrint(PrintToPdf(pdf));
        Session session;
        session.WorkedExample();
        session.Show([&] { session.Click("PrintButton"); });
        QVERIFY(IsPdf(pdf));
        QVERIFY(session.Fixture.Desktop.Boxes.empty());
    }

    void LayoutFollowsTheClientArea() {
        Session session;
        session.Window.resize(400, 600);
        session.Window.show();
        // In a 400 x 600 client area the list keeps 8 pixels at the left, top and right and 48 at
        // the bottom. The buttons keep fixed offsets from the bottom right corner.
        QCOMPARE(session.List()->geometry(), QRect(8, 8, 384, 552));
        QCOMPARE(session.Window.findChild<QPushButton*>("PlotButton")->pos(), QPoint(400 - 353, 600 - 33));
        QCOMPARE(session.Window.findChild<QPushButton*>("PrintButton")->pos(), QPoint(400 - 265, 600 - 33));
        session.Window.hide();
    }
};

QTEST_MAIN(frmCPUUtilizationTest)
#include "frmCPUUtilization_qtest.moc"
