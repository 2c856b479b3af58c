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
// before, widened to at least MinimumWidth pixels; no larger than the screen
// holds.
void OpenAtDesignSize(QWidget* Window, const TwipScale& Scale, int WidthTwips, int HeightTwips,
                      int MinimumWidth = 0);

// The window's minimum size: its Buttons whole and apart, right of the
// controls at the left of the button row that end LeftTwips from the left
// edge (none: 0), over a body an inch high; no larger than the screen holds.
void KeepButtonsShown(QWidget* Window, const TwipScale& Scale, int Buttons, int LeftTwips = 0);

}  // namespace ListWindowLayout
