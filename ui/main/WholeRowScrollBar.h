#pragma once

#include "ui/main/WheelSteps.h"

#include <QScrollBar>

// The row scroll bar: a vertical scroll bar whose single step is one row.
// The wheel moves it as any scroll bar (a notch moves the desktop's lines
// per notch, with Ctrl or Shift a page, never more than a page) but only by
// whole rows: turns below a notch add up until they make a row.
class WholeRowScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit WholeRowScrollBar(QWidget* Parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* Event) override;

private:
    WheelSteps m_Wheel;
};
