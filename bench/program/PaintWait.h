#pragma once

#include <QObject>

class QWidget;

// Runs events until a widget has been painted: the paint and what follows
// it in the same round of the event loop (the flush to the screen) are done
// when Wait returns. Made before the paint is due; each Wait waits for the
// next paint after the last one it saw.
class PaintWait : public QObject {
public:
    explicit PaintWait(QWidget* Widget);
    ~PaintWait() override;

    // False when no paint came within TimeoutMs.
    bool Wait(int TimeoutMs = 30000);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* m_Widget;
    bool m_Painted = false;
    bool m_Done = false;
};
