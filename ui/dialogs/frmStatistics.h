#pragma once

#include "platform/qt/TwipScale.h"
#include "ui/dialogs/ListWindowLayout.h"
#include "ui/dialogs/frmPlot.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Desktop;
class QComboBox;
class QPushButton;
class QTreeWidget;
class cStatistics;
class cTimingData;

// "Statistics": per visible PerfID the Width and Interval statistics and the
// edge counts, over the whole trace or between two times; Plot, Copy, Print
// and OK. Each Show... call fills the window and shows it modally.
class frmStatistics : public QDialog {
    Q_OBJECT

public:
    frmStatistics(Desktop& desktop, cTimingData& TimingData, PlotWindowSource Plot, QWidget* Owner,
                  TwipScale Scale = TwipScale::ForApplicationFont());
    ~frmStatistics() override;

    void ShowStatistics();
    // Only states from StartTime (included) to EndTime (excluded).
    void ShowStatisticsM2M(double StartTime, double EndTime);
    void ShowCustomStatistics(std::int32_t PerfID1, std::int32_t Edge1, std::int32_t PerfID2,
                              std::int32_t Edge2);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using Calculation = std::function<void(cStatistics&, std::int32_t PerfID1, std::int32_t Edge1,
                                           std::int32_t PerfID2, std::int32_t Edge2)>;
    cStatistics& Statistics();
    void Fill(const Calculation& Calculate);
    void ShowModal();
    void PlotButton_Click();
    void Layout();

    Desktop& m_Desktop;
    cTimingData& m_TimingData;
    PlotWindowSource m_Plot;
    TwipScale m_Scale;
    std::unique_ptr<cStatistics> m_Statistics;

    QTreeWidget* ListView1;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QPushButton* PlotButton;
    QPushButton* CopyButton;
    QPushButton* PrintButton;
    QPushButton* OKButton;
    // The selectors and Plot, at the left of the button row.
    std::vector<ListWindowLayout::LeftControl> m_LeftOfButtons;
};
