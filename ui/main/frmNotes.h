#pragma once

#include "platform/qt/TwipScale.h"

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;
class cNotes;

// The notes window: reads and edits the free-text notes. OK writes the text
// back only when it was edited (the notes then decide whether it really
// changed); Cancel and the title bar's close box leave the notes as they
// were. Line breaks reach the notes as CR LF. Escape does nothing and Enter
// starts a new line.
//
// Controls carry their object names: Text1, OKButton, CancelButton.
class frmNotes : public QDialog {
    Q_OBJECT

public:
    explicit frmNotes(cNotes& Notes, TwipScale Scale = TwipScale::ForApplicationFont(), QWidget* parent = nullptr);

    // Fills the text from the notes and shows the window modally.
    void ShowNotes();

    // Set by every edit of the text since the last ShowNotes.
    bool Changed() const { return m_Changed; }

    // The notes' text as the text box shows it (LF line breaks) and back
    // (CR LF line breaks).
    static QString ToDisplay(const std::string& Text);
    static std::string FromDisplay(const QString& Text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Resize();
    void OKButton_Click();

    cNotes& m_Notes;
    TwipScale m_Scale;
    bool m_Changed = false;

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
