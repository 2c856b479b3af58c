#include "ui/main/RulerWidget.h"

#include <QPainter>

RulerWidget::RulerWidget(TwipScale Scale, QWidget* parent) : QWidget(parent), m_Scale(Scale) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double RulerWidget::ScaleWidth() const { return m_Scale.Twips(width()); }

double RulerWidget::ScaleHeight() const { return m_Scale.Twips(height()); }

QPointF RulerWidget::ToPixels(double X, double Y) const {
    return QPointF(X / m_Scale.TwipsPerPixel(), Y / m_Scale.TwipsPerPixel());
}

void RulerWidget::Clear() { m_Image.fill(palette().color(QPalette::Window)); }

void RulerWidget::Line(double X1, double Y1, double X2, double Y2) {
    if (m_Image.isNull()) return;
    QPainter painter(&m_Image);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    // Pixel centres, so that a line at x covers exactly column x.
    const QPointF half(0.5, 0.5);
    QPointF from = ToPixels(X1, Y1), to = ToPixels(X2, Y2);
    from = QPointF(std::floor(from.x()), std::floor(from.y())) + half;
    to = QPointF(std::floor(to.x()), std::floor(to.y())) + half;
    painter.drawLine(from, to);
}

void RulerWidget::Print(double X, double Y, const std::string& Text) {
    if (m_Image.isNull()) return;
    QPainter painter(&m_Image);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QPointF at = ToPixels(X, Y);
    painter.drawText(QPointF(at.x(), at.y() + painter.fontMetrics().ascent()),
                     QString::fromStdString(Text));
}

void RulerWidget::Refresh() { update(); }

void RulerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_Image);
}

void RulerWidget::resizeEvent(QResizeEvent*) {
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawImage(0, 0, m_Image);
    painter.end();
    m_Image = image;
}
