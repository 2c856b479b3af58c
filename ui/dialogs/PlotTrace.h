#pragma once

#include "model/PlotLine.h"

#include <QGraphicsItem>
#include <QPen>

#include <cstdint>
#include <optional>
#include <vector>

class QChart;
class QValueAxis;

// The trace of a plot: the line through its points over the chart's plot
// area, drawn in device pixels from pixel centre to pixel centre and cut at
// the plot area. Each pixel column holds at most the four points that give
// its pixels (PlotLine), so a plot of a million points draws in a moment.
class PlotTrace : public QGraphicsItem {
public:
    PlotTrace(QChart* Chart, QValueAxis* XAxis, QValueAxis* YAxis);

    // The first Count of Points, in value units; Points must live as long as
    // the trace. Points added after them change nothing.
    void SetPoints(const std::vector<PlotLine::Point>& Points, std::size_t Count);
    void SetPen(const QPen& Pen);
    // The chart's plot area changed.
    void PlotAreaChanged();

    // Where the values of a plot area with these axis ranges fall on the
    // painter's device.
    struct DeviceFrame {
        PlotLine::Mapping Map;
        PlotLine::Box Clip;  // the area and a small margin
        QRectF Area;
        double Scale = 1;  // device pixels per unit of the painter's coordinates
    };
    static DeviceFrame FrameOf(const QPainter& Painter, const QRectF& Area, double XMin, double XMax,
                               double YMin, double YMax);
    // Draws the segments of Line, made for Frame, in device pixels within the
    // frame's area; Pen's width is scaled as the painter's coordinates are.
    static void Draw(QPainter& Painter, const QPen& Pen, const DeviceFrame& Frame, const PlotLine& Line);

    QRectF boundingRect() const override;
    void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

private:
    struct Key {
        PlotLine::Mapping Map;
        PlotLine::Box Clip;
        std::uint64_t Points = 0;
        bool operator==(const Key&) const = default;
    };

    QChart* m_Chart;
    QValueAxis* m_XAxis;
    QValueAxis* m_YAxis;
    QRectF m_Area;
    QPen m_Pen;
    const std::vector<PlotLine::Point>* m_Points = nullptr;
    std::size_t m_Count = 0;
    std::uint64_t m_PointsVersion = 0;
    // The line as last drawn, and what it was made for.
    PlotLine m_Line;
    std::optional<Key> m_LineKey;
};
