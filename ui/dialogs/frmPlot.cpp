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

namespace {

constexpr int ClientWidthTwips = 10935;
constexpr int ClientHeightTwips = 8775;

}  // namespace

frmPlot::frmPlot(Desktop& desktop, TwipScale Scale)
    : QDialog(nullptr), m_Desktop(desktop), m_Scale(Scale) {
    setObjectName(QStringLiteral("frmPlot"));
    setWindowTitle(QStringLiteral("Data Plot"));
    setSizeGripEnabled(true);
    m_Chart = new PlotChart(this);
    m_Chart->setObjectName(QStringLiteral("ecGraph1"));
    m_PrintButton = NewWindowButton(this, "PrintButton", "Print", m_Scale);
    m_CopyButton = NewWindowButton(this, "CopyButton", "Copy", m_Scale);
    m_OKButton = NewWindowButton(this, "OKButton", "OK", m_Scale);
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);

    connect(m_Chart, &PlotChart::PositionEvent, this,
            [this](double x, double y) { ecGraph1_PositionEvent(x, y); });
    connect(m_PrintButton, &QPushButton::clicked, this,
            [this] { RunGuarded(m_Desktop, [this] { PrintButton_Click(); }); });
    connect(m_CopyButton, &QPushButton::clicked, this,
            [this] { RunGuarded(m_Desktop, [this] { CopyButton_Click(); }); });
    connect(m_OKButton, &QPushButton::clicked, this, &QDialog::accept);
    Layout();
}

frmPlot::~frmPlot() = default;

void frmPlot::NewPlot(const std::string& Title) {
    const QString title = QString::fromStdString(Title);
    m_Chart->ChartClear();
    m_Chart->ChartSetTitle(title);
    m_Chart->ChartSetTitle(title);
    m_Chart->ChartSetTraceStyle(0xFF0000, 1, 1);
    const bool settings[] = {true, true, true, false, false, false, false};
    for (int i = 0; i < PlotChart::DisplaySettings; ++i)
        m_Chart->ChartSetDisplay(static_cast<PlotChart::DisplaySetting>(i), settings[i]);
}

void frmPlot::FormatXAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max) {
    m_Chart->ChartSelectXAxis();
    FormatAxis(Title, ScaleMode, Min, Max);
}

void frmPlot::FormatYAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max) {
    m_Chart->ChartSelectYAxis();
    FormatAxis(Title, ScaleMode, Min, Max);
}

void frmPlot::FormatAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max) {
    m_Chart->ChartSetAxisTitle(QString::fromStdString(Title));
    m_Chart->ChartSetAxisVisible(true);
    m_Chart->ChartSetAxisScaleMode(ScaleMode);
    if (ScaleMode == Fixed) {
        m_Chart->ChartSetAxisMin(Min);
        m_Chart->ChartSetAxisMax(Max);
    }
}

void frmPlot::ShowPlot(const PointTable& PlotData, double Count, std::int32_t XScale, std::int32_t YScale) {
    m_PlotData = PlotData;
    const double rows = std::isfinite(Count) ? std::clamp(Count, 0.0, double(PlotData.Rows())) : 0.0;
    m_PlotCount = static_cast<std::int32_t>(rows);
    const double xScale = XScale == 0 ? 1 : XScale;
    const double yScale = YScale == 0 ? 1 : YScale;
    for (std::int32_t i = 0; i < m_PlotCount; ++i)
        m_Chart->ChartAddPoint(PlotData.X(i) / xScale, PlotData.Y(i) / yScale);
    m_Chart->ChartDraw();
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);
    exec();
}

std::string frmPlot::CopyText() const {
    std::string text;
    for (std::int32_t i = 0; i < m_PlotCount; ++i)
        text += ListReport::CopyLine({NumberFormat::General(m_PlotData.X(i)), NumberFormat::General(m_PlotData.Y(i))});
    return text;
}

void frmPlot::ecGraph1_PositionEvent(double X, double Y) {
    m_Chart->ChartSetReadout(QString::fromStdString("X = " + NumberFormat::Fixed(X, 4) + "   Y = " +
                                                    NumberFormat::Fixed(Y, 4)));
}

void frmPlot::PrintButton_Click() {
    // The chart's picture goes straight to the printer; the clipboard is left alone.
    PrintPictureCommand(m_Desktop, [this] { return m_Chart->ChartPicture(); });
}

void frmPlot::CopyButton_Click() {
    const std::string text = CopyText();
    auto contents = std::make_unique<QMimeData>();
    AddPictureTo(*contents, m_Chart->ChartPicture());
    CopyTextToClipboard(*contents, text);
    std::exception_ptr failure;
    try {
        cCustomClipboard clipboard(*contents);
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
    ListWindowLayout::Place(this, m_Scale, m_Chart, {m_OKButton, m_CopyButton, m_PrintButton});
}
