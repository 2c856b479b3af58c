#pragma once

#include "platform/qt/TwipScale.h"
#include "ui/dialogs/frmPlot.h"

#include <QDialog>

#include <memory>
#include <string>

class Desktop;
class QPushButton;
class QTreeWidget;
class cCPUUtilization;
class cTimingData;

// "CPU Utilization": each visible PerfID's share of the trace time, and the
// lowest, highest and average busy share in three bold rows; Plot, Copy,
// Print and OK.
class frmCPUUtilization : public QDialog {
    Q_OBJECT

public:
    frmCPUUtilization(Desktop& desktop, cTimingData& TimingData, PlotWindowSource Plot, QWidget* Owner,
                      TwipScale Scale = TwipScale::ForApplicationFont());
    ~frmCPUUtilization() override;

    // Calculates over the whole trace, fills the window and shows it
    // modally. A calculation the analysis refuses (it says why) opens no window.
    void ShowCPUUtilization();

    // A share 0 to 1 as a percentage: 0.25 -> "25.000 %".
    static std::string FormatShare(double Share);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlotButton_Click();
    void OKButton_Click();
    void Layout();

    Desktop& m_Desktop;
    cTimingData& m_TimingData;
    PlotWindowSource m_Plot;
    TwipScale m_Scale;
    std::unique_ptr<cCPUUtilization> m_CPUUtilization;

    QTreeWidget* ListView1;
    QPushButton* PlotButton;
    QPushButton* CopyButton;
    QPushButton* PrintButton;
    QPushButton* OKButton;
};
