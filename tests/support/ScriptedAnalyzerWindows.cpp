/*
 * Records each status-window and pick-list request in Calls and counts shows, updates and hides
 * made out of order in Misuses. Pick lists are answered from the queued m_Answers. ShowProgress
 * remembers its parent, and PressStop uses it only while the window is shown.
 */
#include "ScriptedAnalyzerWindows.h"

#include "acquisition/cAgt16700IF.h"

void ScriptedAnalyzerWindows::ShowProgress(cAgt16700IF& Parent) {
    Calls.push_back("ShowProgress");
    if (ProgressShown) ++Misuses;
    m_Parent = &Parent;
    ProgressShown = true;
    MainWindowEnabled = false;
}

void ScriptedAnalyzerWindows::UpdateProgress(const std::string& Caption, std::int16_t Percent) {
    Calls.push_back("UpdateProgress " + Caption + " " + std::to_string(Percent));
    if (!ProgressShown) ++Misuses;
    Captions.push_back(Caption);
    Percents.push_back(Percent);
    if (OnUpdate) OnUpdate(Caption, Percent);
}

void ScriptedAnalyzerWindows::HideProgress() {
    Calls.push_back("HideProgress");
    if (!ProgressShown) ++Misuses;
    MainWindowEnabled = true;
    ProgressShown = false;
}

std::optional<std::string> ScriptedAnalyzerWindows::ScriptedPickList::ShowList(
    const std::string& Caption, const std::vector<std::string>& Entries) {
    std::string call = "ShowList " + Caption + ":";
    for (std::size_t i = 0; i < Entries.size(); ++i) call += (i ? "|" : " ") + Entries[i];
    m_Owner.Calls.push_back(call);
    // With nothing queued, the first entry comes back, as pressing OK without changing the
    // selection would. Entries must not be empty here, because front() needs an element.
    if (m_Owner.m_Answers.empty()) return Entries.front();
    std::string answer = m_Owner.m_Answers.front();
    m_Owner.m_Answers.pop_front();
    if (answer.empty()) return std::nullopt;  // Cancel
    return answer;
}

void ScriptedAnalyzerWindows::PressStop() {
    // Does nothing before the first ShowProgress or after HideProgress, so a stop pressed between
    // transfers reaches no parent.
    if (m_Parent && ProgressShown) m_Parent->StopAnalyzer();
}
