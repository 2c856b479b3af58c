#include "acquisition/qt/frmAgt16700List.h"

#include "platform/qt/TwipScale.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>

frmAgt16700List::frmAgt16700List(TwipScale Scale)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      m_List1(new QListWidget(this)),
      m_OKButton(new QPushButton("OK", this)),
      m_CancelButton(new QPushButton("Cancel", this)) {
    setObjectName("frmAgt16700List");
    setWindowTitle("Logic Analyzer List");
    setModal(true);
    setFixedSize(Scale.Px(4455), Scale.Px(3255));
    m_List1->setObjectName("List1");
    m_List1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List1->setGeometry(Scale.Rect(120, 120, 2895, 2985));
    m_OKButton->setObjectName("OKButton");
    m_OKButton->setGeometry(Scale.Rect(3120, 120, 1215, 375));
    m_OKButton->setDefault(true);
    m_CancelButton->setObjectName("CancelButton");
    m_CancelButton->setGeometry(Scale.Rect(3120, 600, 1215, 375));
    connect(m_OKButton, &QPushButton::clicked, this, &frmAgt16700List::OKButton_Click);
    connect(m_CancelButton, &QPushButton::clicked, this, &frmAgt16700List::CancelButton_Click);
}

std::optional<std::string> frmAgt16700List::ShowList(const std::string& Caption,
                                                    const std::vector<std::string>& Entries) {
    m_Chosen.reset();
    m_List1->clear();
    for (const std::string& entry : Entries) m_List1->addItem(QString::fromStdString(entry));
    m_List1->setCurrentRow(0);
    setWindowTitle(QString::fromStdString(Caption));
    if (QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    exec();
    if (!m_Chosen) return std::nullopt;
    return m_Chosen->toStdString();
}

void frmAgt16700List::OKButton_Click() {
    const QList<QListWidgetItem*> selected = m_List1->selectedItems();
    m_Chosen = selected.isEmpty() ? QString() : selected.front()->text();
    accept();
}

void frmAgt16700List::CancelButton_Click() { reject(); }
