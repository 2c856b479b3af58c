/*
 * Watches one widget's events so that Wait can run the event loop until its first paint since the
 * last Wait, and the events queued behind that paint, are done.
 */
#include "PaintWait.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

PaintWait::PaintWait(QWidget* Widget) : m_Widget(Widget) { m_Widget->installEventFilter(this); }

PaintWait::~PaintWait() { m_Widget->removeEventFilter(this); }

bool PaintWait::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == m_Widget && Event->type() == QEvent::Paint && !m_Painted) {
        m_Painted = true;
        // Runs once the paint and the rest of this round of events are done.
        QTimer::singleShot(0, this, [this] { m_Done = true; });
    }
    return false;
}

bool PaintWait::Wait(int TimeoutMs) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(TimeoutMs);
    while (!m_Done && timeout.isActive()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    const bool painted = m_Done;
    m_Painted = m_Done = false;
    return painted;
}
