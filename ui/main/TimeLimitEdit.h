#pragma once

#include <QLineEdit>

#include <optional>

// The whole-number text box of the Find and Zoom To dialogs: typing lets
// through control keys and decimal digits, at most MaxTimeDigits of them
// unless a selection is being replaced; getting the focus selects the whole
// text; an empty text becomes "0" when the focus leaves. Pasted text keeps
// only its digits, at most MaxTimeDigits of them.
class TimeLimitEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int MaxTimeDigits = 8;

    explicit TimeLimitEdit(QWidget* parent = nullptr);

    // The number in the text; nothing when the text is empty.
    std::optional<double> Number() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void KeepDigits();
};
