#pragma once

#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Window geometry is given in twips (1/1440 inch); these turn it into the
// widget's logical pixels (15 twips per pixel at 96 DPI).
namespace Twips {

inline int ToPixels(const QWidget& widget, int twips) {
    const int dpi = std::max(1, widget.logicalDpiX());
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

inline QRect ToPixels(const QWidget& widget, int left, int top, int width, int height) {
    return {ToPixels(widget, left), ToPixels(widget, top), ToPixels(widget, width),
            ToPixels(widget, height)};
}

}  // namespace Twips
