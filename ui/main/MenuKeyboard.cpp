#include "ui/main/MenuKeyboard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

// The application's style, with a menu bar that Alt activates and whose
// active title is drawn highlighted while the bar has the keys, as the
// title of an open menu is.
class AltKeyMenuStyle : public QProxyStyle {
public:
    AltKeyMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* ReturnData) const override {
        if (Hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(Hint, Option, Widget, ReturnData);
    }

    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
        const auto* title = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
        if (Element == CE_MenuBarItem && title && (title->state & State_Selected) && Widget && Widget->hasFocus()) {
            QStyleOptionMenuItem highlighted(*title);
            highlighted.state |= State_Sunken;
            QProxyStyle::drawControl(Element, &highlighted, Painter, Widget);
            return;
        }
        QProxyStyle::drawControl(Element, Option, Painter, Widget);
    }
};

// Esc in a menu that opened while the bar did not have the keys (F10, a
// click) closes it and hands the keys back to where they were, instead of
// leaving them in the bar.
class EscapeHandsTheKeysBack : public QObject {
public:
    explicit EscapeHandsTheKeysBack(QMenuBar* Bar) : QObject(Bar), m_Bar(Bar) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (m_Closing || Event->type() != QEvent::KeyPress) return false;
        if (static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Escape || m_Bar->hasFocus()) return false;
        // The menu closes and gives the keys to the bar, whose own Esc hands
        // them back.
        m_Closing = true;
        QCoreApplication::sendEvent(Watched, Event);
        m_Closing = false;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Bar, &escape);
        return true;
    }

private:
    QMenuBar* m_Bar;
    bool m_Closing = false;
};

}  // namespace

void EnableMenuKeyboard(QMainWindow* Window) {
    QMenuBar* bar = Window->menuBar();
    auto* style = new AltKeyMenuStyle;
    style->setParent(bar);
    bar->setStyle(style);

    auto* escape = new EscapeHandsTheKeysBack(bar);
    for (QAction* title : bar->actions()) {
        if (QMenu* menu = title->menu()) menu->installEventFilter(escape);
    }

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
