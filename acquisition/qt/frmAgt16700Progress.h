#pragma once

#include "platform/qt/TwipScale.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class cAgt16700IF;

// The status window of a logic-analyzer collection or download: a status
// text, a progress bar and "Stop". Modeless and owned by the main window,
// which stays disabled from ShowProgress to HideProgress. It has no close
// box and ignores Escape: only HideProgress closes it.
class frmAgt16700Progress : public QDialog {
    Q_OBJECT

public:
    // Owner: the main window (may be none).
    explicit frmAgt16700Progress(QWidget* Owner, TwipScale Scale = TwipScale::ForApplicationFont());

    // Empty text, bar at 0 of 100; shows the window centred on the screen
    // and disables the owner. "Stop" calls Parent.StopAnalyzer.
    void ShowProgress(cAgt16700IF& Parent);
    // Enables the owner again and closes the window.
    void HideProgress();
    void UpdateProgress(const QString& Caption, int Percent);

    QLabel* const Label1;
    QProgressBar* const ProgressBar1;
    QPushButton* const CancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void CancelButton_Click();

    QPointer<QWidget> m_Owner;
    cAgt16700IF* m_Parent = nullptr;
};
