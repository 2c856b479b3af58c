#pragma once

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// Small builders and setters shared by the pages of the properties dialog.
namespace PropertiesControls {

QLabel* Caption(const char* name, const char* caption);
// A push button that never becomes the dialog's default button.
QPushButton* Button(const char* name, const char* caption);
// Shows `text` in `edit` without raising its change signals; a field that
// already shows it is left alone, so the cursor of the field typed in stays.
void ShowText(QLineEdit* edit, const std::string& text);

}  // namespace PropertiesControls
