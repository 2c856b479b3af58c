/*
 * Keeps the current tab on one that is both visible and enabled. Each change of the current index
 * passes through StepOverUnusable, which remembers the last usable tab raised. Ctrl+Tab and
 * Ctrl+Shift+Tab are handled here before the base class sees them.
 */
#include "ui/dialogs/UsableTabWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

UsableTabWidget::UsableTabWidget(QWidget* Parent) : QTabWidget(Parent) {
    connect(this, &QTabWidget::currentChanged, this, &UsableTabWidget::StepOverUnusable);
}

bool UsableTabWidget::IsUsable(int Tab) const {
    return Tab >= 0 && Tab < count() && isTabVisible(Tab) && isTabEnabled(Tab);
}

void UsableTabWidget::StepOverUnusable(int Tab) {
    // A usable tab, no tab (-1), or no usable earlier tab to step away from is just recorded. The
    // setCurrentIndex below re-enters this slot and records the tab it lands on.
    if (Tab < 0 || IsUsable(Tab) || !IsUsable(m_Raised)) {
        m_Raised = Tab;
        return;
    }
    // Example: going from tab 1 to a hidden tab 2 steps up to 3. If 3 and every tab beyond it are
    // unusable, next leaves the range and tab 1 is raised again.
    const int step = Tab < m_Raised ? -1 : 1;
    int next = Tab + step;
    while (next >= 0 && next < count() && !IsUsable(next)) next += step;
    setCurrentIndex(IsUsable(next) ? next : m_Raised);
}

void UsableTabWidget::keyPressEvent(QKeyEvent* event) {
    const bool tabKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tabKey || !(event->modifiers() & Qt::ControlModifier) || count() < 2) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    // Adding count() - 1 modulo count() steps back by one: with 4 tabs, from 0 it gives 3.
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
