#pragma once

#include <QWidget>

class RasterSurface;

// Shows a raster surface: the surface follows the widget's size, and the
// surface's Refresh repaints the widget. The surface's vertical scale (twips
// per pixel) is set by its owner.
class RasterWidget : public QWidget {
    Q_OBJECT

public:
    explicit RasterWidget(RasterSurface& Surface, QWidget* parent = nullptr);
    ~RasterWidget() override;

    RasterSurface& Surface() const { return m_Surface; }

signals:
    // The surface has the widget's new size and is cleared; draw it again.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RasterSurface& m_Surface;
};
