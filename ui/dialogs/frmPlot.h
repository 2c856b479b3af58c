#pragma once

#include "model/PointTable.h"
#include "platform/qt/TwipScale.h"
#include "ui/dialogs/AxisScaleMode.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class Desktop;
class PlotChart;
class QPushButton;

// "Data Plot": one series as an X-Y plot with a readout of the pointer
// position, Print, Copy and OK. Prepared by NewPlot, FormatXAxis and
// FormatYAxis, shown modally by ShowPlot. One window serves every plot.
class frmPlot : public QDialog {
    Q_OBJECT

public:
    using AxisScaleMode = PlotAxis::AxisScaleMode;
    using enum PlotAxis::AxisScaleMode;

    explicit frmPlot(Desktop& desktop, TwipScale Scale = TwipScale::ForApplicationFont());
    ~frmPlot() override;

    void NewPlot(const std::string& Title);
    // Fixed runs the axis from Min to Max; any other mode ignores them.
    void FormatXAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max);
    void FormatYAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max);
    // Plots rows 0 to Count - 1 (at most the table's rows), each x divided by
    // XScale and each y by YScale, and shows the window modally. The window
    // keeps the table (a caller done with its own hands it over).
    void ShowPlot(PointTable PlotData, double Count, std::int32_t XScale, std::int32_t YScale);

    // The text Copy puts on the clipboard: "x,y" CR LF per plotted row, the
    // table's values in the general number form.
    std::string CopyText() const;

    PlotChart* Chart() const { return ecGraph1; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormatAxis(const std::string& Title, std::int32_t ScaleMode, double Min, double Max);
    void ecGraph1_PositionEvent(double X, double Y);
    void PrintButton_Click();
    void CopyButton_Click();
    void Layout();

    Desktop& m_Desktop;
    TwipScale m_Scale;
    PlotChart* ecGraph1;
    QPushButton* PrintButton;
    QPushButton* CopyButton;
    QPushButton* OKButton;

    PointTable m_PlotData;
    std::int32_t m_PlotCount = 0;
};

// The plot window as the analysis windows reach it: made when first needed.
using PlotWindowSource = std::function<frmPlot&()>;
