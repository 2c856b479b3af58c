/*
 * Fills the toolbar from the Buttons table, pairing each button with a coloured and a grey picture
 * from the resources; each action carries its key as data for whatever handles the toolbar's
 * clicks.
 */
#include "ui/main/MainToolbar.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

namespace {

// Picture numbers run 1..15 in order; the {"", "", 0} rows are separators, giving 22 entries in
// all.
constexpr ToolbarButton Buttons[] = {
    {"Open", "Open File", 1},
    {"Save", "Save File", 2},
    {"", "", 0},
    {"Zoom100", "Zoom 100%", 3},
    {"ZoomIn", "Zoom In", 4},
    {"ZoomOut", "Zoom Out", 5},
    {"", "", 0},
    {"Notes", "Show/Hide Notes", 6},
    {"", "", 0},
    {"Find", "Find", 7},
    {"FindNext", "Find Next", 8},
    {"FindPrev", "Find Previous", 9},
    {"", "", 0},
    {"CollectData", "Collect Data", 10},
    {"DownloadData", "Download Data", 11},
    {"", "", 0},
    {"CPUUtilization", "CPU Utilization", 12},
    {"Statistics", "Statistics", 13},
    {"", "", 0},
    {"Properties", "Properties", 14},
    {"", "", 0},
    {"Help", "Help", 15},
};

}  // namespace

QString ToolbarPicturePath(int Picture, bool Grey) {
    // The number is padded to two digits: picture 3 gives ":/toolbar/03.png" and, grey,
    // ":/toolbar/03_grey.png"; picture 12 gives ":/toolbar/12.png".
    return QString(":/toolbar/%1%2.png").arg(Picture, 2, 10, QChar('0')).arg(Grey ? "_grey" : "");
}

void BuildMainToolbar(QToolBar* Toolbar) {
    Toolbar->setIconSize(QSize(32, 32));
    for (const ToolbarButton& button : Buttons) {
        if (!*button.Key) {
            Toolbar->addSeparator();
            continue;
        }
        QIcon icon;
        icon.addFile(ToolbarPicturePath(button.Picture, false), QSize(32, 32), QIcon::Normal);
        icon.addFile(ToolbarPicturePath(button.Picture, true), QSize(32, 32), QIcon::Disabled);
        // The action has no text; only its icon and tool tip show.
        QAction* action = Toolbar->addAction(icon, QString());
        action->setToolTip(QString::fromUtf8(button.ToolTip));
        action->setData(QString::fromUtf8(button.Key));
        action->setObjectName(QStringLiteral("Toolbar1_") + button.Key);
    }
}
