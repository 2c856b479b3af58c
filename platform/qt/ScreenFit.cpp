/*
 * Keeps windows within their screen's available area. The area comes from the owning window's
 * screen. The frame comes from the window itself, else its visible siblings, else the style.
 * LargestSize subtracts the frame from the area, and that bounds both resizing and minimum sizes.
 */
#include "platform/qt/ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ScreenFit {

namespace {

// Each side is the distance between the frame edge and the client edge. A window with no frame yet
// gives null margins.
QMargins MarginsOf(const QWidget* Window) {
    const QRect frame = Window->frameGeometry();
    const QRect client = Window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

QRect AvailableArea(const QWidget* Window) {
    const QWidget* owner = Window->parentWidget() ? Window->parentWidget()->window() : Window;
    const QScreen* screen = owner->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget* Window) {
    // Null margins are not used, even on a visible window, so such a window falls through to the
    // estimates.
    if (Window->isVisible() && !MarginsOf(Window).isNull()) return MarginsOf(Window);
    QMargins widest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        // Popups and tooltips are left out of the frame estimate.
        if (other == Window || !other->isVisible() || other->windowType() == Qt::Popup ||
            other->windowType() == Qt::ToolTip)
            continue;
        const QMargins margins = MarginsOf(other);
        // Each side takes its own maximum, so the result may combine sides of different windows.
        widest = QMargins(std::max(widest.left(), margins.left()), std::max(widest.top(), margins.top()),
                          std::max(widest.right(), margins.right()), std::max(widest.bottom(), margins.bottom()));
    }
    if (!widest.isNull()) return widest;
    // No window shown yet: a title bar and borders as the style draws them.
    const QStyle* style = Window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, Window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Window);
    return {border, title + border, border, border};
}

QSize LargestSize(const QWidget* Window) {
    const QRect area = AvailableArea(Window);
    // With no screen known, no limit applies.
    if (area.isEmpty()) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QMargins frame = FrameMargins(Window);
    // Example: an area of 1920x1040 with margins 4, 30, 4, 4 gives 1912x1006. Each side stays at
    // least 1.
    return QSize(std::max(1, area.width() - frame.left() - frame.right()),
                 std::max(1, area.height() - frame.top() - frame.bottom()));
}

void Resize(QWidget* Window, QSize Size) { Window->resize(Size.boundedTo(LargestSize(Window))); }

void SetMinimumSize(QWidget* Window, QSize Size) { Window->setMinimumSize(Size.boundedTo(LargestSize(Window))); }

}  // namespace ScreenFit
