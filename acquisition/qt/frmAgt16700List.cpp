/*
 * Builds a fixed-size modal pick list whose layout is given in twips and scaled to pixels.
 * ShowList clears the previous answer, fills the list, centres the dialog on its screen and blocks
 * in exec. OK stores the selected entry's text and accepts, while Cancel and closing reject, so
 * the caller gets an optional that is empty only when nothing was confirmed.
 */
#include "acquisition/qt/frmAgt16700List.h"

#include "platform/qt/TwipScale.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>

frmAgt16700List::frmAgt16700List(TwipScale Scale)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      List1(new QListWidget(this)),
      OKButton(new QPushButton("OK", this)),
      CancelButton(new QPushButton("Cancel", this)) {
    setObjectName("frmAgt16700List");
    setWindowTitle("Logic Analyzer List");
    setModal(true);
    // Every size and position here is in twips, turned into pixels by Scale for the current font.
    setFixedSize(Scale.Px(4455), Scale.Px(3255));
    List1->setObjectName("List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setGeometry(Scale.Rect(120, 120, 2895, 2985));
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(Scale.Rect(3120, 120, 1215, 375));
    OKButton->setDefault(true);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(Scale.Rect(3120, 600, 1215, 375));
    connect(OKButton, &QPushButton::clicked, this, &frmAgt16700List::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmAgt16700List::CancelButton_Click);
}

std::optional<std::string> frmAgt16700List::ShowList(const std::string& Caption,
                                                    const std::vector<std::string>& Entries) {
    // Cleared first, so a cancel after an earlier OK returns nothing instead of the old choice.
    m_Chosen.reset();
    List1->clear();
    for (const std::string& entry : Entries) List1->addItem(QString::fromStdString(entry));
    // With row 0 current, OK without a click picks the first entry when the list is not empty.
    List1->setCurrentRow(0);
    setWindowTitle(QString::fromStdString(Caption));
    if (QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Blocks until OK accepts or Cancel or the close box rejects the dialog.
    exec();
    if (!m_Chosen) return std::nullopt;
    return m_Chosen->toStdString();
}

void frmAgt16700List::OKButton_Click() {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    // An empty selection still gives a value, the empty string, so OK with nothing chosen differs
    // from a cancel.
    m_Chosen = selected.isEmpty() ? QString() : selected.front()->text();
    accept();
}

void frmAgt16700List::CancelButton_Click() { reject(); }
