#pragma once

#include "platform/Desktop.h"

#include <deque>
#include <string>
#include <vector>

// A Desktop for tests: records every message box and answers from a script.
class RecordingDesktop : public Desktop {
public:
    struct Box {
        std::string Text;
        std::string Title;
        MsgIcon Icon;
        MsgButtons Buttons;
        MsgResult Answer;
    };

    // Queues the answer for the next message box; unscripted boxes answer
    // with the first button of their set (OK, Yes, Retry or Abort).
    void Answer(MsgResult result) { m_Answers.push_back(result); }

    MsgResult MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override;
    void PushBusyPointer() override;
    void PopBusyPointer() override;
    void DoEvents() override { ++DoEventsCalls; }

    std::vector<Box> Boxes;
    int BusyDepth = 0;       // current nesting of the busy pointer
    int MaxBusyDepth = 0;    // deepest nesting seen
    int DoEventsCalls = 0;

private:
    std::deque<MsgResult> m_Answers;
};
