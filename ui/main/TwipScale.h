#pragma once

#include <cmath>

// Window geometry is measured in twips (1/1440 inch). The scale turns twips
// into device-independent pixels: 15 twips per pixel at 96 DPI.
class TwipScale {
public:
    explicit TwipScale(double TwipsPerPixel = 15.0)
        : m_TwipsPerPixel(TwipsPerPixel > 0 && std::isfinite(TwipsPerPixel) ? TwipsPerPixel : 15.0) {}

    // The scale of the primary screen's logical DPI.
    static TwipScale FromScreen();

    double TwipsPerPixel() const { return m_TwipsPerPixel; }
    int Px(double Twips) const { return static_cast<int>(std::lround(Twips / m_TwipsPerPixel)); }
    double Twips(double Pixels) const { return Pixels * m_TwipsPerPixel; }

private:
    double m_TwipsPerPixel;
};
