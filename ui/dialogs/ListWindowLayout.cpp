#include "ui/dialogs/ListWindowLayout.h"

#include "platform/qt/ScreenFit.h"

#include <QWidget>

#include <algorithm>

namespace ListWindowLayout {

namespace {

constexpr int MarginTwips = 120;
constexpr int BodyBottomTwips = 720;
constexpr int ButtonTopFromBottomTwips = 495;
constexpr int FirstButtonFromRightTwips = 1335;
constexpr int ButtonStepTwips = 1320;
constexpr int ButtonGapTwips = 105;  // between neighbouring buttons
constexpr int MinimumBodyTwips = 1440;
// What the controls at the left go up by where they leave the button row.
constexpr int RowStepTwips = ButtonTopFromBottomTwips;

// How far the leftmost of Buttons stands from the right edge.
int ButtonsFromRight(const TwipScale& Scale, int Buttons) {
    return Scale.Px(FirstButtonFromRightTwips + (Buttons - 1) * ButtonStepTwips);
}

// The right edge of the rightmost control at the left of the button row.
int LeftEnd(const TwipScale& Scale, const std::vector<LeftControl>& LeftOfButtons) {
    int end = 0;
    for (const LeftControl& left : LeftOfButtons) end = std::max(end, Scale.Px(left.LeftTwips) + left.Control->width());
    return end;
}

// The narrowest window whose button row holds the controls at the left and
// the buttons side by side.
int OneRowWidth(const TwipScale& Scale, int Buttons, const std::vector<LeftControl>& LeftOfButtons) {
    if (LeftOfButtons.empty()) return Scale.Px(MarginTwips) + ButtonsFromRight(Scale, Buttons);
    return LeftEnd(Scale, LeftOfButtons) + Scale.Px(ButtonGapTwips) + ButtonsFromRight(Scale, Buttons);
}

}  // namespace

void Place(QWidget* Window, const TwipScale& Scale, QWidget* Body, std::initializer_list<QWidget*> ButtonsFromRight,
           const std::vector<LeftControl>& LeftOfButtons) {
    if (Window->isMinimized()) return;
    const int w = Window->width();
    const int h = Window->height();
    const bool oneRow = LeftOfButtons.empty() ||
                        w >= OneRowWidth(Scale, static_cast<int>(ButtonsFromRight.size()), LeftOfButtons);
    const int lift = oneRow ? 0 : RowStepTwips;
    const int margin = Scale.Px(MarginTwips);
    Body->setGeometry(margin, margin, std::max(0, w - 2 * margin), std::max(0, h - Scale.Px(BodyBottomTwips + lift)));
    const int top = h - Scale.Px(ButtonTopFromBottomTwips);
    int fromRight = FirstButtonFromRightTwips;
    for (QWidget* button : ButtonsFromRight) {
        button->move(w - Scale.Px(fromRight), top);
        fromRight += ButtonStepTwips;
    }
    for (const LeftControl& left : LeftOfButtons)
        left.Control->move(Scale.Px(left.LeftTwips), h - Scale.Px(left.TopFromBottomTwips + lift));
}

void OpenAtDesignSize(QWidget* Window, const TwipScale& Scale, int WidthTwips, int HeightTwips, int MinimumWidth) {
    ScreenFit::Resize(Window, QSize(std::max(Scale.Px(WidthTwips), MinimumWidth), Scale.Px(HeightTwips)));
}

void KeepButtonsShown(QWidget* Window, const TwipScale& Scale, int Buttons,
                      const std::vector<LeftControl>& LeftOfButtons) {
    const int height = Scale.Px(MarginTwips) + Scale.Px(MinimumBodyTwips) + Scale.Px(BodyBottomTwips);
    QSize minimum(OneRowWidth(Scale, Buttons, LeftOfButtons), height);
    if (!LeftOfButtons.empty() && minimum.width() > ScreenFit::LargestSize(Window).width()) {
        // The controls at the left on a row of their own, above the buttons.
        const int margin = Scale.Px(MarginTwips);
        minimum = QSize(std::max(LeftEnd(Scale, LeftOfButtons), ButtonsFromRight(Scale, Buttons)) + margin,
                        height + Scale.Px(RowStepTwips));
    }
    ScreenFit::SetMinimumSize(Window, minimum);
}

}  // namespace ListWindowLayout
