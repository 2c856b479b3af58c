#pragma once

#include "platform/qt/TwipScale.h"

#include <initializer_list>
#include <vector>

class QWidget;

// The layout of the windows that show one large control over a row of
// command buttons (the notes, error-log, plot, statistics and CPU-utilization
// windows).
namespace ListWindowLayout {

// A control at the left of the button row: its left edge LeftTwips from the
// window's left edge, its top TopFromBottomTwips above the bottom.
struct LeftControl {
    QWidget* Control;
    int LeftTwips;
    int TopFromBottomTwips;
};

// Body fills the window 120 twips from its sides and top and 720 twips above
// its bottom; the buttons stand 495 twips above the bottom, the first 1335
// twips from the right edge and each next one 1320 twips further left. The
// controls at the left of the row stand where they are given; in a window
// too narrow for them and the buttons side by side they go up by a row of
// buttons (495 twips), and the body's bottom with them.
void Place(QWidget* Window, const TwipScale& Scale, QWidget* Body, std::initializer_list<QWidget*> ButtonsFromRight,
           const std::vector<LeftControl>& LeftOfButtons = {});

// Gives the window its design size in twips, whatever size the user gave it
// before, widened to at least MinimumWidth pixels; no larger than the screen
// holds.
void OpenAtDesignSize(QWidget* Window, const TwipScale& Scale, int WidthTwips, int HeightTwips,
                      int MinimumWidth = 0);

// The window's minimum size: its Buttons whole and apart, right of the
// controls at the left of the button row, over a body an inch high; where
// the screen is too narrow for that, the controls at the left on a row of
// their own above the buttons. No larger than the screen holds.
void KeepButtonsShown(QWidget* Window, const TwipScale& Scale, int Buttons,
                      const std::vector<LeftControl>& LeftOfButtons = {});

}  // namespace ListWindowLayout
