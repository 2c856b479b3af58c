/*
 * Builds named captions and buttons, and sets line-edit text without signals, for the properties
 * pages.
 */
#include "ui/dialogs/PropertiesControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace PropertiesControls {

QLabel* Caption(const char* name, const char* caption) {
    auto* label = new QLabel(caption);
    label->setObjectName(name);
    return label;
}

QPushButton* Button(const char* name, const char* caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Enter in a field of the page then never presses this button.
    button->setAutoDefault(false);
    return button;
}

void ShowText(QLineEdit* edit, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Skips setText when the text is unchanged, which would move the cursor.
    if (edit->text() == shown) return;
    const QSignalBlocker block(edit);
    edit->setText(shown);
}

}  // namespace PropertiesControls
