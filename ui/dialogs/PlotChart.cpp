/*
 * Draws an X-Y plot in a chart view with one line series on two value axes, a PlotTrace item over
 * the plot area and a readout text item. ChartAddPoint only collects points in m_Points. ChartDraw
 * fixes how many of them are drawn, sets each axis range from the finite points or from fixed
 * settings, and hands the points either to the series (a lone point, or point markers) or to the
 * trace. Axis settings go to whichever axis ChartSelectXAxis or ChartSelectYAxis chose last.
 * Pointer moves inside the plot area emit PositionEvent in value units.
 */
#include "ui/dialogs/PlotChart.h"

#include "ui/dialogs/PlotTrace.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// ChartClear restores this count because applyNiceNumbers may have changed it.
constexpr int DefaultTickCount = 5;
// Width of the pen for a lone point, so that its dot is visible.
constexpr int SinglePointPenWidth = 5;
// Above the chart's grid and series, below nothing that shows in the plot area.
constexpr double TraceZValue = 10;

}  // namespace

PlotChart::PlotChart(QWidget* parent) : QChartView(parent) {
    auto* chart = new QChart;
    m_Series = new QLineSeries;
    m_XAxis = new QValueAxis;
    m_YAxis = new QValueAxis;
    // Both axes are added to the chart before the series is attached to them.
    chart->addSeries(m_Series);
    chart->addAxis(m_XAxis, Qt::AlignBottom);
    chart->addAxis(m_YAxis, Qt::AlignLeft);
    m_Series->attachAxis(m_XAxis);
    m_Series->attachAxis(m_YAxis);
    m_XAxis->setLabelFormat(QStringLiteral("%g"));
    m_YAxis->setLabelFormat(QStringLiteral("%g"));
    setChart(chart);
    setRenderHint(QPainter::Antialiasing, false);
    // Move events then arrive without a pressed button, so PositionEvent follows the hovering
    // pointer.
    setMouseTracking(true);
    m_Trace = new PlotTrace(chart, m_XAxis, m_YAxis);
    m_Trace->setZValue(TraceZValue);
    // Keeps the trace's bounding rectangle in step with the plot area.
    connect(chart, &QChart::plotAreaChanged, this, [this] { m_Trace->PlotAreaChanged(); });
    m_Readout = new QGraphicsSimpleTextItem(chart);
    m_Readout->setPos(8, 4);
    // Needs m_Trace and m_Readout, so it comes last.
    ChartClear();
}

void PlotChart::ChartClear() {
    m_Points = {};  // gives the memory of a large plot back
    m_DrawnCount = 0;
    // The trace keeps a pointer to m_Points, so its count drops to 0 along with the vector.
    m_Trace->SetPoints(m_Points, 0);
    m_Series->clear();
    // Both axes return to automatic scaling with Min 0 and Max 1.
    m_X = Axis{};
    m_Y = Axis{};
    m_XAxis->setTitleText(QString());
    m_YAxis->setTitleText(QString());
    // Nice numbers of the last plot changed the tick counts.
    for (QValueAxis* axis : {m_XAxis, m_YAxis}) {
        axis->setTickCount(DefaultTickCount);
        axis->setRange(0, 1);
    }
    m_Readout->setText(QString());
    // Later axis settings go to the X axis.
    m_SelectedX = true;
}

void PlotChart::ChartSetTitle(const QString& Text) { chart()->setTitle(Text); }

// Trace is ignored. Example: Color 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. A Width
// below 1 becomes 1.
void PlotChart::ChartSetTraceStyle(std::int32_t Color, std::int16_t, std::int16_t Width) {
    const QColor color(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    m_TracePen = QPen(color);
    m_TracePen.setWidth(std::max<int>(1, Width));
    m_Series->setPen(m_TracePen);
    m_Trace->SetPen(m_TracePen);
}

void PlotChart::ChartSetDisplay(DisplaySetting Setting, bool On) {
    switch (Setting) {
        case Title:
            // Turning Title on restores nothing; the text returns only with ChartSetTitle.
            if (!On) chart()->setTitle(QString());
            break;
        case Axes:
            m_XAxis->setVisible(On);
            m_YAxis->setVisible(On);
            break;
        case Grid:
            m_XAxis->setGridLineVisible(On);
            m_YAxis->setGridLineVisible(On);
            break;
        case Legend: chart()->legend()->setVisible(On); break;
        case PointMarkers:
            // Stored because ChartDraw sets the series' point visibility again on each draw.
            m_PointMarkers = On;
            m_Series->setPointsVisible(On);
            break;
        case Animation: chart()->setAnimationOptions(On ? QChart::AllAnimations : QChart::NoAnimation); break;
        case Shadow: chart()->setDropShadowEnabled(On); break;
        case DisplaySettings: break;
    }
}

void PlotChart::ChartSelectXAxis() { m_SelectedX = true; }
void PlotChart::ChartSelectYAxis() { m_SelectedX = false; }
void PlotChart::ChartSetAxisTitle(const QString& Text) { SelectedAxis()->setTitleText(Text); }
void PlotChart::ChartSetAxisVisible(bool On) { SelectedAxis()->setVisible(On); }
// These settings only take effect at the next ChartDraw.
void PlotChart::ChartSetAxisScaleMode(std::int32_t Mode) { Selected().Mode = Mode; }
void PlotChart::ChartSetAxisMin(double Value) { Selected().Min = Value; }
void PlotChart::ChartSetAxisMax(double Value) { Selected().Max = Value; }
// The point shows only after the next ChartDraw.
void PlotChart::ChartAddPoint(double X, double Y) { m_Points.push_back({X, Y}); }

void PlotChart::ChartDraw() {
    // Points added after this call stay beyond m_DrawnCount until the next draw.
    m_DrawnCount = m_Points.size();
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (std::size_t k = 0; k < m_DrawnCount; ++k) {
        const PlotLine::Point& point = m_Points[k];
        // NaN or infinite coordinates take no part in the ranges.
        if (!std::isfinite(point.X) || !std::isfinite(point.Y)) continue;
        if (!any) {
            minX = maxX = point.X;
            minY = maxY = point.Y;
            any = true;
        }
        minX = std::min(minX, point.X);
        maxX = std::max(maxX, point.X);
        minY = std::min(minY, point.Y);
        maxY = std::max(maxY, point.Y);
    }
    if (!any) minX = maxX = minY = maxY = 0;
    ApplyRange(m_XAxis, m_X, minX, maxX);
    ApplyRange(m_YAxis, m_Y, minY, maxY);
    // A line through one point draws nothing: that point shows as a dot.
    const bool single = m_DrawnCount == 1;
    QPen pen = m_TracePen;
    // Example: a pen of width 2 draws a lone point 5 wide.
    if (single) pen.setWidth(std::max(pen.width(), SinglePointPenWidth));
    m_Series->setPen(pen);
    m_Series->setPointsVisible(m_PointMarkers || single);
    // The series draws its points only where markers show them.
    m_Series->replace(single || m_PointMarkers ? DrawnPoints() : QList<QPointF>());
    m_Trace->SetPoints(m_Points, single || m_PointMarkers ? 0 : m_DrawnCount);
}

QList<QPointF> PlotChart::DrawnPoints() const {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(m_DrawnCount));
    for (std::size_t k = 0; k < m_DrawnCount; ++k) points.append(QPointF(m_Points[k].X, m_Points[k].Y));
    return points;
}

// Fixed mode applies only with finite bounds and Min below Max, so Fixed 5 to 5 falls back to the
// data range.
void PlotChart::ApplyRange(QValueAxis* Target, const Axis& Settings, double DataMin, double DataMax) {
    if (Settings.Mode == PlotAxis::Fixed && std::isfinite(Settings.Min) && std::isfinite(Settings.Max) &&
        Settings.Min < Settings.Max) {
        Target->setRange(Settings.Min, Settings.Max);
        return;
    }
    // Examples: 4 to 4 becomes 2 to 6, -4 becomes -6 to -2, and 0 becomes 0 to 1.
    if (DataMin == DataMax) {
        // A single value: a range of one unit around it (0 to 1 for nothing).
        DataMax = DataMin == 0 ? 1 : DataMax + std::abs(DataMax) * 0.5;
        DataMin = DataMin == 0 ? 0 : DataMin - std::abs(DataMin) * 0.5;
    }
    Target->setRange(DataMin, DataMax);
    // This may widen the range and change the tick count.
    Target->applyNiceNumbers();
}

void PlotChart::ChartSetReadout(const QString& Text) { m_Readout->setText(Text); }

QImage PlotChart::ChartPicture() { return grab().toImage(); }

QString PlotChart::TitleText() const { return chart()->title(); }
QString PlotChart::Readout() const { return m_Readout->text(); }

// Maps the view position to the scene and then to chart coordinates. mapToValue uses the axes
// attached to m_Series.
void PlotChart::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    const QPointF chartPoint = chart()->mapFromScene(scenePoint);
    if (!chart()->plotArea().contains(chartPoint)) return;
    const QPointF value = chart()->mapToValue(chartPoint, m_Series);
    emit PositionEvent(value.x(), value.y());
}
