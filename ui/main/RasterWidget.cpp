#include "ui/main/RasterWidget.h"

#include "platform/RasterSurface.h"

#include <QImage>
#include <QPainter>

RasterWidget::RasterWidget(RasterSurface& Surface, QWidget* parent) : QWidget(parent), m_Surface(Surface) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the owner follows the pointer through an event filter
    m_Surface.SetRefreshHandler([this] { update(); });
}

RasterWidget::~RasterWidget() { m_Surface.SetRefreshHandler(nullptr); }

void RasterWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& pixels = m_Surface.Pixels();
    if (pixels.empty()) return;
    // A pixel &HBBGGRR holds the bytes R, G, B, 0 in memory: RGBX8888.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), m_Surface.Width(), m_Surface.Height(),
                 m_Surface.Width() * 4, QImage::Format_RGBX8888);
    painter.drawImage(0, 0, image);
}

void RasterWidget::resizeEvent(QResizeEvent*) {
    m_Surface.Resize(width(), height());
    emit Resized();
}
