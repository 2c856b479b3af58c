#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Windows open within the available area of their screen (the screen less
// its panels and docks), the frame the window manager draws included.
namespace ScreenFit {

// The available area of the screen Window opens on: that of the window it
// belongs to, else its own.
QRect AvailableArea(const QWidget* Window);

// The frame around a window's client area: Window's own once it has one,
// else the widest frame of the other visible windows, else an estimate of a
// title bar and borders.
QMargins FrameMargins(const QWidget* Window);

// The largest client size with which Window, frame included, fits in its
// available area.
QSize LargestSize(const QWidget* Window);

// Resizes Window to Size, held to LargestSize.
void Resize(QWidget* Window, QSize Size);

// Sets Window's minimum size to Size, held to LargestSize.
void SetMinimumSize(QWidget* Window, QSize Size);

}  // namespace ScreenFit
