#pragma once

#include <QColor>

#include <cstdint>

// The program's colours are RGB values with red in the low byte (0x00BBGGRR).
// These two are the only conversions between them and QColor.

inline QColor RgbToQColor(std::int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

inline std::int32_t QColorToRgb(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
