#pragma once

#include <QWidget>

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
    // A point of the widget in pixels of the surface.
    QPointF ToSurface(QPointF Point) const;

signals:
    // The surface has the widget's new size and is cleared; draw it again.
    void Resized();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize SurfaceSize() const;
    // Sizes the surface and its scale for the widget's size and ratio.
    void FollowTheScreen();

    RasterSurface& m_Surface;
    double m_ScalePixels = 1;
    double m_ScaleTwips = 15;
};
