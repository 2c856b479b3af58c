/*
 * Derives the twip-to-pixel scale from the font's measured letter width and line height and from
 * the screen's DPI.
 */
#include "platform/qt/TwipScale.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>

#include <algorithm>

namespace {

constexpr double DesignTwipsPerPixel = 15.0;  // 1440 twips per inch at 96 DPI

}  // namespace

TwipScale TwipScale::ForFontMetrics(double LetterWidth, double LineHeight, double LogicalDpi) {
    const double dpi = LogicalDpi > 0 && std::isfinite(LogicalDpi) ? LogicalDpi : 96.0;
    double pixelsPerTwip = dpi / 1440.0;
    if (LetterWidth > 0 && std::isfinite(LetterWidth))
        pixelsPerTwip = std::max(pixelsPerTwip, LetterWidth / (DesignLetterWidth * DesignTwipsPerPixel));
    if (LineHeight > 0 && std::isfinite(LineHeight))
        pixelsPerTwip = std::max(pixelsPerTwip, LineHeight / (DesignLineHeight * DesignTwipsPerPixel));
    return TwipScale(1.0 / pixelsPerTwip);
}

TwipScale TwipScale::ForFont(const QFont& Font, double LogicalDpi) {
    const QFontMetricsF metrics(Font);
    const double letters =
        metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52;
    return ForFontMetrics(letters, metrics.height(), LogicalDpi);
}

TwipScale TwipScale::ForApplicationFont() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 DPI is assumed when there is no primary screen.
    return ForFont(QApplication::font(), screen ? screen->logicalDotsPerInchY() : 96.0);
}
