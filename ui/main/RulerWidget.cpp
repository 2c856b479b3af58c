/*
 * Implements the ruler's drawing calls on an off-screen image sized in device pixels. Clear
 * resizes and fills it, Line and Print draw onto it with twip coordinates snapped to device pixels
 * by ToPixel, and Refresh schedules a paint that copies the image onto the widget. A resize keeps
 * what was already drawn.
 */
#include "ui/main/RulerWidget.h"

#include <QPainter>

#include <cmath>

RulerWidget::RulerWidget(TwipScale Scale, QWidget* parent) : QWidget(parent), m_Scale(Scale) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double RulerWidget::ScaleWidth() const { return m_Scale.Twips(width()); }

double RulerWidget::ScaleHeight() const { return m_Scale.Twips(height()); }

QPointF RulerWidget::ToPixel(double X, double Y) const {
    const double ratio = m_Image.devicePixelRatio();
    const double perPixel = m_Scale.TwipsPerPixel() / ratio;
    // Floor picks the device pixel that a coordinate falls in, and dividing by the ratio gives
    // that pixel's corner in widget units: at 15 twips per pixel and ratio 1.5 a device pixel
    // spans 10 twips, so X = 25 lands in pixel 2, at 1.33.
    return QPointF(std::floor(X / perPixel) / ratio, std::floor(Y / perPixel) / ratio);
}

void RulerWidget::Clear() {
    FollowTheScreen();
    m_Image.fill(palette().color(QPalette::Window));
}

void RulerWidget::Line(double X1, double Y1, double X2, double Y2) {
    if (m_Image.isNull()) return;
    QPainter painter(&m_Image);
    // A cosmetic pen through the pixel centres covers one pixel of the
    // screen across, whatever the ratio.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    const double half = 0.5 / m_Image.devicePixelRatio();
    painter.drawLine(ToPixel(X1, Y1) + QPointF(half, half), ToPixel(X2, Y2) + QPointF(half, half));
}

void RulerWidget::Print(double X, double Y, const std::string& Text) {
    if (m_Image.isNull()) return;
    QPainter painter(&m_Image);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QPointF at = ToPixel(X, Y);
    painter.drawText(QPointF(at.x(), at.y() + painter.fontMetrics().ascent()), QString::fromStdString(Text));
}

void RulerWidget::Refresh() { update(); }

void RulerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_Image);
}

void RulerWidget::resizeEvent(QResizeEvent*) { FollowTheScreen(); }

void RulerWidget::FollowTheScreen() {
    const double ratio = devicePixelRatioF();
    // Every pixel of the screen that the widget touches: the ruler is its
    // own background.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(width() * ratio - 1e-6))),
                       std::max(1, static_cast<int>(std::ceil(height() * ratio - 1e-6))));
    if (m_Image.size() == pixels && m_Image.devicePixelRatio() == ratio) return;
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawImage(0, 0, m_Image);
    painter.end();
    m_Image = image;
}
