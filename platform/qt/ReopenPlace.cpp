#include "platform/qt/ReopenPlace.h"

#include "platform/qt/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// The available area of the screen nearest to Point.
QRect NearestArea(QPoint Point) {
    QRect nearest;
    long long shortest = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const long long dx = Point.x() - std::clamp(Point.x(), area.left(), area.right());
        const long long dy = Point.y() - std::clamp(Point.y(), area.top(), area.bottom());
        if (dx * dx + dy * dy < shortest) {
            shortest = dx * dx + dy * dy;
            nearest = area;
        }
    }
    return nearest;
}

// Start moved no further than needed for Length to fit between Low and High
// (the low end where it cannot).
int Within(int Start, int Length, int Low, int High) { return std::max(Low, std::min(Start, High + 1 - Length)); }

}  // namespace

ReopenPlace::ReopenPlace(QWidget& Window) : QObject(&Window), m_Window(Window) {}

void ReopenPlace::Keep(QWidget& Window) {
    Window.winId();
    Window.installEventFilter(new ReopenPlace(Window));
}

bool ReopenPlace::eventFilter(QObject* Watched, QEvent* Event) {
    const bool hide = Event->type() == QEvent::Hide;
    const bool show = Event->type() == QEvent::Show;
    // The window system's own hides and shows (minimising) and the place of
    // a maximised window are left to it.
    constexpr Qt::WindowStates notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (Watched != &m_Window || !(hide || show) || Event->spontaneous() || (m_Window.windowState() & notNormal))
        return false;
    if (hide) {
        m_InnerTopLeft = m_Window.geometry().topLeft();
    } else if (m_InnerTopLeft) {
        // An explicit place, which QDialog does not centre again.
        m_Window.setGeometry(QRect(OnScreen(*m_InnerTopLeft), m_Window.size()));
    }
    return false;
}

QPoint ReopenPlace::OnScreen(QPoint InnerTopLeft) const {
    const QMargins frame = ScreenFit::FrameMargins(&m_Window);
    const QRect outer = QRect(InnerTopLeft, m_Window.size()).marginsAdded(frame);
    QRegion screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens += screen->availableGeometry();
    if (screens.isEmpty() || QRegion(outer).subtracted(screens).isEmpty()) return InnerTopLeft;
    const QRect area = NearestArea(outer.center());
    return QPoint(Within(outer.left(), outer.width(), area.left(), area.right()) + frame.left(),
                  Within(outer.top(), outer.height(), area.top(), area.bottom()) + frame.top());
}
