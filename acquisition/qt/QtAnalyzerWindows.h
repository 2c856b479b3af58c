#pragma once

#include "acquisition/AnalyzerWindows.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class frmAgt16700List;
class frmAgt16700Progress;

// The analyzer's status window and pick list on the desktop. Each window is
// created on first use and kept. The main window owns the status window and
// is disabled while it shows; the pick list has no owner.
class QtAnalyzerWindows : public AnalyzerWindows {
public:
    // MainWindow may be none (the properties dialog needs only the pick list).
    explicit QtAnalyzerWindows(QWidget* MainWindow);
    ~QtAnalyzerWindows() override;

    void ShowProgress(cAgt16700IF& Parent) override;
    void UpdateProgress(const std::string& Caption, std::int16_t Percent) override;
    void HideProgress() override;
    Agt16700PickList& PickList() override;

    // True from ShowProgress to HideProgress, while a collection or a
    // download runs.
    bool ProgressShown() const;

    frmAgt16700Progress& ProgressWindow();
    frmAgt16700List& ListWindow();

private:
    QPointer<QWidget> m_MainWindow;
    std::unique_ptr<frmAgt16700Progress> m_Progress;
    std::unique_ptr<frmAgt16700List> m_List;
};
