#include "ui/dialogs/PlotTrace.h"

#include <QChart>
#include <QLineF>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Segments that leave the plot area are cut a little outside it, where the
// painter's clip takes over.
constexpr double ClipMargin = 2;

}  // namespace

PlotTrace::PlotTrace(QChart* Chart, QValueAxis* XAxis, QValueAxis* YAxis)
    : QGraphicsItem(Chart), m_Chart(Chart), m_XAxis(XAxis), m_YAxis(YAxis) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void PlotTrace::SetPoints(const std::vector<PlotLine::Point>& Points, std::size_t Count) {
    m_Points = &Points;
    m_Count = std::min(Count, Points.size());
    ++m_PointsVersion;
    update();
}

void PlotTrace::SetPen(const QPen& Pen) {
    m_Pen = Pen;
    update();
}

void PlotTrace::PlotAreaChanged() {
    prepareGeometryChange();
    m_Area = m_Chart->plotArea();
}

QRectF PlotTrace::boundingRect() const { return m_Area.adjusted(-ClipMargin, -ClipMargin, ClipMargin, ClipMargin); }

void PlotTrace::paint(QPainter* Painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area = m_Chart->plotArea();
    const double xMin = m_XAxis->min(), xMax = m_XAxis->max();
    const double yMin = m_YAxis->min(), yMax = m_YAxis->max();
    if (m_Count < 2 || area.isEmpty() || !(xMax > xMin) || !(yMax > yMin)) return;
    const DeviceFrame frame = FrameOf(*Painter, area, xMin, xMax, yMin, yMax);
    const Key key{frame.Map, frame.Clip, m_PointsVersion};
    if (m_LineKey != key) {
        m_Line = PlotLine({m_Points->data(), m_Count}, frame.Map, frame.Clip, true);
        m_LineKey = key;
    }
    Draw(*Painter, m_Pen, frame, m_Line);
}

PlotTrace::DeviceFrame PlotTrace::FrameOf(const QPainter& Painter, const QRectF& Area, double XMin, double XMax,
                                          double YMin, double YMax) {
    // Values map onto the area as the chart maps them; the painter maps on to
    // the device (a translation and a scale).
    const QTransform device = Painter.deviceTransform();
    const double xScale = Area.width() / (XMax - XMin);
    const double yScale = -Area.height() / (YMax - YMin);
    DeviceFrame frame;
    frame.Map.XScale = device.m11() * xScale;
    frame.Map.XOffset = device.m11() * (Area.left() - XMin * xScale) + device.dx();
    frame.Map.YScale = device.m22() * yScale;
    frame.Map.YOffset = device.m22() * (Area.bottom() - YMin * yScale) + device.dy();
    // The clip reaches half a pixel further where the area does not end on a
    // pixel edge, so that lines along the area's edges show, as on the chart's
    // own series; never beyond the next pixel edge.
    const double left = Area.left() - std::floor(Area.left());
    const double top = Area.top() - std::floor(Area.top());
    const double right = (Area.width() + 0.5) - std::floor(Area.width() + 0.5);
    const double bottom = (Area.height() + 0.5) - std::floor(Area.height() + 0.5);
    frame.Area = device.mapRect(Area.adjusted(-left, -top, std::max(left, right), std::max(top, bottom)));
    frame.Clip = {frame.Area.left() - ClipMargin, frame.Area.top() - ClipMargin, frame.Area.right() + ClipMargin,
                  frame.Area.bottom() + ClipMargin};
    frame.Scale = device.m11();
    return frame;
}

void PlotTrace::Draw(QPainter& Painter, const QPen& Pen, const DeviceFrame& Frame, const PlotLine& Line) {
    const double width = std::max(1.0, std::round(Pen.widthF() * Frame.Scale));
    // A segment of no length draws nothing (a painter would draw it beside
    // its pixel); a piece that stays in one pixel shows as that pixel.
    std::vector<QLineF> segments;
    std::vector<QRectF> dots;
    segments.reserve(Line.Size());
    for (std::size_t p = 0; p < Line.Pieces(); ++p) {
        const std::span<const PlotLine::Pixel> piece = Line.Piece(p);
        bool moved = false;
        for (std::size_t k = 1; k < piece.size(); ++k) {
            if (piece[k] == piece[k - 1]) continue;
            segments.emplace_back(piece[k - 1].X + 0.5, piece[k - 1].Y + 0.5, piece[k].X + 0.5, piece[k].Y + 0.5);
            moved = true;
        }
        if (!moved && piece.size() > 1) dots.emplace_back(piece[0].X, piece[0].Y, width, width);
    }
    Painter.save();
    // Coordinates of the device itself: what the painter's own transform
    // leaves to the device (its pixel ratio, an offset into the window) is undone.
    Painter.setWorldTransform(Painter.deviceTransform().inverted() * Painter.worldTransform());
    Painter.setClipRect(Frame.Area, Qt::IntersectClip);
    QPen pen = Pen;
    pen.setWidthF(width);
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    for (const QRectF& dot : dots) Painter.fillRect(dot, Pen.color());
    Painter.restore();
}
