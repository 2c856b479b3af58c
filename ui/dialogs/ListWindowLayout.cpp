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

}  // namespace

void Place(QWidget* Window, const TwipScale& Scale, QWidget* Body, std::initializer_list<QWidget*> ButtonsFromRight) {
    if (Window->isMinimized()) return;
    const int w = Window->width();
    const int h = Window->height();
    const int margin = Scale.Px(MarginTwips);
    Body->setGeometry(margin, margin, std::max(0, w - 2 * margin), std::max(0, h - Scale.Px(BodyBottomTwips)));
    const int top = h - Scale.Px(ButtonTopFromBottomTwips);
    int fromRight = FirstButtonFromRightTwips;
    for (QWidget* button : ButtonsFromRight) {
        button->move(w - Scale.Px(fromRight), top);
        fromRight += ButtonStepTwips;
    }
}

void OpenAtDesignSize(QWidget* Window, const TwipScale& Scale, int WidthTwips, int HeightTwips, int MinimumWidth) {
    ScreenFit::Resize(Window, QSize(std::max(Scale.Px(WidthTwips), MinimumWidth), Scale.Px(HeightTwips)));
}

void KeepButtonsShown(QWidget* Window, const TwipScale& Scale, int Buttons, int LeftTwips) {
    // The leftmost button stands this far from the right edge.
    const int buttons = Scale.Px(FirstButtonFromRightTwips + (Buttons - 1) * ButtonStepTwips);
    const int left = LeftTwips > 0 ? Scale.Px(LeftTwips) + Scale.Px(ButtonGapTwips) : Scale.Px(MarginTwips);
    const int height = Scale.Px(MarginTwips) + Scale.Px(MinimumBodyTwips) + Scale.Px(BodyBottomTwips);
    ScreenFit::SetMinimumSize(Window, QSize(left + buttons, height));
}

}  // namespace ListWindowLayout
