/*
 * Shows per-PerfID timing statistics in a list and opens itself modally. ShowStatistics and
 * ShowStatisticsM2M fill one row per visible PerfID through Fill, which works out the rows in
 * parallel with one cStatistics per thread. ShowCustomStatistics fills a single row for a chosen
 * pair of edges. Plot and the custom row use one lazily created cStatistics that ShowModal
 * releases after the dialog closes. The selectors choose which PerfID, and whether Interval or
 * Width, the Plot button charts.
 */
#include "ui/dialogs/frmStatistics.h"

#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "model/cPerfIDData.h"
#include "model/cStatistics.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"
#include "platform/ParallelChunks.h"
#include "ui/dialogs/ListReport.h"
#include "ui/dialogs/ListWindowLayout.h"
#include "ui/dialogs/PlotTimeUnit.h"
#include "ui/dialogs/WindowButton.h"
#include "ui/dialogs/frmPlot.h"
#include "ui/main/CommandGuard.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Design measures in twips, turned into pixels by m_Scale.
constexpr int ClientWidthTwips = 12015;
constexpr int ClientHeightTwips = 9135;
constexpr int Combo1WidthTwips = 2295;
constexpr int Combo2WidthTwips = 2055;
constexpr int Combo1LeftTwips = 120;
constexpr int Combo2LeftTwips = 2520;
constexpr int ComboTopFromBottomTwips = 465;
constexpr int PlotButtonLeftTwips = 4680;
constexpr int ButtonTopFromBottomTwips = 495;

// The four cells of one calculation: minimum, maximum, average and standard
// deviation, or "-" each when no pair lasted any time.
QStringList CellsOf(const cStatistics& Statistics) {
    // The negated test also catches a total that is not a number. A calculation with no time shows
    // "-" in all four cells.
    if (!(Statistics.TotalTime() > 0)) return {"-", "-", "-", "-"};
    // The average comes as text and is parsed here. Text that does not parse shows as 0.
    const std::optional<double> average = NumberFormat::ParseDouble(Statistics.AveTime());
    auto time = [](double us) { return QString::fromStdString(FormatTime(us)); };
    return {time(Statistics.MinTime()), time(Statistics.MaxTime()), time(average.value_or(0)),
            time(Statistics.StandardDeviation())};
}

QString Count(double Value) { return QString::fromStdString(NumberFormat::General(Value)); }

}  // namespace

frmStatistics::frmStatistics(Desktop& desktop, cTimingData& TimingData, PlotWindowSource Plot, QWidget* Owner,
                             TwipScale Scale)
    : QDialog(Owner), m_Desktop(desktop), m_TimingData(TimingData), m_Plot(std::move(Plot)), m_Scale(Scale) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));
    setSizeGripEnabled(true);
    ListView1 = ListReport::NewList(
        this, {"Performance ID", "Min Width", "Max Width", "Ave Width", "Std Dev", "Min Interval",
               "Max Interval", "Ave Interval", "Std Dev", "Rising Edge Count", "Falling Edge Count"});
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Widths come from the design in twips; heights come from the combo boxes' own size hints.
    Combo1->resize(m_Scale.Px(Combo1WidthTwips), Combo1->sizeHint().height());
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->resize(m_Scale.Px(Combo2WidthTwips), Combo2->sizeHint().height());
    PlotButton = NewWindowButton(this, "PlotButton", "Plot", m_Scale);
    CopyButton = NewWindowButton(this, "CopyButton", "Copy", m_Scale);
    PrintButton = NewWindowButton(this, "PrintButton", "Print", m_Scale);
    OKButton = NewWindowButton(this, "OKButton", "OK", m_Scale);
    // Right of the selectors and Plot.
    m_LeftOfButtons = {{Combo1, Combo1LeftTwips, ComboTopFromBottomTwips},
                       {Combo2, Combo2LeftTwips, ComboTopFromBottomTwips},
                       {PlotButton, PlotButtonLeftTwips, ButtonTopFromBottomTwips}};
    ListWindowLayout::KeepButtonsShown(this, m_Scale, 3, m_LeftOfButtons);
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);

    // Wraps an argument-less member so that it runs through RunGuarded with this dialog's desktop.
    auto guarded = [this](void (frmStatistics::*handler)()) {
        return [this, handler] { RunGuarded(m_Desktop, [this, handler] { (this->*handler)(); }); };
    };
    connect(PlotButton, &QPushButton::clicked, this, guarded(&frmStatistics::PlotButton_Click));
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        RunGuarded(m_Desktop, [this] { ListReport::CopyList(this, ListView1, m_Desktop); });
    });
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        RunGuarded(m_Desktop, [this] { ListReport::PrintList(this, ListView1, m_Desktop); });
    });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Places the controls once for the size just opened. resizeEvent places them again on every
    // later resize.
    Layout();
}

frmStatistics::~frmStatistics() = default;

// Created on first use and reused for later custom rows and plots. Fill keeps objects of its own
// for its rows.
cStatistics& frmStatistics::Statistics() {
    if (!m_Statistics) m_Statistics = std::make_unique<cStatistics>(m_TimingData);
    return *m_Statistics;
}

void frmStatistics::ShowStatistics() {
    Fill([](cStatistics& s, std::int32_t p1, std::int32_t e1, std::int32_t p2, std::int32_t e2) {
        s.CalculateStatistics(p1, e1, p2, e2);
    });
    ShowModal();
}

void frmStatistics::ShowStatisticsM2M(double StartTime, double EndTime) {
    Fill([StartTime, EndTime](cStatistics& s, std::int32_t p1, std::int32_t e1, std::int32_t p2,
                              std::int32_t e2) { s.CalculateStatisticsM2M(StartTime, EndTime, p1, e1, p2, e2); });
    ShowModal();
}

// One row whose first cell is "-" instead of a name. Its first four statistics go from
// PerfID1/Edge1 to PerfID2/Edge2. The next four go from PerfID1/Edge1 to the same edge, and the
// edge counts are read after that second calculation. Both selectors stay empty, so Plot does
// nothing. The inner block releases the busy pointer before the dialog opens.
void frmStatistics::ShowCustomStatistics(std::int32_t PerfID1, std::int32_t Edge1, std::int32_t PerfID2,
                                         std::int32_t Edge2) {
    {
        BusyPointer busy(m_Desktop);
        ListView1->clear();
        Combo1->clear();
        Combo2->clear();
        cStatistics& statistics = Statistics();
        QStringList cells{"-"};
        statistics.CalculateStatistics(PerfID1, Edge1, PerfID2, Edge2);
        cells << CellsOf(statistics);
        statistics.CalculateStatistics(PerfID1, Edge1, PerfID1, Edge1);
        cells << CellsOf(statistics) << Count(statistics.RisingEdgeCount())
              << Count(statistics.FallingEdgeCount());
        ListView1->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    ShowModal();
}

void frmStatistics::Fill(const Calculation& Calculate) {
    BusyPointer busy(m_Desktop);
    ListView1->clear();
    Combo1->clear();
    Combo2->clear();
    const cPerfIDData& perfIDs = m_TimingData.PerfIDData();
    std::vector<std::int32_t> shown;
    // Hidden PerfIDs get no row. shown[k] is the PerfID index of row k.
    for (std::int32_t i = 0; i < perfIDs.NumberOfPerfIDs(); ++i)
        if (!perfIDs.IsHidden(i)) shown.push_back(i);
    // The rows do not depend on each other: they are calculated side by side,
    // a row at a time handed to whichever thread is free (their work differs
    // with the PerfIDs' states), each thread with a statistics object of its
    // own that keeps no pairs (the list shows none).
    std::vector<QStringList> rows(shown.size());
    // One statistics slot per runner. Each slot is created inside its own task on first use, so no
    // two threads share an object. Each row's cells are written only by the task given that row.
    std::vector<std::unique_ptr<cStatistics>> runners(ParallelChunks::CountFor(shown.size(), 1));
    ParallelChunks workers;
    workers.ForEachItem(shown.size(), [&](std::size_t k, std::size_t Runner) {
        if (!runners[Runner]) {
            runners[Runner] = std::make_unique<cStatistics>(m_TimingData);
            runners[Runner]->KeepPairs(false);
        }
        cStatistics& statistics = *runners[Runner];
        const std::int32_t i = shown[k];
        QStringList& cells = rows[k];
        cells << QString::fromStdString(perfIDs.Name(i));
        // Rising to falling of the same PerfID fills the Width columns. Rising to rising fills the
        // Interval columns and the edge counts.
        Calculate(statistics, i, EdgeType::Rising, i, EdgeType::Falling);
        cells << CellsOf(statistics);
        Calculate(statistics, i, EdgeType::Rising, i, EdgeType::Rising);
        cells << CellsOf(statistics) << Count(statistics.RisingEdgeCount()) << Count(statistics.FallingEdgeCount());
    });
    // The list items are made after ForEachItem returns, here on the calling thread, in PerfID
    // order.
    QList<QTreeWidgetItem*> items;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        items.append(new QTreeWidgetItem(rows[k]));
        // Each item's data is the PerfID index, and PlotButton_Click plots that index. Its text is
        // the row's name.
        Combo1->addItem(rows[k].front(), shown[k]);
    }
    ListView1->addTopLevelItems(items);
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
    // Index 0 is Interval and index 1 is Width, as PlotButton_Click tests.
    Combo2->addItem(QStringLiteral("Interval"));
    Combo2->addItem(QStringLiteral("Width"));
    Combo2->setCurrentIndex(0);
}

void frmStatistics::ShowModal() {
    // The window opens wide enough for every fitted column plus a margin of 240 twips.
    const int listWidth = ListReport::FitColumns(ListView1);
    // Print shows the list as it is on the screen: every column in view.
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips,
                                       listWidth + m_Scale.Px(240));
    exec();
    // Held on, the copy would outlive the trace it was made of: a later
    // import or Open would keep it besides the new trace's.
    if (m_Statistics) m_Statistics->ReleaseChains();
}

// Interval plots rising to rising and Width plots rising to falling of the selected PerfID. The y
// unit is chosen from the longest time and the x unit from the total time, and their scales go to
// ShowPlot. The points are moved out so they can be shown after the busy pointer ends.
void frmStatistics::PlotButton_Click() {
    if (Combo1->currentIndex() < 0) return;  // no PerfID to plot
    const std::int32_t index = Combo1->currentData().toInt();
    const std::string name = Combo1->currentText().toStdString();
    frmPlot& plot = m_Plot();
    PointTable data;
    std::int32_t count = 0;
    PlotTimeUnit x{1, {}};
    PlotTimeUnit y{1, {}};
    {
        BusyPointer busy(m_Desktop);
        cStatistics& statistics = Statistics();
        const bool interval = Combo2->currentIndex() == 0;
        statistics.CalculateStatistics(index, EdgeType::Rising, index,
                                       interval ? EdgeType::Rising : EdgeType::Falling);
        plot.NewPlot(name + (interval ? " Interval" : " Width"));
        y = PlotTimeUnit::For(statistics.MaxTime());
        plot.FormatYAxis(y.Title, frmPlot::Automatic, 0, 0);
        x = PlotTimeUnit::For(statistics.TotalTime());
        plot.FormatXAxis(x.Title, frmPlot::Automatic, 0, 0);
        data = statistics.StatData();
        count = statistics.TotalCount();
    }
    plot.ShowPlot(std::move(data), count, x.Scale, y.Scale);
}

void frmStatistics::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

// Places the list and the OK, Copy and Print buttons, with the selectors and Plot to the left of
// the buttons.
void frmStatistics::Layout() {
    ListWindowLayout::Place(this, m_Scale, ListView1, {OKButton, CopyButton, PrintButton}, m_LeftOfButtons);
}
