/*
 * Drives the notes window through modal sessions and checks what reaches cNotes afterwards. Each
 * test fills the notes, opens the window with a lambda that acts while it is up, then inspects the
 * stored text and the dirty flag. Stored CR LF shows as LF, and OK writes CR LF back only after an
 * edit; Cancel and closing keep the notes, and Escape does not close the window. The layout tests
 * work in pixels at 15 twips per pixel.
 */
#include "ui/main/frmNotes.h"

#include "model/cNotes.h"
#include "support/RecordingDesktop.h"
#include "ui/ModalDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct NotesSession {
    // Members are built in declaration order, and Notes takes Desktop while Window takes Notes, so
    // that order must stay.
    NotesSession() : Notes(Desktop), Window(Notes, TwipScale(15)) {}

    QPlainTextEdit* Text1() { return Window.findChild<QPlainTextEdit*>("Text1"); }
    QPushButton* Button(const char* name) { return Window.findChild<QPushButton*>(name); }

    // Notes as a saved data file leaves them: the text, not changed.
    void Stored(const std::string& text) {
        Notes.SetData(text);
        // Saves is incremented first, so each call writes a fresh notes1.zvr, notes2.zvr and so
        // on; the checks prove saving neither rewrote the text nor left it dirty.
        QVERIFY(Notes.SaveData(Folder.filePath(QString("notes%1.zvr").arg(++Saves)).toStdString()));
        QCOMPARE(Notes.data(), text);
        QVERIFY(!Notes.IsDirty());
    }

    template <class Interact>
    void Open(Interact&& interact) {
        QVERIFY(RunModal(Window, [this] { Window.ShowNotes(); }, interact));
    }

    QTemporaryDir Folder;
    int Saves = 0;
    RecordingDesktop Desktop;
    cNotes Notes;
    frmNotes Window;
};

}  // namespace

class frmNotesTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsTheNotesWithItsControls();
    void OKWritesTypedLinesWithCRLF();
    void OKWithoutTypingLeavesTheNotesUntouched();
    void TypingAndUndoingCountsAsAChange();
    void CancelAndCloseKeepTheNotes();
    void KeepsCharactersThePlainTextWouldChange();
    void ResizeKeepsTheMargins();
    void MinimizedWindowKeepsItsLayout();
};

void frmNotesTest::ShowsTheNotesWithItsControls() {
    NotesSession s;
    s.Notes.SetData("first line\r\nsecond line\r\n");
    s.Open([&] {
        QCOMPARE(s.Window.windowTitle(), QString("Notes"));
        QCOMPARE(s.Text1()->toPlainText(), QString("first line\nsecond line\n"));
        QVERIFY(!s.Window.Changed());
        QCOMPARE(s.Button("OKButton")->text(), QString("OK"));
        QCOMPARE(s.Button("CancelButton")->text(), QString("Cancel"));
        // Neither button is default, so Return inside Text1 adds a line rather than pressing OK.
        QVERIFY(!s.Button("OKButton")->isDefault() && !s.Button("OKButton")->autoDefault());
        QVERIFY(!s.Button("CancelButton")->isDefault() && !s.Button("CancelButton")->autoDefault());
        QCOMPARE(s.Window.focusWidget(), s.Text1());
        QCOMPARE(s.Text1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QTest::keyClick(&s.Window, Qt::Key_Escape);
        QVERIFY(s.Window.isVisible());
    });
    QCOMPARE(s.Window.size(), QSize(369, 297));
}

void frmNotesTest::OKWritesTypedLinesWithCRLF() {
    NotesSession s;
    s.Notes.SetData("a\r\nb");
    s.Open([&] {
        s.Text1()->moveCursor(QTextCursor::End);
        QTest::keyClick(s.Text1(), Qt::Key_Return);  // Enter starts a line, closes nothing
        QTest::keyClicks(s.Text1(), "c");
        QVERIFY(s.Window.isVisible());
        QVERIFY(s.Window.Changed());
        s.Button("OKButton")->click();
    });
    // The typed Return arrives as CR LF, and the write marks the notes dirty.
    QCOMPARE(s.Notes.data(), std::string("a\r\nb\r\nc"));
    QVERIFY(s.Notes.IsDirty());

    // Round trip: opened again it shows the lines as stored.
    s.Open([&] { QCOMPARE(s.Text1()->toPlainText(), QString("a\nb\nc")); });
}

void frmNotesTest::OKWithoutTypingLeavesTheNotesUntouched() {
    // LF alone, as a file from elsewhere may hold it: writing back would turn
    // it into CR LF.
    NotesSession s;
    s.Stored("x\ny");
    s.Open([&] { s.Button("OKButton")->click(); });
    QCOMPARE(s.Notes.data(), std::string("x\ny"));
    QVERIFY(!s.Notes.IsDirty());
    QVERIFY(!s.Window.Changed());
}

void frmNotesTest::TypingAndUndoingCountsAsAChange() {
    NotesSession s;
    s.Stored("same\r\ntext");
    s.Open([&] {
        s.Text1()->moveCursor(QTextCursor::End);
        QTest::keyClicks(s.Text1(), "!");
        QTest::keyClick(s.Text1(), Qt::Key_Backspace);
        // Changed() tracks edits, not content: the text is back to what it was, yet a change is
        // flagged.
        QVERIFY(s.Window.Changed());
        s.Button("OKButton")->click();
    });
    // Written back, and the notes found nothing new in it.
    QCOMPARE(s.Notes.data(), std::string("same\r\ntext"));
    QVERIFY(!s.Notes.IsDirty());

    // An LF-only text written back after an edit comes back with CR LF.
    s.Stored("x\ny");
    s.Open([&] {
        QTest::keyClicks(s.Text1(), "!");
        QTest::keyClick(s.Text1(), Qt::Key_Backspace);
        s.Button("OKButton")->click();
    });
    // This write alters the bytes, so the notes turn dirty, unlike the CR LF case above.
    QCOMPARE(s.Notes.data(), std::string("x\r\ny"));
    QVERIFY(s.Notes.IsDirty());
}

void frmNotesTest::CancelAndCloseKeepTheNotes() {
    // Cancel and then the title-bar close, each in a fresh session.
    for (const bool titleBar : {false, true}) {
        NotesSession s;
        s.Notes.SetData("kept");
        s.Open([&] {
            QTest::keyClicks(s.Text1(), "typed ");
            if (titleBar)
                s.Window.close();
            else
                s.Button("CancelButton")->click();
        });
        // The typed prefix never reaches the notes, and reopening refills the editor from them
        // instead of keeping what was typed.
        QCOMPARE(s.Notes.data(), std::string("kept"));
        s.Open([&] { QCOMPARE(s.Text1()->toPlainText(), QString("kept")); });
    }
}

void frmNotesTest::KeepsCharactersThePlainTextWouldChange() {
    NotesSession s;
    // UTF-8 bytes of a no-break space; the result must keep both bytes, not an ordinary space.
    const std::string nbsp = "\xC2\xA0";
    s.Notes.SetData("10" + nbsp + "ms");
    s.Open([&] {
        s.Text1()->moveCursor(QTextCursor::End);
        QTest::keyClicks(s.Text1(), " max");
        s.Button("OKButton")->click();
    });
    QCOMPARE(s.Notes.data(), "10" + nbsp + "ms max");
}

void frmNotesTest::ResizeKeepsTheMargins() {
    NotesSession s;
    s.Window.show();
    s.Window.resize(600, 400);  // 9000 x 6000 twips
    QTRY_COMPARE(s.Window.size(), QSize(600, 400));
    // 8 px margins: 8 + 584 + 8 = 600 across, and 8 + 352 leaves 40 px below the text for the
    // buttons.
    QCOMPARE(s.Text1()->geometry(), QRect(8, 8, 584, 352));  // 8760 x 5280 twips
    // OK spans 423 to 504, 7 px left of Cancel; at y 367 and 25 px high the buttons end at 392, 8
    // px above the bottom.
    QCOMPARE(s.Button("OKButton")->pos(), QPoint(423, 367));
    QCOMPARE(s.Button("CancelButton")->pos(), QPoint(511, 367));
    QCOMPARE(s.Button("OKButton")->size(), QSize(81, 25));
    s.Window.hide();
}

void frmNotesTest::MinimizedWindowKeepsItsLayout() {
    NotesSession s;
    s.Window.show();
    s.Window.resize(600, 400);
    QTRY_COMPARE(s.Window.size(), QSize(600, 400));
    const QRect text = s.Text1()->geometry();
    s.Window.showMinimized();
    QTRY_VERIFY(s.Window.isMinimized());
    s.Window.resize(300, 200);
    // Flushes the pending resize so any relayout has run before the compare.
    QCoreApplication::processEvents();
    QCOMPARE(s.Text1()->geometry(), text);
    s.Window.hide();
}

QTEST_MAIN(frmNotesTest)
#include "frmNotes_qtest.moc"
