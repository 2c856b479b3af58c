#include "ui/main/ScreenPixels.h"

#include <QMouseEvent>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// A position the screen gave in its pixels comes back from points within
// rounding error of a whole pixel.
constexpr double PixelTolerance = 1e-6;
constexpr double MaxPosition = 1e9;

double WholeWhereNear(double Value) {
    const double whole = std::round(Value);
    return std::fabs(Value - whole) < PixelTolerance ? whole : Value;
}

}  // namespace

int ScreenEdge(double Position) {
    return static_cast<int>(std::floor(std::clamp(Position + 0.5, -MaxPosition, MaxPosition)));
}

QRect ScreenRect(const QWidget& Widget, const QRect& Rect) {
    const double ratio = Widget.devicePixelRatioF();
    const QPointF topLeft = Widget.mapTo(Widget.window(), QPointF(Rect.topLeft())) * ratio;
    const QPointF bottomRight = topLeft + QPointF(Rect.width(), Rect.height()) * ratio;
    return QRect(QPoint(ScreenEdge(topLeft.x()), ScreenEdge(topLeft.y())),
                 QPoint(ScreenEdge(bottomRight.x()) - 1, ScreenEdge(bottomRight.y()) - 1));
}

QPointF PointerPosition(const QMouseEvent& Event, const QWidget& Receiver) {
    const QPointF offset = Receiver.mapTo(Receiver.window(), QPointF(0, 0));
    QPointF at = Event.scenePosition();
    const QPointF rounding = at - offset - Event.position();
    if (std::fabs(rounding.x()) > 0.5 || std::fabs(rounding.y()) > 0.5) at = Event.position() + offset;
    // The platform divided the pointer's pixel by the window's own ratio;
    // a widget's, by which it is painted, is that ratio in 65536ths.
    const QWindow* window = Receiver.window()->windowHandle();
    const QPointF pixels = at * (window ? window->devicePixelRatio() : Receiver.devicePixelRatioF());
    return {WholeWhereNear(std::clamp(pixels.x(), -MaxPosition, MaxPosition)),
            WholeWhereNear(std::clamp(pixels.y(), -MaxPosition, MaxPosition))};
}

bool ShowsUnderPointer(const QWidget& Widget, const QMouseEvent& Event, const QWidget& Receiver) {
    const QPointF at = PointerPosition(Event, Receiver);
    const QPoint pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    // A widget above Widget's parents shows on its own pixels.
    if (!Receiver.isAncestorOf(&Widget) && ScreenRect(Receiver, Receiver.rect()).contains(pixel)) return false;
    const QRegion visible = Widget.visibleRegion();
    return std::any_of(visible.begin(), visible.end(),
                       [&](const QRect& part) { return ScreenRect(Widget, part).contains(pixel); });
}
