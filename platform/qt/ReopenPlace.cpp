#include "platform/qt/ReopenPlace.h"

#include <QEvent>
#include <QWidget>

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
        m_Window.setGeometry(QRect(*m_InnerTopLeft, m_Window.size()));
    }
    return false;
}
