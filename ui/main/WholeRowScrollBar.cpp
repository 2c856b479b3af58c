#include "ui/main/WholeRowScrollBar.h"

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

WholeRowScrollBar::WholeRowScrollBar(QWidget* Parent) : QScrollBar(Qt::Vertical, Parent) {}

void WholeRowScrollBar::wheelEvent(QWheelEvent* Event) {
    Event->ignore();
    const QPoint angle = Event->angleDelta();
    // A sideways turn works the bar too; turning up or left moves it up.
    const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    const int row = std::max(1, singleStep());
    const int page = std::max(1, pageStep() / row);
    const bool byPage = Event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int rows = std::clamp(m_Wheel.Add(delta, byPage ? page : QApplication::wheelScrollLines()), -page, page);
    const int way = rows != 0 ? rows : m_Wheel.Pending();  // up above 0
    if (way == 0) return;
    if (way > 0 ? value() <= minimum() : value() >= maximum()) {
        m_Wheel.Drop();  // at the end it was turned to: nothing to add up
        return;
    }
    Event->accept();
    if (rows != 0) setSliderPosition(value() - rows * row);
}
