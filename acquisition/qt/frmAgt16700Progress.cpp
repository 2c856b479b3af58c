#include "acquisition/qt/frmAgt16700Progress.h"

#include "acquisition/cAgt16700IF.h"
#include "platform/qt/TwipScale.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

frmAgt16700Progress::frmAgt16700Progress(QWidget* Owner, TwipScale Scale)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel("Label1", this)),
      ProgressBar1(new QProgressBar(this)),
      CancelButton(new QPushButton("Stop", this)),
      m_Owner(Owner) {
    // A top-level window without a parent widget: disabling the main window
    // would otherwise disable "Stop" too. The main window owns it as its
    // transient parent when it is shown.
    setObjectName("frmAgt16700Progress");
    setWindowTitle("Logic Analyzer Status");
    setModal(false);
    setFixedSize(Scale.Px(6030), Scale.Px(1455));
    Label1->setObjectName("Label1");
    Label1->setGeometry(Scale.Rect(735, 120, 4575, 315));
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(Scale.Rect(675, 480, 4695, 375));
    ProgressBar1->setTextVisible(false);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(Scale.Rect(2408, 960, 1215, 375));
    connect(CancelButton, &QPushButton::clicked, this, &frmAgt16700Progress::CancelButton_Click);
}

void frmAgt16700Progress::ShowProgress(cAgt16700IF& Parent) {
    m_Parent = &Parent;
    Label1->setText(QString());
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    QWidget* owner = m_Owner ? m_Owner->window() : nullptr;
    winId();  // creates the native window so that it can take its owner
    if (owner && owner->windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    if (QScreen* shown = owner ? owner->screen() : screen()) {
        const QRect area = shown->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    if (owner) owner->setEnabled(false);
}

void frmAgt16700Progress::HideProgress() {
    if (QWidget* owner = m_Owner ? m_Owner->window() : nullptr) owner->setEnabled(true);
    m_Parent = nullptr;
    hide();
}

void frmAgt16700Progress::UpdateProgress(const QString& Caption, int Percent) {
    Label1->setText(Caption);
    ProgressBar1->setValue(std::clamp(Percent, 0, 100));
}

void frmAgt16700Progress::closeEvent(QCloseEvent* event) {
    // A transfer goes on until it ends, and HideProgress closes the window.
    if (m_Parent)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmAgt16700Progress::reject() {}

void frmAgt16700Progress::CancelButton_Click() {
    if (m_Parent) m_Parent->StopAnalyzer();
}
