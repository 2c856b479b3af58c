#include "ui/main/RasterWidget.h"

#include "platform/RasterSurface.h"
#include "platform/qt/RgbColor.h"
#include "ui/main/ScreenPixels.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include <cmath>

RasterWidget::RasterWidget(RasterSurface& Surface, QWidget* parent) : QWidget(parent), m_Surface(Surface) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the owner follows the pointer through an event filter
    m_Surface.SetRefreshHandler([this] { update(); });
}

RasterWidget::~RasterWidget() { m_Surface.SetRefreshHandler(nullptr); }

void RasterWidget::SetVerticalScale(double Pixels, double Twips) {
    m_ScalePixels = Pixels;
    m_ScaleTwips = Twips;
    m_Surface.SetVerticalScale(Pixels * devicePixelRatioF(), Twips);
}

QPoint RasterWidget::SurfaceOrigin() const { return ScreenRect(*this, QRect(0, 0, 1, 1)).topLeft(); }

QPointF RasterWidget::FromWindow(QPointF Point) const { return Point * devicePixelRatioF() - SurfaceOrigin(); }

QPointF RasterWidget::ToSurface(const QMouseEvent& Event, const QWidget& Receiver) const {
    return PointerPosition(Event, Receiver) - SurfaceOrigin();
}

// The screen pixels that lie wholly inside the widget: at a fractional ratio
// the widget's edge may cut a pixel, which its neighbour paints over.
QSize RasterWidget::SurfaceSize() const {
    const double ratio = devicePixelRatioF();
    return {static_cast<int>(std::floor(width() * ratio + 1e-6)), static_cast<int>(std::floor(height() * ratio + 1e-6))};
}

void RasterWidget::FollowTheScreen() {
    m_Surface.SetVerticalScale(m_ScalePixels * devicePixelRatioF(), m_ScaleTwips);
    const QSize size = SurfaceSize();
    m_Surface.Resize(size.width(), size.height());
    emit Resized();
}

bool RasterWidget::event(QEvent* event) {
    // Moved to a screen of another ratio: the surface follows its pixels.
    if (event->type() == QEvent::ScreenChangeInternal && SurfaceSize() != QSize(m_Surface.Width(), m_Surface.Height()))
        FollowTheScreen();
    return QWidget::event(event);
}

void RasterWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& pixels = m_Surface.Pixels();
    if (pixels.empty()) return;
    // A pixel &HBBGGRR holds the bytes R, G, B, 0 in memory: RGBX8888.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), m_Surface.Width(), m_Surface.Height(),
                 m_Surface.Width() * 4, QImage::Format_RGBX8888);
    // One pixel of the surface to one of the screen, the first where the
    // screen puts the widget's top left corner; a pixel left at the right and
    // bottom edges in the background colour.
    const double ratio = devicePixelRatioF();
    image.setDevicePixelRatio(ratio);
    const QPointF corner(painter.deviceTransform().dx(), painter.deviceTransform().dy());
    const QPointF at = (QPointF(ScreenEdge(corner.x()), ScreenEdge(corner.y())) - corner) / ratio;
    painter.drawImage(at, image);
    const QColor back = RgbToQColor(static_cast<std::int32_t>(m_Surface.BackColor()));
    const double right = at.x() + m_Surface.Width() / ratio, bottom = at.y() + m_Surface.Height() / ratio;
    if (right < width()) painter.fillRect(QRectF(right, 0, width() - right, height()), back);
    if (bottom < height()) painter.fillRect(QRectF(0, bottom, right, height() - bottom), back);
}

void RasterWidget::resizeEvent(QResizeEvent*) { FollowTheScreen(); }
