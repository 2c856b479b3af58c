#include "ui/main/TimeLimitEdit.h"

#include "model/NumberFormat.h"
#include "ui/main/TypedKeyFilter.h"

#include <QTimer>

TimeLimitEdit::TimeLimitEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &TimeLimitEdit::KeepDigits);
    TypedKeyFilter::Install(this, [](char32_t typed, const QLineEdit& field) {
        return typed >= '0' && typed <= '9' && (field.hasSelectedText() || field.text().size() < MaxTimeDigits);
    });
}

std::optional<double> TimeLimitEdit::Number() const {
    if (text().isEmpty()) return std::nullopt;
    return NumberFormat::ParseDouble(text().toStdString());
}

void TimeLimitEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
    // A click that gave the focus would clear the selection again.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

void TimeLimitEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (text().isEmpty()) setText("0");
}

// Text that arrived through the clipboard: only its digits, and no more of
// them than can be typed.
void TimeLimitEdit::KeepDigits() {
    const QString current = text();
    QString digits;
    for (const QChar c : current)
        if (c >= '0' && c <= '9') digits += c;
    digits.truncate(MaxTimeDigits);
    if (digits != current) setText(digits);
}
