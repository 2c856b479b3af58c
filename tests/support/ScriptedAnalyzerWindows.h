#pragma once

#include "acquisition/Agt16700PickList.h"
#include "acquisition/AnalyzerWindows.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// AnalyzerWindows for tests: records what the status window and the pick
// list were asked to show, answers picks from a script and keeps the main
// window's enabled state as the real windows would.
class ScriptedAnalyzerWindows : public AnalyzerWindows {
public:
    void ShowProgress(cAgt16700IF& Parent) override;
    void UpdateProgress(const std::string& Caption, std::int16_t Percent) override;
    void HideProgress() override;
    Agt16700PickList& PickList() override { return m_PickList; }

    // Presses "Stop" of the status window (calls the parent's StopAnalyzer).
    void PressStop();

    // What the next pick list answers: an entry given here, or the first
    // entry (OK without changing the selection) when nothing is queued. An
    // empty text stands for Cancel.
    void Answer(const std::string& selection) { m_Answers.push_back(selection); }

    // "ShowProgress", "UpdateProgress <caption> <percent>", "HideProgress",
    // "ShowList <caption>: <entry>|<entry>..." in order.
    std::vector<std::string> Calls;
    std::vector<std::string> Captions;      // every UpdateProgress caption
    std::vector<int> Percents;              // every UpdateProgress percent
    bool MainWindowEnabled = true;
    bool ProgressShown = false;
    int Misuses = 0;  // updates or hides without a shown window, shows while shown
    // Runs inside every UpdateProgress (tests act in the middle of a transfer).
    std::function<void(const std::string& Caption, int Percent)> OnUpdate;

private:
    // The pick list's own logic with a scripted window.
    class ScriptedPickList : public Agt16700PickList {
    public:
        explicit ScriptedPickList(ScriptedAnalyzerWindows& Owner) : m_Owner(Owner) {}

    protected:
        std::optional<std::string> ShowList(const std::string& Caption,
                                            const std::vector<std::string>& Entries) override;

    private:
        ScriptedAnalyzerWindows& m_Owner;
    };

    cAgt16700IF* m_Parent = nullptr;
    std::deque<std::string> m_Answers;
    ScriptedPickList m_PickList{*this};
};
