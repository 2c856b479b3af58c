#pragma once

#include <cstdint>
#include <string>

class Agt16700PickList;
class cAgt16700IF;

// The two windows of the logic-analyzer interface: the status window shown
// for the whole of a collection or download, and the modal pick list. The
// caller lets pending window events run after ShowProgress and after every
// UpdateProgress; that is when a click on "Stop" arrives.
class AnalyzerWindows {
public:
    virtual ~AnalyzerWindows() = default;

    // Opens the status window modeless with an empty text and the bar at 0 of
    // 100, and disables the main window. "Stop" calls Parent.StopAnalyzer.
    virtual void ShowProgress(cAgt16700IF& Parent) = 0;
    // Shows the text and the percentage (0 to 100).
    virtual void UpdateProgress(const std::string& Caption, std::int16_t Percent) = 0;
    // Enables the main window again and closes the status window.
    virtual void HideProgress() = 0;

    // The modal pick list.
    virtual Agt16700PickList& PickList() = 0;
};
