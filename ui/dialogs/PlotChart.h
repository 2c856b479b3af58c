#pragma once

#include "model/PlotLine.h"
#include "ui/dialogs/AxisScaleMode.h"

#include <QChartView>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

class QGraphicsSimpleTextItem;
class PlotTrace;
class QLineSeries;
class QValueAxis;

// The X-Y chart of the plot window: one trace on two value axes, a title and
// a readout, driven by the operations the window uses. Points collect with
// ChartAddPoint and show with ChartDraw. The line is drawn by PlotTrace; the
// chart's own line series shows a single point and point markers.
class PlotChart : public QChartView {
    Q_OBJECT

public:
    enum DisplaySetting { Title, Axes, Grid, Legend, PointMarkers, Animation, Shadow, DisplaySettings };

    explicit PlotChart(QWidget* parent = nullptr);

    void ChartClear();
    void ChartSetTitle(const QString& Text);
    // Colour RGB with red in the low byte; one trace drawn as a line of Width.
    void ChartSetTraceStyle(std::int32_t Color, std::int16_t Trace, std::int16_t Width);
    void ChartSetDisplay(DisplaySetting Setting, bool On);
    void ChartSelectXAxis();
    void ChartSelectYAxis();
    void ChartSetAxisTitle(const QString& Text);
    void ChartSetAxisVisible(bool On);
    // A PlotAxis::AxisScaleMode.
    void ChartSetAxisScaleMode(std::int32_t Mode);
    void ChartSetAxisMin(double Value);
    void ChartSetAxisMax(double Value);
    void ChartAddPoint(double X, double Y);
    void ChartDraw();
    void ChartSetReadout(const QString& Text);
    // The chart's current picture.
    QImage ChartPicture();

    // What the chart shows.
    QString TitleText() const;
    QString Readout() const;
    QList<QPointF> DrawnPoints() const;
    QValueAxis* XAxis() const { return m_XAxis; }
    QValueAxis* YAxis() const { return m_YAxis; }
    QLineSeries* Series() const { return m_Series; }

signals:
    // The pointer at (X, Y) in plot units.
    void PositionEvent(double X, double Y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Axis {
        std::int32_t Mode = PlotAxis::Automatic;
        double Min = 0;
        double Max = 1;
    };
    Axis& Selected() { return m_SelectedX ? m_X : m_Y; }
    QValueAxis* SelectedAxis() const { return m_SelectedX ? m_XAxis : m_YAxis; }
    void ApplyRange(QValueAxis* Target, const Axis& Settings, double DataMin, double DataMax);

    QLineSeries* m_Series;
    QValueAxis* m_XAxis;
    QValueAxis* m_YAxis;
    QGraphicsSimpleTextItem* m_Readout;
    Axis m_X;
    Axis m_Y;
    bool m_SelectedX = true;
    bool m_PointMarkers = false;
    QPen m_TracePen;
    PlotTrace* m_Trace;
    // Every point added; the first m_DrawnCount of them were drawn.
    std::vector<PlotLine::Point> m_Points;
    std::size_t m_DrawnCount = 0;
};
