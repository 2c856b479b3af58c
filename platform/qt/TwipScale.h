#pragma once

#include <QRect>

#include <cmath>

class QFont;

// Window geometry is given in twips (1/1440 inch) for a layout drawn in the
// 8-point system font of the Windows desktop. The scale turns twips into
// logical pixels so that each layout holds its texts whole in the font that is
// actually used: 15 twips per pixel at 96 DPI for the design font, fewer for a
// wider or taller one.
class TwipScale {
public:
    // The design font at 96 DPI: the average width of the 52 letters a-z A-Z
    // and the height of a line, in pixels.
    static constexpr double DesignLetterWidth = 5.5;
    static constexpr double DesignLineHeight = 13.0;

    explicit TwipScale(double TwipsPerPixel = 15.0)
        : m_TwipsPerPixel(TwipsPerPixel > 0 && std::isfinite(TwipsPerPixel) ? TwipsPerPixel : 15.0) {}

    // The scale of a font whose letters average LetterWidth pixels and whose
    // lines are LineHeight pixels high, on a screen of LogicalDpi; never
    // smaller than the screen's own 1440 / LogicalDpi twips per pixel.
    static TwipScale ForFontMetrics(double LetterWidth, double LineHeight, double LogicalDpi);
    static TwipScale ForFont(const QFont& Font, double LogicalDpi);
    // The scale of the application's font on the primary screen: the one
    // every window uses.
    static TwipScale ForApplicationFont();

    double TwipsPerPixel() const { return m_TwipsPerPixel; }
    int Px(double Twips) const { return static_cast<int>(std::lround(Twips / m_TwipsPerPixel)); }
    double Twips(double Pixels) const { return Pixels * m_TwipsPerPixel; }
    QRect Rect(double Left, double Top, double Width, double Height) const {
        return {Px(Left), Px(Top), Px(Width), Px(Height)};
    }

private:
    double m_TwipsPerPixel;
};
