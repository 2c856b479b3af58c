/*
 * Builds the About dialog from twip coordinates converted by the scale, and fills in its title,
 * version and description each time it is shown modally.
 */
#include "ui/main/frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// The client area in twips; at 15 twips per pixel, 5745 by 2520 becomes a fixed 383 by 168 pixels.
constexpr int ClientWidthTwips = 5745;
constexpr int ClientHeightTwips = 2520;

// A rights notice and where to send questions, one empty line between.
constexpr const char* Description =
    "Copyright (C) The Quevra developers.\n"
    "\n"
    "Questions and comments: quevra@example.org";

}  // namespace

frmAbout::frmAbout(TwipScale Scale, QWidget* parent) : QDialog(parent), m_Scale(Scale) {
    setObjectName("frmAbout");
    setWindowTitle("About");
    // Names each control and sets its twip rectangle through the scale, so every position below is
    // given in twips.
    const auto place = [this](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(name);
        control->setGeometry(m_Scale.Rect(left, top, width, height));
    };

    auto* picIcon = new QLabel(this);
    // Scaled to the same 720-twip square as its label, keeping the image's proportions.
    picIcon->setPixmap(QPixmap(":/app.png").scaled(m_Scale.Px(720), m_Scale.Px(720), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
    place(picIcon, "picIcon", 120, 240, 720, 720);
    m_lblTitle = new QLabel(this);
    place(m_lblTitle, "lblTitle", 1050, 240, 3885, 225);
    m_lblVersion = new QLabel(this);
    place(m_lblVersion, "lblVersion", 1050, 600, 3885, 225);
    m_lblDescription = new QLabel(this);
    m_lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblDescription->setWordWrap(true);
    place(m_lblDescription, "lblDescription", 1050, 960, 3885, 930);

    // The engraved separator above the button.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The line runs from 90 to 5654 twips across the dialog.
    place(line, "Line1", 90, 1905, 5654 - 90, 30);

    auto* cmdOK = new QPushButton("OK", this);
    place(cmdOK, "cmdOK", 4320, 2040, 1260, 345);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(m_Scale.Px(ClientWidthTwips), m_Scale.Px(ClientHeightTwips));
}

QString frmAbout::VersionText() {
    // Each part comes from a ZVR_VERSION macro; parts 2, 4 and 1 read "Version 2.4.1".
    return QString("Version %1.%2.%3").arg(ZVR_VERSION_MAJOR).arg(ZVR_VERSION_MINOR).arg(ZVR_VERSION_PATCH);
}

void frmAbout::ShowAbout() {
    setWindowTitle(QString("About ") + AppTitle);
    m_lblVersion->setText(VersionText());
    m_lblTitle->setText(AppTitle);
    m_lblDescription->setText(Description);
    // Blocks until the dialog is closed.
    exec();
}
