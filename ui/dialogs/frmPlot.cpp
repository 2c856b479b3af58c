/*
 * Holds the single plot window. Callers clear and title it with NewPlot and set each axis with
 * FormatXAxis and FormatYAxis. They then hand a point table to ShowPlot, which adds the points and
 * runs the window modally. The window keeps the table and the plotted count so that Copy writes
 * the same rows as text. Pointer moves on the chart update the readout. Print and Copy run through
 * RunGuarded: Print sends the chart's picture to the printer, and Copy puts picture, text and a
 * Csv format on the clipboard together.
 */
#include "ui/dialogs/frmPlot.h"

#include "model/NumberFormat.h"
#include "services/ClipboardProcedures.h"
#include "services/PictureProcedures.h"
#include "services/cCustomClipboard.h"
#include "ui/dialogs/ListReport.h"
#include "services/PicturePrint.h"
#include "ui/dialogs/ListWindowLayout.h"
#include "ui/dialogs/PlotChart.h"
#include "ui/dialogs/WindowButton.h"
#include "ui/main/CommandGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

namespace {

constexpr int ClientWidthTwips = 10935;
constexpr int ClientHeightTwips = 8775;

}  // namespace

// With no parent, the window is a top-level window of its own.
frmPlot::frmPlot(Desktop& desktop, TwipScale Scale)
    : QDialog(nullptr), m_Desktop(desktop), m_Scale(Scale) {
    setObjectName(QStringLiteral("frmPlot"));
    setWindowTitle(QStringLiteral("Data Plot"));
    setSizeGripEnabled(true);
    ecGraph1 = new PlotChart(this);
    ecGraph1->setObjectName(QStringLiteral("ecGraph1"));
    PrintButton = NewWindowButton(this, "PrintButton", "Print", m_Scale);
    CopyButton = NewWindowButton(this, "CopyButton", "Copy", m_Scale);
    OKButton = NewWindowButton(this, "OKButton", "OK", m_Scale);
    ListWindowLayout::KeepButtonsShown(this, m_Scale, 3);
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);

    connect(ecGraph1, &PlotChart::PositionEvent, this,
            [this](double x, double y) { ecGraph1_PositionEvent(x, y); });
    connect(PrintButton, &QPushButton::clicked, this,
            [this] { RunGuarded(m_Desktop, [this] { PrintButton_Click(); }); });
    connect(CopyButton, &QPushButton::clicked, this,
            [this] { RunGuarded(m_Desktop, [this] { CopyButton_Click(); }); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    Layout();
}

frmPlot::~frmPlot() = default;

void frmPlot::NewPlot(const std::string& Title) {
    const QString title = QString::fromStdString(Title);
    ecGraph1->ChartClear();
    ecGraph1->ChartSetTitle(title);
    ecGraph1->ChartSetTitle(title);
    ecGraph1->ChartSetTraceStyle(0xFF0000, 1, 1);
    // One flag for each display setting, in the chart's enumeration order: the first three are on
    // and the rest are off.
    const bool settings[] = {true, true, true, false, false, false, false};
    for (int i = 0; i < PlotChart::DisplaySettings; ++i)
        ecGraph1->ChartSetDisplay(static_cast<PlotChart::DisplaySetting>(i), settings[i]);
}

void frmPlot::FormatXAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max) {
    // Selecting the axis decides which axis FormatAxis sets, so it must come first.
    ecGraph1->ChartSelectXAxis();
    FormatAxis(Title, ScaleMode, Min, Max);
}

void frmPlot::FormatYAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max) {
    ecGraph1->ChartSelectYAxis();
    FormatAxis(Title, ScaleMode, Min, Max);
}

void frmPlot::FormatAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max) {
    ecGraph1->ChartSetAxisTitle(QString::fromStdString(Title));
    ecGraph1->ChartSetAxisVisible(true);
    ecGraph1->ChartSetAxisScaleMode(ScaleMode);
    // Min and Max are applied only to a Fixed axis.
    if (ScaleMode == Fixed) {
        ecGraph1->ChartSetAxisMin(Min);
        ecGraph1->ChartSetAxisMax(Max);
    }
}

void frmPlot::ShowPlot(PointTable PlotData, double Count, std::int32_t XScale, std::int32_t YScale) {
    m_PlotData = std::move(PlotData);
    // Count is clamped to the table's rows, and a NaN or infinite count plots nothing. Examples:
    // 12.7 with 10 rows gives 10; 7.9 gives 7 after truncation.
    const double rows = std::isfinite(Count) ? std::clamp(Count, 0.0, double(m_PlotData.Rows())) : 0.0;
    m_PlotCount = static_cast<std::int32_t>(rows);
    // A zero scale counts as 1, so no point is divided by zero.
    const double xScale = XScale == 0 ? 1 : XScale;
    const double yScale = YScale == 0 ? 1 : YScale;
    for (std::int32_t i = 0; i < m_PlotCount; ++i)
        ecGraph1->ChartAddPoint(m_PlotData.X(i) / xScale, m_PlotData.Y(i) / yScale);
    ecGraph1->ChartDraw();
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);
    exec();
}

std::string frmPlot::CopyText() const {
    std::string text;
    // Writes the raw table values, not divided by the scales, for the plotted rows only.
    for (std::int32_t i = 0; i < m_PlotCount; ++i)
        text += ListReport::CopyLine({NumberFormat::General(m_PlotData.X(i)), NumberFormat::General(m_PlotData.Y(i))});
    return text;
}

void frmPlot::ecGraph1_PositionEvent(double X, double Y) {
    // The readout shows X and Y with four decimals.
    ecGraph1->ChartSetReadout(QString::fromStdString("X = " + NumberFormat::Fixed(X, 4) + "   Y = " +
                                                    NumberFormat::Fixed(Y, 4)));
}

void frmPlot::PrintButton_Click() {
    // The chart's picture goes straight to the printer; the clipboard is left alone.
    PrintPictureCommand(m_Desktop, [this] { return ecGraph1->ChartPicture(); });
}

void frmPlot::CopyButton_Click() {
    const std::string text = CopyText();
    // This one mime object collects every format; ownership passes to the system clipboard at the
    // end.
    auto contents = std::make_unique<QMimeData>();
    AddPictureTo(*contents, ecGraph1->ChartPicture());
    CopyTextToClipboard(*contents, text);
    // A failure while adding the custom formats is held until the picture and text already added
    // are on the clipboard, then rethrown to the caller's guard.
    std::exception_ptr failure;
    try {
        cCustomClipboard clipboard(*contents);
        // The Csv format and CF_TEXT both carry the same text as the plain-text copy.
        const std::int32_t format = clipboard.AddFormat("Csv");
        clipboard.ClipboardOpen(this);
        clipboard.SetTextData(format, text);
        clipboard.SetTextData(cCustomClipboard::CF_TEXT, text);
        clipboard.ClipboardClose();
    } catch (...) {
        failure = std::current_exception();
    }
    QGuiApplication::clipboard()->setMimeData(contents.release());
    if (failure) std::rethrow_exception(failure);
}

void frmPlot::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

void frmPlot::Layout() {
    ListWindowLayout::Place(this, m_Scale, ecGraph1, {OKButton, CopyButton, PrintButton});
}
