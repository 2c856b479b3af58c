#pragma once

#include <QWidget>

class QMouseEvent;
class RasterSurface;

// Shows a raster surface in the screen's own pixels: the surface is the
// widget's size times its device pixel ratio (the whole pixels of it), so
// that each of its pixels is one pixel of the screen, and the surface's
// Refresh repaints the widget. The owner gives the vertical scale in the
// widget's pixels; the surface's own scale is that times the ratio.
class RasterWidget : public QWidget {
    Q_OBJECT

public:
    explicit RasterWidget(RasterSurface& Surface, QWidget* parent = nullptr);
    ~RasterWidget() override;

    RasterSurface& Surface() const { return m_Surface; }
    // Pixels of the widget to every Twips twips vertically.
    void SetVerticalScale(double Pixels, double Twips);
    // A point of the window, in its points, in pixels of the surface. The
    // surface's first row and column lie on the pixel of the screen where
    // the screen puts the widget's top and left edges (ScreenEdge), so that
    // at a fractional ratio the widget's edges lie a fraction of a pixel
    // from the surface's.
    QPointF FromWindow(QPointF Point) const;
    // The pointer of a mouse event that Receiver (this widget or a
    // neighbour) received, in pixels of the surface (PointerPosition).
    QPointF ToSurface(const QMouseEvent& Event, const QWidget& Receiver) const;

signals:
    // The surface has the widget's new size and is cleared; draw it again.
    void Resized();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pixel of the window's screen image that shows the surface's first
    // row and column.
    QPoint SurfaceOrigin() const;
    QSize SurfaceSize() const;
    // Sizes the surface and its scale for the widget's size and ratio.
    void FollowTheScreen();

    RasterSurface& m_Surface;
    double m_ScalePixels = 1;
    double m_ScaleTwips = 15;
};
