#include "ui/dialogs/UsableTabWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

bool UsableTabWidget::IsUsable(int Tab) const {
    return Tab >= 0 && Tab < count() && isTabVisible(Tab) && isTabEnabled(Tab);
}

void UsableTabWidget::keyPressEvent(QKeyEvent* event) {
    const bool tabKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tabKey || !(event->modifiers() & Qt::ControlModifier) || count() < 2) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    const int step = back ? count() - 1 : 1;
    for (int tab = (currentIndex() + step) % count(); tab != currentIndex(); tab = (tab + step) % count()) {
        if (IsUsable(tab)) {
            setCurrentIndex(tab);
            break;
        }
    }
    if (!QApplication::focusWidget()) tabBar()->setFocus();
    event->accept();
}
