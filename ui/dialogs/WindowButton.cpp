/*
 * Makes a command button for the list and plot windows: its twip size is scaled to pixels, and
 * auto-default is off so that focus alone never makes it the Enter button.
 */
#include "ui/dialogs/WindowButton.h"

#include <QPushButton>

QPushButton* NewWindowButton(QWidget* Parent, const char* Name, const char* Caption,
                             const TwipScale& Scale) {
    auto* button = new QPushButton(QString::fromLatin1(Caption), Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoDefault(false);
    button->resize(Scale.Px(WindowButtonWidthTwips), Scale.Px(WindowButtonHeightTwips));
    return button;
}
