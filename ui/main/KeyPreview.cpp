#include "ui/main/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* Window, Handler OnKey)
    : QObject(Window), m_Window(Window), m_OnKey(std::move(OnKey)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() { qApp->removeEventFilter(this); }

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_Window) return false;
    // A key climbs from the focus widget to its parents: act on its first
    // stop only (the window itself when nothing in it has the focus).
    QWidget* focus = QApplication::focusWidget();
    // The menu bar in keyboard use takes its keys, as an open menu does.
    if (qobject_cast<QMenuBar*>(focus)) return false;
    const bool first = focus && focus->window() == m_Window ? widget == focus : widget == m_Window;
    if (first) m_OnKey(static_cast<QKeyEvent*>(event)->key());
    return false;
}
