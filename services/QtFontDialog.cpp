/*
 * Builds Qt's own font dialog from a FontDialogRequest and keeps the request's colour beside it.
 * The constructor sets the dialog's options and starts it on the request's font with a named
 * style. It then either hides the effects group or adds a colour button to it. The button opens a
 * colour dialog, and ShowColor paints the choice on the button and on the sample text. accept
 * checks the current point size against the request's limits before it lets the dialog close.
 */
#include "services/QtFontDialog.h"

#include "platform/qt/RgbColor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace {

// The group of the underline and strike-out boxes.
QGroupBox* EffectsGroup(QFontDialog& Dialog) {
    // Takes the first check box whose parent is a group box. If no check box sits in a group box,
    // this returns nullptr and the constructor leaves the effects alone.
    for (QCheckBox* box : Dialog.findChildren<QCheckBox*>())
        if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget())) return group;
    return nullptr;
}

// The font with the name of the style it resolves to: Qt's dialog takes a
// family's first style for a font whose style it cannot name, so a plain
// "DejaVu Sans", whose plain style is "Book", would start out oblique.
QFont WithStyleName(QFont Font) {
    const QString style = QFontInfo(Font).styleName();
    // Sets the resolved style only when the font names none and the family really lists that
    // style, so a style the caller named is never replaced.
    if (Font.styleName().isEmpty() && QFontDatabase::styles(Font.family()).contains(style)) Font.setStyleName(style);
    return Font;
}

}  // namespace

QtFontDialog::QtFontDialog(const FontDialogRequest& Request)
    : QFontDialog(Request.Owner), m_Request(Request), m_Color(Request.Color) {
    setOption(QFontDialog::DontUseNativeDialog);
    if (Request.Flags & FontDialogFlag::FixedPitchOnly) setOption(QFontDialog::MonospacedFonts);
    if (Request.Flags & FontDialogFlag::ScalableOnly) setOption(QFontDialog::ScalableFonts);
    setCurrentFont(WithStyleName(Request.Font));
    if (QGroupBox* effects = EffectsGroup(*this)) {
        if (!(Request.Flags & FontDialogFlag::Effects)) {
            effects->hide();
        } else if (effects->layout()) {
            m_ColorButton = new QPushButton(tr("&Color..."), effects);
            m_ColorButton->setObjectName("colorButton");
            effects->layout()->addWidget(m_ColorButton);
            connect(m_ColorButton, &QPushButton::clicked, this, &QtFontDialog::ChooseColor);
            ShowColor();
        }
    }
}

bool QtFontDialog::SizeAllowed(const FontDialogRequest& Request, double Points) {
    if (!(Request.Flags & FontDialogFlag::LimitSize)) return true;
    // A MaxSize of 0 means no upper bound. With MinSize 8 and MaxSize 0, 72 points is allowed;
    // with MinSize 8 and MaxSize 24, 30 points is refused.
    return Points >= Request.MinSize && (Request.MaxSize == 0 || Points <= Request.MaxSize);
}

void QtFontDialog::accept() {
    if (!SizeAllowed(m_Request, currentFont().pointSizeF())) {
        const QString range = m_Request.MaxSize == 0
                                  ? tr("Size must be at least %1 points.").arg(m_Request.MinSize)
                                  : tr("Size must be between %1 and %2 points.").arg(m_Request.MinSize).arg(m_Request.MaxSize);
        QMessageBox::warning(this, windowTitle(), range);
        // Returning without the base accept keeps the dialog open so another size can be picked.
        return;
    }
    QFontDialog::accept();
}

void QtFontDialog::ChooseColor() {
    const QColor chosen = QColorDialog::getColor(RgbToQColor(m_Color), this, tr("Color"),
                                                 QColorDialog::DontUseNativeDialog);
    // An invalid colour means the colour dialog was cancelled, and the previous colour stays.
    if (!chosen.isValid()) return;
    m_Color = QColorToRgb(chosen);
    ShowColor();
}

void QtFontDialog::ShowColor() {
    QPixmap swatch(16, 16);
    swatch.fill(RgbToQColor(m_Color));
    m_ColorButton->setIcon(swatch);
    if (auto* sample = findChild<QLineEdit*>("qt_fontDialog_sampleEdit")) {
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Text, RgbToQColor(m_Color));
        sample->setPalette(palette);
    }
}
