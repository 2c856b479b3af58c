/*
 * Creates the analyzer's status window and pick list on first use and keeps them for the object's
 * lifetime. The status window is made with the main window as its owner, while the pick list is
 * made with none. Progress calls pass straight through to the status window, creating it if
 * needed, and PickList hands out the list window through its pick-list interface.
 */
#include "acquisition/qt/QtAnalyzerWindows.h"

#include "acquisition/qt/frmAgt16700List.h"
#include "acquisition/qt/frmAgt16700Progress.h"

QtAnalyzerWindows::QtAnalyzerWindows(QWidget* MainWindow) : m_MainWindow(MainWindow) {}

QtAnalyzerWindows::~QtAnalyzerWindows() = default;

frmAgt16700Progress& QtAnalyzerWindows::ProgressWindow() {
    if (!m_Progress) m_Progress = std::make_unique<frmAgt16700Progress>(m_MainWindow);
    return *m_Progress;
}

frmAgt16700List& QtAnalyzerWindows::ListWindow() {
    if (!m_List) m_List = std::make_unique<frmAgt16700List>();
    return *m_List;
}

// Answers false before the first show without creating the window.
bool QtAnalyzerWindows::ProgressShown() const { return m_Progress && m_Progress->isVisible(); }

void QtAnalyzerWindows::ShowProgress(cAgt16700IF& Parent) { ProgressWindow().ShowProgress(Parent); }

void QtAnalyzerWindows::UpdateProgress(const std::string& Caption, std::int16_t Percent) {
    ProgressWindow().UpdateProgress(QString::fromStdString(Caption), Percent);
}

// Creates the window if it never existed, so hiding is valid at any time.
void QtAnalyzerWindows::HideProgress() { ProgressWindow().HideProgress(); }

Agt16700PickList& QtAnalyzerWindows::PickList() { return ListWindow(); }
