/*
 * Implements the desktop interface for tests. Message boxes are recorded together with the answer
 * each one received. Busy-pointer calls are tracked as a nesting depth along with its peak, and
 * DoEvents calls are only counted.
 */
#include "RecordingDesktop.h"

#include <algorithm>

namespace {

MsgResult FirstButton(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::OK:
    case MsgButtons::OKCancel: break;
    }
    return MsgResult::OK;
}

}  // namespace

MsgResult RecordingDesktop::MessageBox(const std::string& text, const std::string& title,
                                       MsgIcon icon, MsgButtons buttons) {
    MsgResult answer = FirstButton(buttons);
    // Scripted answers are consumed in queue order, whatever button set the box shows.
    if (!m_Answers.empty()) {
        answer = m_Answers.front();
        m_Answers.pop_front();
    }
    Boxes.push_back({text, title, icon, buttons, answer});
    return answer;
}

void RecordingDesktop::PushBusyPointer() {
    ++BusyDepth;
    MaxBusyDepth = std::max(MaxBusyDepth, BusyDepth);
}

// The depth is not clamped, so an unmatched pop shows up as a negative depth.
void RecordingDesktop::PopBusyPointer() { --BusyDepth; }
