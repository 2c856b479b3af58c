#include "ui/main/frmNotes.h"

#include "model/cNotes.h"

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
    m_Text1 = new QPlainTextEdit(this);
    m_Text1->setObjectName("Text1");
    m_Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Text1->setTabChangesFocus(true);
    m_OKButton = new QPushButton("OK", this);
    m_OKButton->setObjectName("OKButton");
    m_CancelButton = new QPushButton("Cancel", this);
    m_CancelButton->setObjectName("CancelButton");
    for (QPushButton* button : {m_OKButton, m_CancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->resize(m_Scale.Px(1215), m_Scale.Px(375));
    }
    setTabOrder(m_Text1, m_OKButton);
    setTabOrder(m_OKButton, m_CancelButton);
    resize(m_Scale.Px(ClientWidthTwips), m_Scale.Px(ClientHeightTwips));

    connect(m_Text1, &QPlainTextEdit::textChanged, this, [this] { m_Changed = true; });
    connect(m_OKButton, &QPushButton::clicked, this, &frmNotes::OKButton_Click);
    connect(m_CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmNotes::ToDisplay(const std::string& Text) {
    QString text = QString::fromStdString(Text);
    text.replace("\r\n", "\n");
    return text;
}

std::string frmNotes::FromDisplay(const QString& Text) {
    QString text = Text;
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return text.toStdString();
}

void frmNotes::ShowNotes() {
    m_Text1->setPlainText(ToDisplay(m_Notes.data()));
    m_Changed = false;
    m_Text1->setFocus();
    exec();
}

void frmNotes::OKButton_Click() {
    // The raw text keeps non-breaking spaces, which the plain text turns into
    // blanks.
    if (m_Changed) m_Notes.SetData(FromDisplay(m_Text1->document()->toRawText()));
    accept();
}

void frmNotes::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmNotes::Form_Resize() {
    if (isMinimized()) return;
    const double width = m_Scale.Twips(this->width());
    const double height = m_Scale.Twips(this->height());
    m_Text1->setGeometry(m_Scale.Px(120), m_Scale.Px(120), std::max(0, m_Scale.Px(width - 240)),
                         std::max(0, m_Scale.Px(height - 720)));
    m_OKButton->move(m_Scale.Px(width - 2655), m_Scale.Px(height - 495));
    m_CancelButton->move(m_Scale.Px(width - 1335), m_Scale.Px(height - 495));
}

// Escape does not close the window; Enter starts a new line in the text.
void frmNotes::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
