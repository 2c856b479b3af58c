/*
 * Presents a Qt top-level widget as a FormWindow. It converts the widget's frame geometry and the
 * primary screen's size between pixels and twips, at a scale fixed at construction.
 */
#include "platform/qt/QtFormWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, QSize() is returned, whose sides are -1.
    return screen ? screen->geometry().size() : QSize();
}

}  // namespace

QtFormWindow::QtFormWindow(QWidget& Form, double TwipsPerPixel)
    : m_Form(Form), m_TwipsPerPixel(TwipsPerPixel > 0 && std::isfinite(TwipsPerPixel) ? TwipsPerPixel : 15.0) {}

std::int32_t QtFormWindow::ToTwips(int Pixels) const {
    return static_cast<std::int32_t>(std::lround(Pixels * m_TwipsPerPixel));
}

int QtFormWindow::ToPixels(std::int32_t Twips) const {
    // Clamping before the cast keeps huge twip values from overflowing int. Example: 1500 twips at
    // 15 give 100 pixels.
    return static_cast<int>(std::clamp(std::round(Twips / m_TwipsPerPixel), -1e9, 1e9));
}

std::int32_t QtFormWindow::Left() const { return ToTwips(m_Form.frameGeometry().x()); }
std::int32_t QtFormWindow::Top() const { return ToTwips(m_Form.frameGeometry().y()); }
std::int32_t QtFormWindow::Width() const { return ToTwips(m_Form.frameGeometry().width()); }
std::int32_t QtFormWindow::Height() const { return ToTwips(m_Form.frameGeometry().height()); }
bool QtFormWindow::IsMinimized() const { return m_Form.isMinimized(); }
bool QtFormWindow::IsMaximized() const { return m_Form.isMaximized(); }

bool QtFormWindow::Move(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
    if (m_Form.isMinimized() || m_Form.isMaximized()) return false;
    // The frame takes what the window manager draws around the client area.
    const QSize frame = m_Form.frameGeometry().size() - m_Form.size();
    m_Form.move(ToPixels(Left), ToPixels(Top));
    m_Form.resize(std::max(0, ToPixels(Width) - frame.width()), std::max(0, ToPixels(Height) - frame.height()));
    return true;
}

void QtFormWindow::Maximize() {
    m_Form.setWindowState((m_Form.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

std::int32_t QtFormWindow::ScreenWidth() const { return ToTwips(ScreenSize().width()); }
std::int32_t QtFormWindow::ScreenHeight() const { return ToTwips(ScreenSize().height()); }
