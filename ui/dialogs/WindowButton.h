#pragma once

#include "platform/qt/TwipScale.h"

class QPushButton;
class QWidget;

constexpr int WindowButtonWidthTwips = 1215;
constexpr int WindowButtonHeightTwips = 375;

// A command button of the list and plot windows: 1215 x 375 twips, never
// pressed by Enter unless made the default.
QPushButton* NewWindowButton(QWidget* Parent, const char* Name, const char* Caption,
                             const TwipScale& Scale);
