#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

// Lets a text field take only the characters a rule accepts. Keys that edit
// or move instead of typing always pass: arrows, Home, Backspace, Delete
// (which X11 sends with the text 0x7F), Enter, and Ctrl shortcuts.
class TypedKeyFilter : public QObject {
    Q_OBJECT

public:
    // Accepts(character, field) decides on each typed character.
    using Rule = std::function<bool(char32_t Character, const QLineEdit& Field)>;

    // Filters the keys of Field for as long as the field exists.
    static void Install(QLineEdit* Field, Rule Accepts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypedKeyFilter(QLineEdit* Field, Rule Accepts);

    Rule m_Accepts;
};
