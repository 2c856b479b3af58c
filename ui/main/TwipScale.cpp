/*
 * Derives twips per pixel as 1440 over the primary screen's logical vertical DPI, so 120 DPI gives
 * 12.
 */
#include "ui/main/TwipScale.h"

#include <QGuiApplication>
#include <QScreen>

TwipScale TwipScale::FromScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return TwipScale(dpi > 0 ? 1440.0 / dpi : 15.0);
}
