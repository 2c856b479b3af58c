/*
 * Drives the statistics window against a small fixed trace and checks the list it fills, the two
 * plot selectors, the Copy, Print and Plot buttons and the layout. Each test builds a Session in
 * which the fixture, the plot window and the statistics window all use the fixture's desktop.
 * WhileModal must be called before a modal show so that its action runs while the window is up,
 * and the show returns once that action has closed it. Results are read inside the action or after
 * the show, because the list keeps its rows once the window is closed. The last test calls
 * ListReport's column fitting directly and compares it with Qt's own sizing.
 */
#include "ui/dialogs/frmStatistics.h"

#include "ModalScript.h"
#include "PdfFile.h"
#include "model/AnalysisTrace.h"
#include "model/FlatChains.h"
#include "services/ScriptedDialogHost.h"
#include "services/cCustomClipboard.h"
#include "ui/dialogs/ListReport.h"
#include "ui/dialogs/PlotChart.h"
#include "ui/dialogs/frmPlot.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>

#include <algorithm>
#include <memory>

namespace {

// PerfID indexes in the fixture's table; the first combo's item data is compared against them.
constexpr int A = 0, B = 1;

// Column titles in order: the name, four width columns, four interval columns and two edge counts,
// eleven in all, with "Std Dev" appearing twice.
const QStringList Titles{"Performance ID", "Min Width", "Max Width", "Ave Width", "Std Dev",
                         "Min Interval", "Max Interval", "Ave Interval", "Std Dev",
                         "Rising Edge Count", "Falling Edge Count"};

// A runs 0-1500 and 10000-12500; "B, main" rises and falls at 3000; C does
// not occur and is hidden.
struct Session {
    // Declared first because members are built in declaration order, and Plot and Window both take
    // the fixture's desktop.
    AnalysisTrace Fixture;
    frmPlot Plot{Fixture.Desktop, TwipScale(15)};
    // The window reaches the plot through a callback that returns Session::Plot, so tests can
    // script that same plot window with WhileModal.
    frmStatistics Window{Fixture.Desktop, Fixture.Trace, [this]() -> frmPlot& { return Plot; }, nullptr,
                         TwipScale(15)};

    Session() {
        Fixture.Table.SetName(B, "B, main");
        // Reading times as microseconds, as the expected text does: A has widths of 1500 and 2500
        // and one interval of 10000 between its two rises, while B rises and falls at the same
        // time, 3000.
        Fixture.Rise(A, 0).Fall(A, 1500).Rise(B, 3000).Fall(B, 3000).Rise(A, 10000).Fall(A, 12500).Refresh();
        // Drops any boxes the setup raised, so tests that expect no box start from none.
        Fixture.Desktop.Boxes.clear();
    }

    QTreeWidget* List() { return Window.findChild<QTreeWidget*>("ListView1"); }
    QComboBox* Combo(const char* name) { return Window.findChild<QComboBox*>(name); }
    void Click(const char* button) { Window.findChild<QPushButton*>(button)->click(); }

    // Reads every cell of every top-level row as text, in column order.
    QList<QStringList> Rows() {
        QList<QStringList> rows;
        for (int r = 0; r < List()->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < List()->columnCount(); ++c) cells << List()->topLevelItem(r)->text(c);
            rows << cells;
        }
        return rows;
    }

    // Shows the window, runs Act while it shows and closes it.
    void Show(std::function<void()> Act = [] {}) {
        // The action is registered before the modal show, because the show blocks until the window
        // closes.
        WhileModal(Window, std::move(Act));
        Window.ShowStatistics();
    }
};

// Worked: widths of 1.5 and 2.5 ms average 2.0. Their deviations of ±0.5 give a sample variance of
// (0.25 + 0.25) / (2 − 1) = 0.5, whose root is 707.107 us. The single interval, from 0 to 10000,
// gives 10.000 ms with zero deviation.
const QStringList RowA{"A",         "1.500 ms",  "2.500 ms",  "2.000 ms", "707.107 us", "10.000 ms",
                       "10.000 ms", "10.000 ms", "0.000 ns",  "2",        "2"};
// B has one rise and one fall, yet every cell except the two counts shows "-".
const QStringList RowB{"B, main", "-", "-", "-", "-", "-", "-", "-", "-", "1", "1"};

}  // namespace

class frmStatisticsTest : public QObject {
    Q_OBJECT

private slots:
    void ListsEveryVisiblePerfID() {
        Session session;
        QList<QStringList> rows;
        QStringList combo1, combo2;
        QList<int> indexes;
        // The combos are read while the window is up: the first starts on its first item and the
        // second on Interval.
        session.Show([&] {
            rows = session.Rows();
            for (int i = 0; i < session.Combo("Combo1")->count(); ++i) {
                combo1 << session.Combo("Combo1")->itemText(i);
                indexes << session.Combo("Combo1")->itemData(i).toInt();
            }
            for (int i = 0; i < session.Combo("Combo2")->count(); ++i) combo2 << session.Combo("Combo2")->itemText(i);
            QCOMPARE(session.Combo("Combo1")->currentIndex(), 0);
            QCOMPARE(session.Combo("Combo2")->currentText(), QStringLiteral("Interval"));
        });
        QCOMPARE(session.Window.windowTitle(), QStringLiteral("Statistics"));
        QStringList titles;
        for (int c = 0; c < session.List()->columnCount(); ++c) titles << session.List()->headerItem()->text(c);
        QCOMPARE(titles, Titles);
        // C is hidden and gets no row; the rows follow table order.
        QCOMPARE(rows, (QList<QStringList>{RowA, RowB}));
        QCOMPARE(combo1, (QStringList{"A", "B, main"}));
        QCOMPARE(indexes, (QList<int>{A, B}));
        QCOMPARE(combo2, (QStringList{"Interval", "Width"}));
        // The busy pointer was taken once, without nesting, and released by the end.
        QCOMPARE(session.Fixture.Desktop.MaxBusyDepth, 1);
        QCOMPARE(session.Fixture.Desktop.BusyDepth, 0);
    }

    // Showing twice must refill the list and both combos, not append to them.
    void EveryShowStartsAfresh() {
        Session session;
        session.Show();
        session.Show();
        QCOMPARE(session.Rows().size(), 2);
        QCOMPARE(session.Combo("Combo1")->count(), 2);
        QCOMPARE(session.Combo("Combo2")->count(), 2);
    }

    void MarkersAtOneTimeGiveNoStatistics() {
        Session session;
        WhileModal(session.Window, [] {});
        session.Window.ShowStatisticsM2M(5000, 5000);
        // Ten cells follow the name: eight "-" for the width and interval columns and 0 for each
        // edge count.
        const QStringList empty{"-", "-", "-", "-", "-", "-", "-", "-", "0", "0"};
        QCOMPARE(session.Rows(), (QList<QStringList>{QStringList{"A"} + empty, QStringList{"B, main"} + empty}));
    }

    void BetweenMarkersOnlyTheStatesBetweenCount() {
        Session session;
        WhileModal(session.Window, [] {});
        // The rise at 10000 is not counted, so A keeps one width of 1.5 ms, no interval and one
        // edge each way.
        session.Window.ShowStatisticsM2M(0, 10000);
        QCOMPARE(session.Rows()[0],
                 (QStringList{"A", "1.500 ms", "1.500 ms", "1.500 ms", "0.000 ns", "-", "-", "-", "-", "1", "1"}));
    }

    void CustomStatisticsRow() {
        Session session;
        WhileModal(session.Window, [] {});
        // The custom row has no name, and neither combo is filled.
        session.Window.ShowCustomStatistics(A, 1, B, 1);
        QCOMPARE(session.Rows(), (QList<QStringList>{QStringList{"-", "3.000 ms", "3.000 ms", "3.000 ms", "0.000 ns",
                                                                 "10.000 ms", "10.000 ms", "10.000 ms", "0.000 ns", "2",
                                                                 "2"}}));
        QCOMPARE(session.Combo("Combo1")->count(), 0);
        QCOMPARE(session.Combo("Combo2")->count(), 0);
    }

    void NoVisiblePerfIDLeavesPlotWithoutEffect() {
        Session session;
        // Hiding indexes 0 to 2 puts A and B beside the already hidden C, so the list has no rows.
        for (int i = 0; i < 3; ++i) session.Fixture.Table.Hide(i);
        bool plotShown = false;
        session.Show([&] {
            // Records whether the plot ever became visible; this action only runs if the plot is
            // shown modally.
            WhileModal(session.Plot, [&] { plotShown = session.Plot.isVisible(); });
            session.Click("PlotButton");
            QTest::qWait(20);  // a plot would have shown by now
        });
        QVERIFY(session.Rows().isEmpty());
        QVERIFY(!plotShown);
        QVERIFY(session.Fixture.Desktop.Boxes.empty());
    }

    // Copy: a picture of the list, the text, and the same text under "CSV";
    // a name holding a comma is quoted.
    void CopyPutsPictureTextAndCsv() {
        Session session;
        session.Show([&] { session.Click("CopyButton"); });
        // Fields are joined by commas and each row ends with CRLF; "B, main" holds a comma and is
        // therefore quoted.
        const std::string expected =
            "Performance ID,Min Width,Max Width,Ave Width,Std Dev,Min Interval,Max Interval,Ave Interval,"
            "Std Dev,Rising Edge Count,Falling Edge Count\r\n"
            "A,1.500 ms,2.500 ms,2.000 ms,707.107 us,10.000 ms,10.000 ms,10.000 ms,0.000 ns,2,2\r\n"
            "\"B, main\",-,-,-,-,-,-,-,-,1,1\r\n";
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        QCOMPARE(data->text().toStdString(), expected);
        // The CSV bytes are the text plus one more byte, the terminating NUL of c_str().
        QCOMPARE(data->data("text/csv"), QByteArray(expected.c_str(), qsizetype(expected.size() + 1)));
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        // The picture has the list widget's size, not the window's.
        QCOMPARE(picture.size(), session.List()->size());
        QVERIFY(session.Fixture.Desktop.Boxes.empty());
    }

    // "CSV" cannot be added while another holds the clipboard open: the
    // picture and the text are put all the same and the error is shown.
    void CopyWithTheClipboardHeldStillPutsPictureAndText() {
        Session session;
        QWidget owner;
        QMimeData elsewhere;
        cCustomClipboard holder(elsewhere);
        // Another object holds the clipboard open under its own owner, so the window's attempt to
        // open it fails.
        holder.ClipboardOpen(&owner);
        session.Show([&] { session.Click("CopyButton"); });
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        QVERIFY(data->text().startsWith("Performance ID,"));
        // Only the CSV format is missing, and a single error box is the whole report.
        QVERIFY(!data->formats().contains("text/csv"));
        QCOMPARE(session.Fixture.Desktop.Boxes.size(), std::size_t(1));
        QCOMPARE(session.Fixture.Desktop.Boxes[0].Text, std::string("Unable to Open Clipboard."));
        QCOMPARE(session.Fixture.Desktop.Boxes[0].Title, std::string("Error Message"));
    }

    void PlotShowsThePairsOfTheWholeTrace() {
        Session session;
        QList<QPointF> points;
        QString title, xTitle, yTitle;
        // The plot's action is registered inside the statistics window's action, so it runs when
        // Plot opens the plot modally.
        WhileModal(session.Window, [&] {
            WhileModal(session.Plot, [&] {
                PlotChart* chart = session.Plot.Chart();
                points = chart->DrawnPoints();
                title = chart->TitleText();
                xTitle = chart->XAxis()->titleText();
                yTitle = chart->YAxis()->titleText();
            });
            session.Combo("Combo2")->setCurrentIndex(1);  // Width
            session.Click("PlotButton");
        });
        session.Window.ShowStatisticsM2M(0, 5000);  // the plot still covers the whole trace
        QCOMPARE(title, QStringLiteral("A Width"));
        // x is the time of each of A's rises in ms (0 and 10), and y is the width that follows it
        // (1.5 and 2.5).
        QCOMPARE(points, (QList<QPointF>{{0, 1.5}, {10, 2.5}}));
        QCOMPARE(xTitle, QStringLiteral("Time in Milliseconds"));
        QCOMPARE(yTitle, QStringLiteral("Time in Milliseconds"));
        QCOMPARE(session.Fixture.Desktop.BusyDepth, 0);
    }

    void PlotOfAKindWithoutPairsIsEmpty() {
        Session session;
        QString title, xTitle, yTitle;
        int points = -1;
        session.Show([&] {
            WhileModal(session.Plot, [&] {
                title = session.Plot.Chart()->TitleText();
                points = int(session.Plot.Chart()->DrawnPoints().size());
                xTitle = session.Plot.Chart()->XAxis()->titleText();
                yTitle = session.Plot.Chart()->YAxis()->titleText();
            });
            session.Combo("Combo1")->setCurrentIndex(1);  // "B, main", Interval
            session.Click("PlotButton");
        });
        QCOMPARE(title, QStringLiteral("B, main Interval"));
        // B has no interval, so no point is drawn.
        QCOMPARE(points, 0);
        // Here the axes read microseconds, whereas A's Width plot read milliseconds.
        QCOMPARE(xTitle, QStringLiteral("Time in Microseconds"));
        QCOMPARE(yTitle, QStringLiteral("Time in Microseconds"));
    }

    // The list needs no plot window: it is asked for when Plot is clicked.
    void PlotWindowIsAskedForOnPlot() {
        Session session;
        int asked = 0;
        // A separate window with a counting callback shows exactly when the plot is fetched.
        frmStatistics window(session.Fixture.Desktop, session.Fixture.Trace, [&]() -> frmPlot& {
            ++asked;
            return session.Plot;
        }, nullptr, TwipScale(15));
        int askedWhileListed = -1;
        WhileModal(window, [&] {
            askedWhileListed = asked;
            WhileModal(session.Plot, [] {});
            window.findChild<QPushButton*>("PlotButton")->click();
        });
        window.ShowStatistics();
        // The count is zero while the window only lists and one after Plot.
        QCOMPARE(askedWhileListed, 0);
        QCOMPARE(asked, 1);
    }

    // Closed, the window keeps no copy of the trace's chains: after an import
    // or an Open it would stay beside the new trace's.
    void KeepsNoCopyOfTheTraceOnceClosed() {
        Session session;
        session.Show([&] {
            WhileModal(session.Plot, [] {});
            session.Click("PlotButton");
        });
        // After showing, plotting and closing, a use count of 1 leaves no other shared owner of
        // the trace's chains.
        QCOMPARE(FlatChains::Of(session.Fixture.Trace).use_count(), 1L);
    }

    void PrintPrintsTheListOnThePrinterChosen() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath("statistics.pdf");
        ScriptedDialogHost dialogs;
        // The scripted print dialog is confirmed with a printer that writes a PDF file.
        dialogs.ConfirmPrint(PrintToPdf(pdf));
        Session session;
        session.Show([&] { session.Click("PrintButton"); });
        QCOMPARE(dialogs.PrintRequests.size(), std::size_t(1));
        // The dialog flags are compared as they stand; the main window's print is checked against
        // the same value.
        QCOMPARE(dialogs.PrintRequests[0].Flags, 0x1C010C);
        QVERIFY(IsPdf(pdf));
        QVERIFY(session.Fixture.Desktop.Boxes.empty());
    }

    void LayoutFollowsTheClientArea() {
        Session session;
        session.Window.resize(800, 600);
        session.Window.show();
        // At 800 by 600, an 8-pixel margin gives a width of 800 − 16 = 784, and a height of 552
        // leaves 40 pixels below the list for the buttons and combos.
        QCOMPARE(session.List()->geometry(), QRect(8, 8, 784, 552));
        // OK sits 89 from the right and 33 from the bottom, while Plot and the combos keep fixed x
        // positions.
        QCOMPARE(session.Window.findChild<QPushButton*>("OKButton")->pos(), QPoint(800 - 89, 600 - 33));
        QCOMPARE(session.Window.findChild<QPushButton*>("PlotButton")->pos(), QPoint(312, 600 - 33));
        QCOMPARE(session.Combo("Combo1")->pos(), QPoint(8, 600 - 31));
        QCOMPARE(session.Combo("Combo2")->pos(), QPoint(168, 600 - 31));
        session.Window.hide();
    }

    // Each column as wide as Qt sizes it to its contents, and room asked for
    // every column at the width it needs: titles wider than the cells,
    // cells wider than the titles, and no rows at all.
    void ColumnsAreFittedToTitlesAndCells() {
        const QStringList titles{"Performance ID", "Min", "Rising Edge Count"};
        // Runs first with no rows, then with two rows whose cells are both narrower and wider than
        // their titles.
        for (const QList<QStringList>& rows :
             {QList<QStringList>{}, QList<QStringList>{{"A", "1.500 ms", "7"}, {"A rather long PerfID name", "-", "12"}}}) {
            QWidget parent;
            parent.resize(300, 200);
            QTreeWidget* fitted = ListReport::NewList(&parent, titles);
            // A second, identical list sized by Qt alone serves as the reference.
            QTreeWidget* byQt = ListReport::NewList(&parent, titles);
            for (QTreeWidget* list : {fitted, byQt}) {
                list->resize(280, 180);
                for (const QStringList& row : rows) list->addTopLevelItem(new QTreeWidgetItem(row));
            }
            const int width = ListReport::FitColumns(fitted);
            // Reference width: both frame edges and a vertical scroll bar, plus for each column
            // the wider of its content hint and header hint.
            int needed = 2 * byQt->frameWidth() + byQt->verticalScrollBar()->sizeHint().width();
            const QAbstractItemView& view = *byQt;
            for (int c = 0; c < titles.size(); ++c) {
                byQt->resizeColumnToContents(c);
                needed += std::max(view.sizeHintForColumn(c), byQt->header()->sectionSizeHint(c));
            }
            // Each fitted column must match what resizeColumnToContents gives.
            for (int c = 0; c < titles.size(); ++c)
                QCOMPARE(fitted->header()->sectionSize(c), byQt->header()->sectionSize(c));
            // FitColumns returns the whole width needed.
            QCOMPARE(width, needed);
        }
    }
};

QTEST_MAIN(frmStatisticsTest)
#include "frmStatistics_qtest.moc"
