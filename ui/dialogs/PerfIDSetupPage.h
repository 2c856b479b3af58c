#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cPerfIDData;
class Desktop;
class QWidget;

// What the PerfID page shows: the contents and enabled states of its controls.
struct PerfIDPageView {
    std::vector<std::string> Rows;  // the names, row i is PerfID i
    int Selected = -1;              // the row being edited
    std::string NameText;
    std::string EntryText;
    std::string ExitText;
    bool CalcCpu = false;
    bool Hidden = false;
    std::int32_t Color = 0;         // RGB, red in the low byte
    bool AutoHide = false;
    bool AutoSetBitForExit = false;
    int BitItem = -1;               // item of the exit-bit list, -1 for none

    bool AddEnabled = false;
    bool DeleteEnabled = false;
    bool UpEnabled = false;
    bool DownEnabled = false;
    bool HideEnabled = false;       // "Hide", "Hide All" and "Show All"
    bool ExitEnabled = false;       // "Exit:" and its label
};

// The "Performance ID Setup" page without its widgets: every handler edits
// the working copy and updates the view, which the window then shows.
class PerfIDSetupPage {
public:
    // `Owner` owns the file and colour dialogs.
    PerfIDSetupPage(cPerfIDData& PerfIDData, Desktop& desktop, QWidget* Owner);

    const PerfIDPageView& View() const { return m_View; }

    // Fills the page from the working copy, which is never left empty.
    void DisplayPerfIDSetup();
    // Loads PerfID `Row` into the editors; a row outside the list is ignored.
    void SelectRow(int Row);

    void NameChanged(const std::string& Text);
    void EntryChanged(const std::string& Text);
    void EntryLeft();
    void ExitChanged(const std::string& Text);
    void ExitLeft();
    void CalcCpuClicked(bool Ticked);
    void HideClicked(bool Ticked);
    void ColorClicked();
    void AutoHideClicked(bool Ticked);
    void AutoSetBitClicked(bool Ticked);
    void BitChosen(int Item);
    void HideAllClicked();
    void ShowAllClicked();
    void ResetClicked();
    void AddClicked();
    void DeleteClicked();
    void MoveUpClicked();
    void MoveDownClicked();
    void SaveSetupClicked();
    void LoadSetupClicked();

    // Whether the ID fields take the typed character `Key`: control
    // characters always, hexadecimal digits unless the field already holds 8
    // characters and nothing is selected.
    static bool AcceptsHexKey(char32_t Key, int Length, bool HasSelection);

private:
    void ShowIDs();
    void UpdateButtons();

    cPerfIDData& m_PerfIDData;
    Desktop& m_Desktop;
    QWidget* m_Owner;
    PerfIDPageView m_View;
};
