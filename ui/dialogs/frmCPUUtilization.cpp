/*
 * Shows each PerfID's CPU share with min, max and average rows, computed by a cCPUUtilization that
 * is built on first need and kept across openings until OK discards it. Plot reuses that object's
 * interval table and hands it to the shared plot window. Copy and Print pass the list to
 * ListReport. Every button except OK runs its work through RunGuarded.
 */
#include "ui/dialogs/frmCPUUtilization.h"

#include "model/NumberFormat.h"
#include "model/cCPUUtilization.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"
#include "ui/dialogs/ListReport.h"
#include "ui/dialogs/ListWindowLayout.h"
#include "ui/dialogs/PlotTimeUnit.h"
#include "ui/dialogs/WindowButton.h"
#include "ui/dialogs/frmPlot.h"
#include "ui/main/CommandGuard.h"

#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

// The window's client size in twips, converted to pixels by m_Scale.
constexpr int ClientWidthTwips = 5430;
constexpr int ClientHeightTwips = 9135;

// Builds one unparented two-column row holding the name and its share as a percentage; the tree
// takes the row when it is added. Bold applies to both columns.
QTreeWidgetItem* Row(const std::string& Name, double Share, bool Bold) {
    auto* item = new QTreeWidgetItem(
        QStringList{QString::fromStdString(Name), QString::fromStdString(frmCPUUtilization::FormatShare(Share))});
    if (Bold) {
        for (int c = 0; c < 2; ++c) {
            QFont font = item->font(c);
            font.setBold(true);
            item->setFont(c, font);
        }
    }
    return item;
}

}  // namespace

frmCPUUtilization::frmCPUUtilization(Desktop& desktop, cTimingData& TimingData, PlotWindowSource Plot,
                                     QWidget* Owner, TwipScale Scale)
    : QDialog(Owner), m_Desktop(desktop), m_TimingData(TimingData), m_Plot(std::move(Plot)), m_Scale(Scale) {
    setObjectName(QStringLiteral("frmCPUUtilization"));
    setWindowTitle(QStringLiteral("CPU Utilization"));
    setSizeGripEnabled(true);
    ListView1 = ListReport::NewList(this, {"Performance ID", "CPU Util"});
    PlotButton = NewWindowButton(this, "PlotButton", "Plot", m_Scale);
    CopyButton = NewWindowButton(this, "CopyButton", "Copy", m_Scale);
    PrintButton = NewWindowButton(this, "PrintButton", "Print", m_Scale);
    OKButton = NewWindowButton(this, "OKButton", "OK", m_Scale);
    ListWindowLayout::KeepButtonsShown(this, m_Scale, 4);
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);

    connect(PlotButton, &QPushButton::clicked, this,
            [this] { RunGuarded(m_Desktop, [this] { PlotButton_Click(); }); });
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        RunGuarded(m_Desktop, [this] { ListReport::CopyList(this, ListView1, m_Desktop); });
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        RunGuarded(m_Desktop, [this] { ListReport::PrintList(this, ListView1, m_Desktop); });
    });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    Layout();
}

frmCPUUtilization::~frmCPUUtilization() = default;

// Example: 0.0425 becomes Fixed(4.25, 3) plus " %", giving "4.250 %".
std::string frmCPUUtilization::FormatShare(double Share) { return NumberFormat::Fixed(Share * 100, 3) + " %"; }

void frmCPUUtilization::ShowCPUUtilization() {
    int listWidth = 0;
    {
        // The busy pointer lives only for this block, so it is gone before the modal exec below.
        BusyPointer busy(m_Desktop);
        if (!m_CPUUtilization) m_CPUUtilization = std::make_unique<cCPUUtilization>(m_TimingData, m_Desktop);
        // A refused calculation returns before the list is cleared or any window is opened.
        if (!m_CPUUtilization->CalculateCPU()) return;
        ListView1->clear();
        const cPerfIDData& perfIDs = m_TimingData.PerfIDData();
        QList<QTreeWidgetItem*> rows;
        // Only PerfIDs that are neither hidden nor excluded from the CPU calculation get a row, in
        // PerfID order. The three summary rows follow them.
        for (std::int32_t i = 0; i < perfIDs.NumberOfPerfIDs(); ++i)
            if (!perfIDs.IsHidden(i) && perfIDs.CalcCpu(i))
                rows.append(Row(perfIDs.Name(i), m_CPUUtilization->PerfIDCPU(i), false));
        rows.append(Row("Min CPU", m_CPUUtilization->MinCPU(), true));
        rows.append(Row("Max CPU", m_CPUUtilization->MaxCPU(), true));
        rows.append(Row("Ave CPU", m_CPUUtilization->AveCPU(), true));
        ListView1->addTopLevelItems(rows);
        // The width returned by FitColumns is kept; 240 twips are added to it for the window's
        // opening size.
        listWidth = ListReport::FitColumns(ListView1);
    }
    // Print shows the list as it is on the screen: every column in view.
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips,
                                       listWidth + m_Scale.Px(240));
    exec();
}

void frmCPUUtilization::PlotButton_Click() {
    // Plot does nothing until a calculation exists. m_Plot makes the shared plot window on its
    // first call.
    if (!m_CPUUtilization) return;
    frmPlot& plot = m_Plot();
    PointTable data;
    std::int32_t count = 0;
    // The placeholder gives x a value; For then picks the unit from the trace's total time.
    PlotTimeUnit x{1, {}};
    {
        BusyPointer busy(m_Desktop);
        plot.NewPlot("CPU Utilization (Averaged Over Half Second Intervals)");
        x = PlotTimeUnit::For(m_TimingData.TotalTime());
        plot.FormatXAxis(x.Title, frmPlot::Automatic, 0, 0);
        plot.FormatYAxis("Percent CPU Utilization", frmPlot::Fixed, 0, 100);
        data = m_CPUUtilization->IntervalData();
        count = m_CPUUtilization->IntervalCount();
    }
    // ShowPlot runs modally, so it is called after the busy pointer has ended. The interval table
    // is moved into the plot window, and each x is divided by the unit's scale.
    plot.ShowPlot(std::move(data), count, x.Scale, 1);
}

void frmCPUUtilization::OKButton_Click() {
    // Freeing the calculation makes the next opening build a new one over the current timing data.
    m_CPUUtilization.reset();
    accept();
}

void frmCPUUtilization::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Places the list and buttons again at every size change.
    Layout();
}

void frmCPUUtilization::Layout() {
    ListWindowLayout::Place(this, m_Scale, ListView1, {OKButton, CopyButton, PrintButton, PlotButton});
}
