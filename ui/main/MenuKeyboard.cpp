#include "ui/main/MenuKeyboard.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>

namespace {

// The application's style, with a menu bar that Alt activates.
class AltKeyMenuStyle : public QProxyStyle {
public:
    AltKeyMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* ReturnData) const override {
        if (Hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
    }
};

}  // namespace

void EnableMenuKeyboard(QMainWindow* Window) {
    QMenuBar* bar = Window->menuBar();
    auto* style = new AltKeyMenuStyle;
    style->setParent(bar);
    bar->setStyle(style);

    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), Window);
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        for (QAction* menu : bar->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                return;
            }
        }
    });
}
