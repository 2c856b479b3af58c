#pragma once

#include <string>

// The one road from the core to the user. The Qt program implements it;
// tests replace it with a scripted recorder.

enum class MsgIcon { None, Critical, Question, Exclamation, Information };

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

enum class MsgResult { OK, Cancel, Yes, No, Retry, Abort, Ignore };

class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows a modal message box and returns the button pressed.
    virtual MsgResult MessageBox(const std::string& text, const std::string& title,
                                 MsgIcon icon = MsgIcon::None,
                                 MsgButtons buttons = MsgButtons::OK) = 0;

    // Busy (hourglass) pointer; calls nest. Use BusyPointer rather than these.
    virtual void PushBusyPointer() = 0;
    virtual void PopBusyPointer() = 0;

    // Lets pending window events run.
    virtual void DoEvents() = 0;
};

// Shows the busy pointer for its lifetime and restores it on every exit path.
class BusyPointer {
public:
    explicit BusyPointer(Desktop& desktop) : m_Desktop(desktop) { m_Desktop.PushBusyPointer(); }
    ~BusyPointer() { m_Desktop.PopBusyPointer(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Desktop& m_Desktop;
};
