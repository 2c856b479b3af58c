#pragma once

#include "model/cFind.h"
#include "platform/qt/TwipScale.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TimeLimitEdit;
class cPerfIDData;

// The Find dialog: edits a working copy of a search and, when the user
// starts a search with "Find Next" or "Find Prev", copies it into the
// caller's search and runs it there (after the dialog has closed). Cancel or
// any other way of closing leaves the caller's search as it was.
//
// Controls carry their object names: Option1, Option2, Option6 (mode),
// Combo1 (operator), Text1 (time), Combo2 (unit), Combo3/Combo4,
// Combo5/Combo6, Combo7/Combo8 (PerfID and edge of States 1 to 3),
// Option3 to Option5 (start position), Command1 "Find Next",
// Command2 "Find Prev", CancelButton.
class frmFind : public QDialog, public FindDialog {
    Q_OBJECT

public:
    frmFind(cPerfIDData& PerfIDData, cTimingData& TimingData, Desktop& desktop,
            TwipScale Scale = TwipScale::ForApplicationFont(), QWidget* parent = nullptr);
    ~frmFind() override;

    // Loads the controls from ParentFind and shows the dialog modally.
    void ShowFind(cFind& ParentFind) override;

    // The working copy while the dialog is open.
    const cFind* WorkingCopy() const { return m_Find.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectControls();
    void Load(cFind& ParentFind);
    void Select(QComboBox* Combo, std::int32_t Position, void (frmFind::*Action)());

    void Option1_Click();
    void Option2_Click();
    void Option6_Click();
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    void Combo5_Click();
    void Combo6_Click();
    void Combo7_Click();
    void Combo8_Click();
    void Text1_Change();
    void StartSearch(std::int32_t Direction);
    void EnableFollowers(bool State2, bool State3, bool Condition);

    cPerfIDData& m_PerfIDData;
    cTimingData& m_TimingData;
    Desktop& m_Desktop;
    TwipScale m_Scale;

    std::unique_ptr<cFind> m_Find;
    cFind* m_ParentFind = nullptr;
    std::optional<std::int32_t> m_Direction;  // set by Find Next or Find Prev

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option6 = nullptr;
    QComboBox* Combo1 = nullptr;
    TimeLimitEdit* Text1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo5 = nullptr;
    QComboBox* Combo6 = nullptr;
    QComboBox* Combo7 = nullptr;
    QComboBox* Combo8 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* CancelButton = nullptr;
};
