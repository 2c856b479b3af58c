#pragma once

#include <string>

class AnalyzerWindows;
class cAgt16700IF;
class Desktop;
class QWidget;

// What the "Agilent 16700 Setup" page shows.
struct Agt16700PageView {
    std::string NameText;
    std::string ModuleText;
    std::string DataLabelText;
    std::string TimeLabelText;
    std::string ConfigText;
    std::string SyncLabelText;
    int StatesItem = -1;        // item of "States Per ID" (value - 1), -1 for none
    int BitsItem = -1;          // item of "Bits Per State" (value - 1), -1 for none
    bool Multiple = false;      // "Multiple States Per ID" chosen, else "Single State Per ID"

    bool ModuleBrowseEnabled = false;  // and "Load Config"
    bool LabelBrowseEnabled = false;   // data and time label
    bool SyncBrowseEnabled = false;
    bool MultipleConfigEnabled = false;  // the two number lists, "Sync Label:" and their labels
};

// The analyzer page without its widgets: every handler edits the working
// copy and updates the view, which the window then shows.
class Agt16700SetupPage {
public:
    static constexpr int NumberItems = 32;  // the number lists offer 1 to 32

    // `Windows` shows the analyzer's pick list; `Owner` owns the file dialogs.
    Agt16700SetupPage(cAgt16700IF& Agt16700IF, Desktop& desktop, AnalyzerWindows& Windows,
                      QWidget* Owner);

    const Agt16700PageView& View() const { return m_View; }

    // Fills the page from the working copy.
    void DisplayAgt16700Setup();

    void NameChanged(const std::string& Text);
    void ModuleChanged(const std::string& Text);
    void DataLabelChanged(const std::string& Text);
    void TimeLabelChanged(const std::string& Text);
    void SyncLabelChanged(const std::string& Text);
    void ConfigChanged(const std::string& Text);
    void SingleClicked();
    void MultipleClicked();
    void StatesChosen(int Item);
    void BitsChosen(int Item);

    void BrowseModuleClicked();
    void BrowseDataLabelClicked();
    void BrowseTimeLabelClicked();
    void BrowseSyncLabelClicked();
    void LoadConfigClicked();
    void ResetClicked();
    void SaveSetupClicked();
    void LoadSetupClicked();

private:
    std::string PickLabel();

    cAgt16700IF& m_Agt16700IF;
    Desktop& m_Desktop;
    AnalyzerWindows& m_Windows;
    QWidget* m_Owner;
    Agt16700PageView m_View;
};
