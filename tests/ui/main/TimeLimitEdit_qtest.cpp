/*
 * Drives a TimeLimitEdit with typed keys, a hand-built Delete key event, focus in and out, and
 * clipboard pastes. The tests check that the text keeps only digits, at most eight of them, and
 * that gaining the focus selects everything. They also check that a field left empty becomes 0 and
 * that Number() reads the text. Each test builds its own edit, so no state passes from one test to
 * the next.
 */
#include "ui/main/TimeLimitEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>

// Each private slot is a QtTest test function; a slot ending in _data supplies rows that the slot
// of the same name reads with QFETCH.
class TimeLimitEditTest : public QObject {
    Q_OBJECT

private slots:
    void TypingKeepsDigitsOnly_data();
    void TypingKeepsDigitsOnly();
    void ANinthDigitReplacesOnlyASelection();
    void TheDeleteKeyDeletes();
    void GettingTheFocusSelectsTheWholeText();
    void AnEmptyTextBecomesZeroWhenLeft();
    void PastedTextKeepsItsDigits_data();
    void PastedTextKeepsItsDigits();
    void NumberOfTheText();
};

void TimeLimitEditTest::TypingKeepsDigitsOnly_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Ten digits typed into an empty field stop at eight: the 8 and the 9 are dropped.
    QTest::newRow("digits") << "" << "0123456789" << "01234567";
    // Letters, signs, the decimal point and comma, the exponent letter and the blank are each
    // dropped without ending the typing, so the digits around them still join up.
    QTest::newRow("letters and signs") << "" << "1a-2.3,e+ 4" << "1234";
    // A full field with nothing selected refuses a further digit.
    QTest::newRow("eight already") << "12345678" << "9" << "12345678";
}

void TimeLimitEditTest::TypingKeepsDigitsOnly() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TimeLimitEdit edit;
    edit.setText(start);
    // end(false) puts the cursor after the start text without selecting it, so the typed keys
    // append.
    edit.end(false);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), expected);
}

void TimeLimitEditTest::ANinthDigitReplacesOnlyASelection() {
    TimeLimitEdit edit;
    edit.setText("12345678");
    // Selects three characters from index 2, "345". The typed 9 replaces them, giving 12 + 9 +
    // 678. A full field only takes a digit when a selection makes room.
    edit.setSelection(2, 3);
    QTest::keyClicks(&edit, "9");
    QCOMPARE(edit.text(), QString("129678"));

    // Control keys pass: Backspace makes room for a digit.
    edit.setText("12345678");
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, "0");
    QCOMPARE(edit.text(), QString("12345670"));
}

// X11 gives Delete the text 0x7F, which is no digit but an edit.
void TimeLimitEditTest::TheDeleteKeyDeletes() {
    TimeLimitEdit edit;
    edit.setText("12345678");
    edit.setCursorPosition(2);
    // The event is sent directly, carrying the same text the platform gives. With the cursor after
    // "12", Delete removes the 3.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
    QApplication::sendEvent(&edit, &press);
    QCOMPARE(edit.text(), QString("1245678"));
}

void TimeLimitEditTest::GettingTheFocusSelectsTheWholeText() {
    TimeLimitEdit edit;
    edit.setText("250");
    // deselect() makes sure the selection checked below comes only from the focus-in event.
    edit.deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &in);
    QCOMPARE(edit.selectedText(), QString("250"));
    // Typing replaces it.
    QTest::keyClicks(&edit, "7");
    QCOMPARE(edit.text(), QString("7"));
}

void TimeLimitEditTest::AnEmptyTextBecomesZeroWhenLeft() {
    TimeLimitEdit edit;
    edit.setText("42");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Leaving a field that holds digits leaves them unchanged.
    QApplication::sendEvent(&edit, &out);
    QCOMPARE(edit.text(), QString("42"));

    QStringList changes;
    // Every textChanged is recorded, so the test sees both the empty text and the 0 written on
    // leaving.
    connect(&edit, &QLineEdit::textChanged, this, [&](const QString& text) { changes << text; });
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QApplication::sendEvent(&edit, &out);
    QCOMPARE(edit.text(), QString("0"));
    // There are exactly two changes: the Delete empties the field, and leaving it fills in 0.
    QCOMPARE(changes, QStringList({"", "0"}));
}

void TimeLimitEditTest::PastedTextKeepsItsDigits_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    // Each paste replaces the selected 0. Digits keep their order, everything else is dropped, and
    // the result is cut at eight digits.
    QTest::newRow("number") << "1500" << "1500";
    QTest::newRow("with unit") << "12 ms" << "12";
    QTest::newRow("no digits") << "abc" << "";
    QTest::newRow("too long") << "1234567890123" << "12345678";
    QTest::newRow("decimal") << "2.5" << "25";
}

void TimeLimitEditTest::PastedTextKeepsItsDigits() {
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    TimeLimitEdit edit;
    edit.setText("0");
    edit.selectAll();
    QApplication::clipboard()->setText(pasted);
    edit.paste();
    QCOMPARE(edit.text(), expected);
    // Number() has a value exactly when the paste left digits in the field.
    QCOMPARE(edit.Number().has_value(), !expected.isEmpty());
}

void TimeLimitEditTest::NumberOfTheText() {
    TimeLimitEdit edit;
    // A new edit's empty text gives no number.
    QVERIFY(!edit.Number());
    edit.setText("0");
    QCOMPARE(*edit.Number(), 0.0);
    edit.setText("99999999");
    QCOMPARE(*edit.Number(), 99999999.0);
    // Number() parses the whole text as a decimal, so a point written by setText still counts.
    edit.setText("2.5");  // set by the program, not typed
    QCOMPARE(*edit.Number(), 2.5);
}

QTEST_MAIN(TimeLimitEditTest)
#include "TimeLimitEdit_qtest.moc"
