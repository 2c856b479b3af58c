#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class AnalyzerWindows;
class Agt16700SetupPage;
class cAgt16700IF;
class cPerfIDData;
class Desktop;
class PerfIDSetupPage;
class PropertiesSession;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class UsableTabWidget;

// The tabs of the properties dialog.
enum PropertiesTab : std::int16_t {
    General = 0,             // never shown
    PerformanceIDSetup = 1,
    Agilent16700Setup = 2,   // disabled without the analyzer's server
};

// The properties dialog: edits working copies of the application's PerfID
// table and of the caller's analyzer settings, and copies both back only
// when OK finds both valid. One instance serves every opening; the save-as
// procedures that work without it are in SetupSaveProcedures.h.
class frmProperties : public QDialog {
    Q_OBJECT

public:
    // `PerfIDData` is the application's table; `Windows` shows the analyzer's
    // pick list. Both outlive the dialog.
    frmProperties(cPerfIDData& PerfIDData, Desktop& desktop, AnalyzerWindows& Windows);
    ~frmProperties() override;

    // True after the last opening ended with an OK that committed the copies.
    bool OKSelected() const { return m_OKSelected; }

    // Opens the dialog modally on tab `TabID` with PerfID row `PerfID`
    // selected, and returns when it has been closed.
    void ShowProperties(cAgt16700IF& Agt16700IF, std::int16_t TabID, std::int32_t PerfID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildPerfIDPage();
    QWidget* BuildAgt16700Page();
    void ConnectPerfIDPage();
    void ConnectAgt16700Page();
    void ShowPerfIDView();
    void ShowAgt16700View();
    void FocusFirstControl(int Tab);
    void OKClicked();
    void Unload();

    // Runs a handler of a page, then shows the page's view again.
    void OnPerfIDPage(const std::function<void(PerfIDSetupPage&)>& Handler);
    void OnAgt16700Page(const std::function<void(Agt16700SetupPage&)>& Handler);

    cPerfIDData& m_AppPerfIDData;
    Desktop& m_Desktop;
    AnalyzerWindows& m_Windows;
    bool m_OKSelected = false;

    // Alive from ShowProperties to the unload.
    std::unique_ptr<PropertiesSession> m_Session;
    std::unique_ptr<PerfIDSetupPage> m_PerfIDPage;
    std::unique_ptr<Agt16700SetupPage> m_Agt16700Page;

    UsableTabWidget* SSTab1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // "Performance ID Setup"
    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Picture1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check3 = nullptr;
    QComboBox* Combo3 = nullptr;
    QToolButton* Command5 = nullptr;
    QToolButton* Command6 = nullptr;
    QToolButton* Command7 = nullptr;
    QToolButton* Command8 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command12 = nullptr;

    // "Agilent 16700 Setup"
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command17 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command9 = nullptr;
};
