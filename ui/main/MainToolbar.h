#pragma once

#include <QString>

class QToolBar;

// The toolbar buttons, left to right: key, tool tip and picture number
// (1..15 in ui/resources/toolbar). An empty key is a separator.
struct ToolbarButton {
    const char* Key;
    const char* ToolTip;
    int Picture;
};

// Fills the toolbar with its 22 buttons (separators included). Each button's
// action carries its key as data and as object name ("Toolbar1_" + key); its
// icon shows the coloured picture, and the grey one while disabled.
void BuildMainToolbar(QToolBar* Toolbar);

// The resource path of toolbar picture n (1..15), coloured or grey.
QString ToolbarPicturePath(int Picture, bool Grey);
