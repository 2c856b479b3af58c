/*
 * Edits the notes in a modal dialog. ShowNotes loads the notes' text with LF line breaks, clears
 * the edit flag and runs the dialog. Each edit of the text sets that flag. OK writes the text back
 * with CR LF line breaks only when the flag is set, then accepts; Cancel rejects and writes
 * nothing. Every resize lays out the text box and the two buttons through ListWindowLayout.
 */
#include "ui/main/frmNotes.h"

#include "model/cNotes.h"
#include "ui/dialogs/ListWindowLayout.h"
#include "ui/dialogs/WindowButton.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int ClientWidthTwips = 5535;
constexpr int ClientHeightTwips = 4455;

}  // namespace

frmNotes::frmNotes(cNotes& Notes, TwipScale Scale, QWidget* parent)
    : QDialog(parent), m_Notes(Notes), m_Scale(Scale) {
    setWindowTitle("Notes");
    setObjectName("frmNotes");
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);
    OKButton = NewWindowButton(this, "OKButton", "OK", m_Scale);
    CancelButton = NewWindowButton(this, "CancelButton", "Cancel", m_Scale);
    setTabOrder(Text1, OKButton);
    setTabOrder(OKButton, CancelButton);
    ListWindowLayout::KeepButtonsShown(this, m_Scale, 2);
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);

    // setPlainText in ShowNotes also fires this signal, which is why ShowNotes clears the flag
    // only after filling the text.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { m_Changed = true; });
    connect(OKButton, &QPushButton::clicked, this, &frmNotes::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmNotes::ToDisplay(const std::string& Text) {
    QString text = QString::fromStdString(Text);
    text.replace("\r\n", "\n");
    return text;
}

// Unicode paragraph and line separators, which toRawText returns for line breaks, first become LF.
// Existing CR LF pairs are then folded to LF so the last step cannot make CR CR LF. Example:
// "a\r\nb\nc" becomes "a\nb\nc", then "a\r\nb\r\nc".
std::string frmNotes::FromDisplay(const QString& Text) {
    QString text = Text;
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return text.toStdString();
}

void frmNotes::ShowNotes() {
    Text1->setPlainText(ToDisplay(m_Notes.data()));
    // Must follow setPlainText, or loading the notes would count as an edit.
    m_Changed = false;
    Text1->setFocus();
    // Each showing reopens at the design size, whatever size the last showing ended at.
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);
    exec();
}

void frmNotes::OKButton_Click() {
    // The raw text keeps non-breaking spaces, which the plain text turns into
    // blanks.
    if (m_Changed) m_Notes.SetData(FromDisplay(Text1->document()->toRawText()));
    accept();
}

void frmNotes::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmNotes::Form_Resize() {
    ListWindowLayout::Place(this, m_Scale, Text1, {CancelButton, OKButton});
}

// Escape does not close the window; Enter starts a new line in the text.
void frmNotes::keyPressEvent(QKeyEvent* event) {
    // Only Escape is swallowed; the title bar's close box still rejects the dialog.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
