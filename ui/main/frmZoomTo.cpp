/*
 * Asks for a view width as a number and a unit, and applies it to a viewport. The constructor
 * places the controls at fixed twip positions that m_Scale converts to pixels, and fixes the
 * dialog's size. ShowZoomTo refills the unit list, resets the entry and the stored width, then
 * runs the dialog modally. OK stores the width in microseconds, and only after exec returns is
 * that width given to the viewport, which then draws.
 */
#include "ui/main/frmZoomTo.h"

#include "model/cFind.h"
#include "model/cViewPort.h"
#include "ui/main/TimeLimitEdit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int ClientWidthTwips = 3615;
constexpr int ClientHeightTwips = 1245;

}  // namespace

frmZoomTo::frmZoomTo(TwipScale Scale, QWidget* parent) : QDialog(parent), m_Scale(Scale) {
    setWindowTitle("Zoom To");
    setObjectName("frmZoomTo");
    // Positions and sizes are given in twips; m_Scale.Rect turns them into pixels.
    const auto place = [this](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(name);
        control->setGeometry(m_Scale.Rect(left, top, width, height));
    };
    place(new QLabel("Viewport Width", this), "Label1", 120, 195, 1215, 255);
    Text1 = new TimeLimitEdit(this);
    place(Text1, "Text1", 1440, 165, 1095, 315);
    Combo1 = new QComboBox(this);
    place(Combo1, "Combo1", 2640, 165, 735, 315);
    OKButton = new QPushButton("OK", this);
    place(OKButton, "OKButton", 840, 720, 1215, 375);
    CancelButton = new QPushButton("Cancel", this);
    place(CancelButton, "CancelButton", 2160, 720, 1215, 375);
    // With no default or auto-default button, Enter in the number box clicks neither OK nor
    // Cancel.
    for (QPushButton* button : {OKButton, CancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(Text1, Combo1);
    setTabOrder(Combo1, OKButton);
    setTabOrder(OKButton, CancelButton);
    setFixedSize(m_Scale.Px(ClientWidthTwips), m_Scale.Px(ClientHeightTwips));

    connect(OKButton, &QPushButton::clicked, this, &frmZoomTo::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::string frmZoomTo::UnitsTypeDesc(std::int32_t Value) { return cFind::UnitsTypeDesc(Value); }

void frmZoomTo::ShowZoomTo(cViewPort& ParentViewPort) {
    m_ParentViewPort = &ParentViewPort;
    Combo1->clear();
    // The combo's index equals the unit code 0 to 2, and OKButton_Click passes that index straight
    // to Time2Us.
    for (std::int32_t unit = 0; unit <= 2; ++unit) Combo1->addItem(QString::fromStdString(UnitsTypeDesc(unit)));
    Text1->setText("0");
    Combo1->setCurrentIndex(0);
    Text1->setFocus();
    Text1->selectAll();
    // Cleared so that a width chosen at an earlier showing is not applied again when this showing
    // is cancelled.
    m_Width.reset();
    exec();

    // Outside the dialog's event loop, so that no error of the view crosses it.
    if (!m_Width) return;
    m_ParentViewPort->SetWidth(*m_Width);
    m_ParentViewPort->Draw();
}

void frmZoomTo::OKButton_Click() {
    // When Number gives no value, 0 is converted instead.
    m_Width = cFind::Time2Us(Text1->Number().value_or(0), Combo1->currentIndex());
    accept();
}

// Neither Enter nor Escape presses a button of this dialog.
void frmZoomTo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
