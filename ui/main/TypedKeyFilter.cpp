/*
 * Decides each key press on a line edit. Shortcuts and keys that type nothing pass, and a
 * printable typed character is blocked unless the rule accepts it.
 */
#include "ui/main/TypedKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

// The field is the filter's parent, so Qt deletes the filter along with the field.
TypedKeyFilter::TypedKeyFilter(QLineEdit* Field, Rule Accepts) : QObject(Field), m_Accepts(std::move(Accepts)) {}

void TypedKeyFilter::Install(QLineEdit* Field, Rule Accepts) {
    Field->installEventFilter(new TypedKeyFilter(Field, std::move(Accepts)));
}

bool TypedKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts such as Ctrl+V carry their letter but type nothing.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    if (text.isEmpty()) return false;
    // Only the first code point of the key's text is judged.
    const char32_t typed = text.toUcs4().value(0);
    // Control characters and DEL edit rather than type, so they pass without asking the rule.
    if (typed < 32 || typed == 0x7F) return false;
    return !m_Accepts(typed, *static_cast<QLineEdit*>(watched));
}
