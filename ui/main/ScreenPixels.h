#pragma once

#include <QRect>

class QMouseEvent;
class QWidget;

// The pixels of the screen under a window whose device pixel ratio may be
// fractional, counted from the window's top left corner.

// The pixel boundary on which the screen puts a widget's edge that lies at
// Position pixels of the screen: the nearest one, halves to the next pixel.
// A pixel shows the widget whose rectangle holds the pixel's centre.
int ScreenEdge(double Position);

// The pixels of the screen that show a rectangle of Widget, in its points.
QRect ScreenRect(const QWidget& Widget, const QRect& Rect);

// The pointer of a mouse event that Receiver received, in pixels of the
// screen: the top left corner of a whole pixel where the screen gave the
// position. The window hands a widget the pointer's position rounded to
// whole points; its position in the window keeps the fraction of a point at
// which the pointer's pixel lies, divided by the window's own ratio (not the
// widget's, which is rounded to 65536ths). An event sent to the widget
// itself has only its own position.
QPointF PointerPosition(const QMouseEvent& Event, const QWidget& Receiver);

// Whether the screen shows Widget, not Receiver, at the pixel under the
// pointer of an event that Receiver received. Rounded to whole points, the
// pointer on a widget's last pixel row or column can go to the neighbour
// below or to the right.
bool ShowsUnderPointer(const QWidget& Widget, const QMouseEvent& Event, const QWidget& Receiver);
