#pragma once

#include "platform/qt/TwipScale.h"

#include <initializer_list>

class QWidget;

// The layout of the windows that show one large control over a row of
// command buttons (the notes, error-log, plot, statistics and CPU-utilization
// windows).
namespace ListWindowLayout {

// Body fills the window 120 twips from its sides and top and 720 twips above
// its bottom; the buttons stand 495 twips above the bottom, the first 1335
// twips from the right edge and each next one 1320 twips further left.
void Place(QWidget* Window, const TwipScale& Scale, QWidget* Body, std::initializer_list<QWidget*> ButtonsFromRight);

// Gives the window its design size in twips, whatever size the user gave it
// before, widened to at least MinimumWidth pixels.
void OpenAtDesignSize(QWidget* Window, const TwipScale& Scale, int WidthTwips, int HeightTwips,
                      int MinimumWidth = 0);

}  // namespace ListWindowLayout
