/*
 * Implements the Desktop calls on Qt. Message boxes map the program's icon, button and result
 * values to QMessageBox ones, while the busy pointer and event pumping go to QApplication's
 * override cursor stack and event loop.
 */
#include "platform/qt/QtDesktop.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

namespace {

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    // None, and any value the switch does not list, give no icon.
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::OK: break;
    }
    return QMessageBox::Ok;
}

// Ok, and every button not listed here, comes back as OK.
MsgResult FromQt(int button) {
    switch (button) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    default: return MsgResult::OK;
    }
}

}  // namespace

MsgResult QtDesktop::MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                MsgButtons buttons) {
    // The box belongs to the window that asks, so that it shows over it.
    QWidget* parent = QApplication::activeModalWidget();
    // m_Owner is used only when no modal dialog is up.
    if (!parent) parent = m_Owner ? m_Owner : QApplication::activeWindow();
    QMessageBox box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(text),
                    ToQt(buttons), parent);
    // Texts carry paths and outside descriptions; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    // The override cursor would otherwise stay the hourglass over the box.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Pushing an arrow onto the cursor stack and popping it after the box leaves the caller's busy
    // cursor in place once the box closes.
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    return FromQt(pressed);
}

// Each push needs one PopBusyPointer, because Qt keeps override cursors on a stack.
void QtDesktop::PushBusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtDesktop::PopBusyPointer() { QApplication::restoreOverrideCursor(); }

// Handles the events already queued and returns.
void QtDesktop::DoEvents() { QApplication::processEvents(); }
