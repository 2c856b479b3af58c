/*
 * Qt Test cases for the plot dialog frmPlot, driven through a RecordingDesktop and the WhileModal
 * helper. Each test calls the dialog in a fixed order. NewPlot comes first, then FormatXAxis and
 * FormatYAxis if needed, then WhileModal to register the checks that must run while the dialog is
 * up, and finally ShowPlot, which opens the dialog modally. The checks after ShowPlot read what
 * the dialog left behind: the drawn points (each counted row divided by the X and Y scales), axis
 * limits, the pointer readout, the clipboard and PDF output, the layout and the window size.
 */
#include "ui/dialogs/frmPlot.h"

#include "ModalScript.h"
#include "PdfFile.h"
#include "model/NumberFormat.h"
#include "services/ScriptedDialogHost.h"
#include "support/RecordingDesktop.h"
#include "ui/dialogs/PlotChart.h"

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QLineSeries>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <cmath>

namespace {

// Ten rows: (1000 i, 10 i).
PointTable TenRows() {
    // With X scale 1000 and Y scale 2, row i becomes (i, 5 i); for example row 2 is (2000, 20) and
    // is drawn at (2, 10).
    PointTable table(10);
    for (int i = 0; i < 10; ++i) table.Set(i, 1000.0 * i, 10.0 * i);
    return table;
}

// Puts user text on the clipboard beforehand, so a test can tell whether the dialog replaced it or
// left it alone; the clipboard takes ownership of the QMimeData.
void PutText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Read after ShowPlot returns, so it holds whatever the dialog's Copy or Print left on the
// clipboard.
const QMimeData* Clipboard() { return QGuiApplication::clipboard()->mimeData(); }

}  // namespace

class frmPlotTest : public QObject {
    Q_OBJECT

    RecordingDesktop m_Desktop;

    // Finds the button by object name; the names used below must match the dialog's own object
    // names, or findChild returns null.
    void Click(frmPlot& plot, const char* button) { plot.findChild<QPushButton*>(button)->click(); }

private slots:
    void PlotsTheCountedRowsDividedByTheScales() {
        frmPlot plot(m_Desktop, TwipScale(15));
        plot.NewPlot("A Width");
        plot.FormatYAxis("Percent", frmPlot::Fixed, 0, 100);
        plot.FormatXAxis("Time in Milliseconds", frmPlot::Automatic, 5, 6);
        bool shown = false;
        QList<QColor> atPoints;  // the picture's pixel where each point lies
        WhileModal(plot, [&] {
            shown = plot.isVisible();
            PlotChart* chart = plot.Chart();
            const QImage picture = chart->ChartPicture();
            // Maps each drawn point from plot units to the chart's position, then to the scene,
            // then to view and picture coordinates, and samples the pixel there.
            for (const QPointF& point : chart->DrawnPoints()) {
                const QPointF scene = chart->chart()->mapToScene(chart->chart()->mapToPosition(point));
                atPoints << picture.pixelColor(chart->viewport()->mapTo(chart, chart->mapFromScene(scene)));
            }
        });
        // Count 3 takes rows 0 to 2, and each is divided by X scale 1000 and Y scale 2: (0,0),
        // (1000,10) and (2000,20) become (0,0), (1,5) and (2,10).
        plot.ShowPlot(TenRows(), 3, 1000, 2);

        QVERIFY(shown);
        QCOMPARE(plot.windowTitle(), QStringLiteral("Data Plot"));
        PlotChart* chart = plot.Chart();
        QCOMPARE(chart->TitleText(), QStringLiteral("A Width"));
        QCOMPARE(chart->DrawnPoints(), (QList<QPointF>{{0, 0}, {1, 5}, {2, 10}}));
        // The line runs through the point inside the plot area (the others lie
        // on its edges).
        QCOMPARE(atPoints.value(1), QColor(0, 0, 255));
        QCOMPARE(chart->Series()->pen().color(), QColor(0, 0, 255));
        QCOMPARE(chart->XAxis()->titleText(), QStringLiteral("Time in Milliseconds"));
        QCOMPARE(chart->YAxis()->titleText(), QStringLiteral("Percent"));
        // Fixed: the limits whatever the data; Automatic: chosen from the points.
        QCOMPARE(chart->YAxis()->min(), 0.0);
        QCOMPARE(chart->YAxis()->max(), 100.0);
        // Automatic ignores the 5 and 6 passed to FormatXAxis: the range only has to cover x from
        // 0 to 2 and must stay below 5.
        QVERIFY(chart->XAxis()->min() <= 0 && chart->XAxis()->max() >= 2);
        QVERIFY(chart->XAxis()->max() < 5);
        // Copied text keeps the unscaled table values, one "x,y" line per counted row, each ending
        // in CRLF.
        QCOMPARE(plot.CopyText(), std::string("0,0\r\n1000,10\r\n2000,20\r\n"));
    }

    void NewPlotStartsEmpty() {
        frmPlot plot(m_Desktop);
        plot.NewPlot("First");
        plot.FormatXAxis("x", frmPlot::Automatic, 0, 0);
        plot.FormatYAxis("y", frmPlot::Automatic, 0, 0);
        WhileModal(plot, [] {});
        plot.ShowPlot(TenRows(), 10, 1, 1);
        // A second NewPlot on the same dialog must drop the first plot's title and points.
        plot.NewPlot("Second");
        WhileModal(plot, [] {});
        // An empty table with count 0 gives no points and an empty copy text.
        plot.ShowPlot(PointTable(), 0, 1, 1);
        QCOMPARE(plot.Chart()->TitleText(), QStringLiteral("Second"));
        QVERIFY(plot.Chart()->DrawnPoints().isEmpty());
        QCOMPARE(plot.CopyText(), std::string());
    }

    void CountBeyondTheTableIsHeldToItsRows() {
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        WhileModal(plot, [] {});
        // A count of 25 over a ten-row table draws only the ten rows.
        plot.ShowPlot(TenRows(), 25, 1, 1);
        QCOMPARE(plot.Chart()->DrawnPoints().size(), 10);
    }

    void ReadoutShowsThePositionInPlotUnits() {
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        // Emits the chart's signal directly, without showing the dialog; the readout rounds to
        // four decimals, so 0.00004 shows as 0.0000 and 1234.56789 as 1234.5679.
        emit plot.Chart()->PositionEvent(1.5, -2);
        QCOMPARE(plot.Chart()->Readout(), QStringLiteral("X = 1.5000   Y = -2.0000"));
        emit plot.Chart()->PositionEvent(0.00004, 1234.56789);
        QCOMPARE(plot.Chart()->Readout(), QStringLiteral("X = 0.0000   Y = 1234.5679"));
    }

    void MovingThePointerOverThePlotUpdatesTheReadout() {
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        plot.FormatXAxis("x", frmPlot::Fixed, 0, 10);
        plot.FormatYAxis("y", frmPlot::Fixed, 0, 100);
        QString readout;
        WhileModal(plot, [&] {
            PlotChart* chart = plot.Chart();
            // The fixed axes (0 to 10 and 0 to 100) make the plot position of (2.5, 40) known; it
            // is mapped to viewport pixels and a mouse move is sent there.
            const QPointF scene = chart->chart()->mapToScene(chart->chart()->mapToPosition(QPointF(2.5, 40)));
            const QPoint at = chart->mapFromScene(scene);
            QMouseEvent move(QEvent::MouseMove, at, chart->viewport()->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(chart->viewport(), &move);
            readout = chart->Readout();
        });
        plot.ShowPlot(PointTable(), 0, 1, 1);
        // Within a pixel of the point: the format is "X = 0.0000   Y = 0.0000".
        const QRegularExpressionMatch match =
            QRegularExpression(R"(^X = (-?\d+\.\d{4})   Y = (-?\d+\.\d{4})$)").match(readout);
        QVERIFY2(match.hasMatch(), qPrintable(readout));
        // The tolerances allow for the point landing on a whole pixel.
        QVERIFY(std::abs(match.captured(1).toDouble() - 2.5) < 0.1);
        QVERIFY(std::abs(match.captured(2).toDouble() - 40) < 1);
    }

    void CopyPutsPictureTextAndCsv() {
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        // Copy is clicked while the dialog is up; count 2 limits the copy to rows 0 and 1.
        WhileModal(plot, [&] { Click(plot, "CopyButton"); });
        plot.ShowPlot(TenRows(), 2, 1, 1);
        const QMimeData* data = Clipboard();
        QVERIFY(data->hasImage());
        QCOMPARE(data->text(), QStringLiteral("0,0\r\n1000,10\r\n"));
        // The CSV format holds the same 14 characters plus a trailing NUL byte, 15 bytes in all.
        QCOMPARE(data->data("text/csv"), QByteArray("0,0\r\n1000,10\r\n\0", 15));
        // No message box may be shown on a successful copy.
        QVERIFY(m_Desktop.Boxes.empty());
    }

    void CopyOfNoRowsPutsPictureAndEmptyTextOnly() {
        PutText(QStringLiteral("user's text"));
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        WhileModal(plot, [&] { Click(plot, "CopyButton"); });
        // Count 0: the copy must still replace the user's text, with a picture and an empty
        // text/plain, and offer no text/csv.
        plot.ShowPlot(TenRows(), 0, 1, 1);
        const QMimeData* data = Clipboard();
        QVERIFY(data->hasImage());
        QVERIFY(data->formats().contains("text/plain"));
        QCOMPARE(data->text(), QString());
        QVERIFY(!data->formats().contains("text/csv"));
    }

    // With "," as the decimal separator a number holds a comma: it is quoted.
    void CopyQuotesNumbersWithTheDecimalComma() {
        // The decimal separator is global state; it is set back to "." before QCOMPARE, because a
        // failing QCOMPARE returns at once and would leave "," in place for later tests.
        NumberFormat::SetDecimalSeparator(',');
        PointTable table(1);
        table.Set(0, 1.5, 2);
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        WhileModal(plot, [] {});
        plot.ShowPlot(table, 1, 1, 1);
        const std::string text = plot.CopyText();
        NumberFormat::SetDecimalSeparator('.');
        QCOMPARE(text, std::string("\"1,5\",2\r\n"));
    }

    void PrintGoesToTheChosenPrinterAndLeavesTheClipboard() {
        QTemporaryDir folder;
        const QString pdf = folder.filePath("plot.pdf");
        ScriptedDialogHost dialogs;
        // Scripts the print dialog's answer: confirm it and send the output to a PDF file in the
        // temporary folder.
        dialogs.ConfirmPrint(PrintToPdf(pdf));
        PutText(QStringLiteral("user's text"));
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        WhileModal(plot, [&] { Click(plot, "PrintButton"); });
        plot.ShowPlot(TenRows(), 10, 1, 1);

        QCOMPARE(dialogs.PrintRequests.size(), std::size_t(1));
        // The request's flags must equal this exact value.
        QCOMPARE(dialogs.PrintRequests[0].Flags, 0x1C010C);
        QVERIFY(IsPdf(pdf));
        // Printing must leave the clipboard as the user left it: same text, no picture.
        QCOMPARE(Clipboard()->text(), QStringLiteral("user's text"));
        QVERIFY(!Clipboard()->hasImage());
        QVERIFY(m_Desktop.Boxes.empty());
    }

    void PrintDialogOffersTheFileOfTheLastPrint() {
        QTemporaryDir folder;
        const QString first = folder.filePath("first.pdf");
        const QString second = folder.filePath("second.pdf");
        ScriptedDialogHost dialogs;
        dialogs.ConfirmPrint(PrintToPdf(first));
        QString offered;
        // The second print records the file name the printer already holds before writing to the
        // second file; it must equal the first file, so printer settings carry over between
        // prints.
        dialogs.ConfirmPrint([&](QPrinter& printer) {
            offered = printer.outputFileName();
            PrintToPdf(second)(printer);
        });
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        WhileModal(plot, [&] {
            Click(plot, "PrintButton");
            Click(plot, "PrintButton");
        });
        plot.ShowPlot(TenRows(), 10, 1, 1);
        QCOMPARE(offered, first);
        QVERIFY(IsPdf(first));
        QVERIFY(IsPdf(second));
    }

    void CancelledPrintPrintsNothing() {
        QTemporaryDir folder;
        ScriptedDialogHost dialogs;
        dialogs.CancelPrint();
        frmPlot plot(m_Desktop);
        plot.NewPlot("t");
        // DoEvents calls are counted beforehand; a cancelled print must not add any.
        const int events = m_Desktop.DoEventsCalls;
        WhileModal(plot, [&] { Click(plot, "PrintButton"); });
        plot.ShowPlot(TenRows(), 10, 1, 1);
        QCOMPARE(dialogs.PrintRequests.size(), std::size_t(1));
        QCOMPARE(m_Desktop.DoEventsCalls, events);
        // A cancelled print writes nothing to the folder.
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void LayoutFollowsTheClientArea() {
        frmPlot plot(m_Desktop, TwipScale(15));
        plot.resize(600, 400);
        plot.show();
        // The chart has an 8-pixel margin on each side (600 - 16 = 584 wide) and ends 40 pixels
        // above the bottom (8 + 352 = 360), leaving that strip for the buttons.
        QCOMPARE(plot.Chart()->geometry(), QRect(8, 8, 584, 352));
        // The buttons sit 33 pixels above the bottom edge and step 88 pixels leftwards from the
        // right: OK at 89, Copy at 177, Print at 265.
        QCOMPARE(plot.findChild<QPushButton*>("OKButton")->pos(), QPoint(600 - 89, 400 - 33));
        QCOMPARE(plot.findChild<QPushButton*>("CopyButton")->pos(), QPoint(600 - 177, 400 - 33));
        QCOMPARE(plot.findChild<QPushButton*>("PrintButton")->pos(), QPoint(600 - 265, 400 - 33));
        plot.hide();
    }

    // A series of one point draws that point in the trace colour.
    void ASinglePointShows() {
        frmPlot plot(m_Desktop, TwipScale(15));
        plot.NewPlot("One Pair");
        plot.FormatXAxis("Seconds", frmPlot::Automatic, 0, 0);
        plot.FormatYAxis("Percent", frmPlot::Fixed, 0, 100);
        PointTable one(1);
        one.Set(0, 0.25, 40);
        int blue = 0;
        WhileModal(plot, [&] {
            const QImage picture = plot.Chart()->ChartPicture();
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) blue += picture.pixelColor(x, y) == QColor(0, 0, 255);
        });
        plot.ShowPlot(one, 1, 1, 1);
        QVERIFY(blue > 0);
    }

    // Each plot starts from the axes' own ticks, not those the last plot chose.
    void AxisTicksDoNotCarryOverToTheNextPlot() {
        frmPlot plot(m_Desktop, TwipScale(15));
        // Sets up and shows one whole plot, using every row of the table.
        const auto show = [&](std::int32_t mode, double max, const PointTable& rows) {
            plot.NewPlot("Plot");
            plot.FormatXAxis("X", frmPlot::Automatic, 0, 0);
            plot.FormatYAxis("Y", mode, 0, max);
            WhileModal(plot, [] {});
            plot.ShowPlot(rows, rows.Rows(), 1, 1);
        };
        PointTable odd(2);
        odd.Set(0, 0, 0.7);
        odd.Set(1, 3, 2.9);
        // Automatic limits over 0.7 to 2.9 make the axis choose its own ticks; the fixed 0 to 100
        // plot that follows must not inherit them.
        show(frmPlot::Automatic, 0, odd);
        show(frmPlot::Fixed, 100, TenRows());
        QCOMPARE(plot.Chart()->YAxis()->tickCount(), 5);  // 0, 25, 50, 75, 100
    }

    // The window opens at its design size, whatever size it was given before.
    void OpensAtItsDesignSizeEachTime() {
        frmPlot plot(m_Desktop, TwipScale(15));
        plot.NewPlot("Plot");
        QSize opened;
        // The resize during the first opening must not carry over: the second opening is checked
        // for the same design size.
        WhileModal(plot, [&] { opened = plot.size(); plot.resize(300, 200); });
        plot.ShowPlot(TenRows(), 10, 1, 1);
        QCOMPARE(opened, QSize(729, 585));
        WhileModal(plot, [&] { opened = plot.size(); });
        plot.ShowPlot(TenRows(), 10, 1, 1);
        QCOMPARE(opened, QSize(729, 585));
    }
};

QTEST_MAIN(frmPlotTest)
#include "frmPlot_qtest.moc"
