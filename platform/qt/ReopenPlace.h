#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

// Makes a top-level window that is hidden and shown again reopen where it
// was when it was hidden, inside the screens of the moment: a window that
// would lie, frame included, beyond the available areas of the screens (a
// monitor unplugged, the resolution lowered) moves no further than needed
// into that of the screen nearest to it. The place kept and given back is
// that of the window's inner area (QWidget::geometry), which the program
// always knows; the frame around it is the window manager's, known only
// while the window is mapped (else estimated).
class ReopenPlace : public QObject {
public:
    // Keeps Window's place from its first hiding on. Makes Window's native
    // window at once: a window placed before it has one is placed by its
    // frame, and Qt goes on handing the window manager the inner places of
    // later openings under that rule, so that under X the window reopens
    // lower by its title bar.
    static void Keep(QWidget& Window);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    explicit ReopenPlace(QWidget& Window);
    // The inner top left nearest to InnerTopLeft at which the window lies
    // within the screens.
    QPoint OnScreen(QPoint InnerTopLeft) const;

    QWidget& m_Window;
    std::optional<QPoint> m_InnerTopLeft;
};
