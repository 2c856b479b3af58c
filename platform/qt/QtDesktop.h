#pragma once

#include "platform/Desktop.h"

class QWidget;

// The Desktop of the Qt program: QMessageBox with the exact texts, the
// override cursor as busy pointer, and the application's event queue.
class QtDesktop : public Desktop {
public:
    // Message boxes are parented to the modal dialog that is up, else to
    // `owner` when set, else to the active window.
    void SetOwner(QWidget* owner) { m_Owner = owner; }

    MsgResult MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override;
    void PushBusyPointer() override;
    void PopBusyPointer() override;
    void DoEvents() override;

private:
    QWidget* m_Owner = nullptr;
};
