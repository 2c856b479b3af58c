#include "acquisition/qt/QtAnalyzerWindows.h"

#include "acquisition/qt/frmAgt16700List.h"
#include "acquisition/qt/frmAgt16700Progress.h"

#include <QStringList>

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

void QtAnalyzerWindows::ShowProgress(cAgt16700IF& Parent) { ProgressWindow().ShowProgress(Parent); }

void QtAnalyzerWindows::UpdateProgress(const std::string& Caption, std::int16_t Percent) {
    ProgressWindow().UpdateProgress(QString::fromStdString(Caption), Percent);
}

void QtAnalyzerWindows::HideProgress() { ProgressWindow().HideProgress(); }

std::string QtAnalyzerWindows::ShowList(const std::string& Caption,
                                        const std::vector<std::string>& Entries) {
    QStringList entries;
    for (const std::string& entry : Entries) entries << QString::fromStdString(entry);
    frmAgt16700List& list = ListWindow();
    list.ShowList(QString::fromStdString(Caption), entries);
    return list.Selection().toStdString();
}
