/*
 * Lists the trace's error log in a modal window and turns a chosen row into a jump on the
 * timeline. ShowErrorLog refills the list at each opening. Fill tags each row with its entry index
 * so that sorting keeps the link, and it also resets the sort state that header clicks build up.
 * Go To only records a time and closes the window; the caller's view moves after exec returns.
 */
#include "ui/dialogs/frmErrorLog.h"

#include "model/cErrorLog.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "ui/dialogs/ListWindowLayout.h"
#include "ui/dialogs/WindowButton.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int ClientWidthTwips = 10110;
constexpr int ClientHeightTwips = 8175;
constexpr int EntryRole = Qt::UserRole;  // the row's log entry index

// A row of the list: sorts by the text of the list's sort column, without
// regard to case; rows of equal text keep their order.
class ErrorLogRow : public QTreeWidgetItem {
public:
    // A row that is not yet in a tree has no sort column, so it compares on column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

frmErrorLog::frmErrorLog(cTimingData& TimingData, TwipScale Scale, QWidget* parent)
    : QDialog(parent), m_TimingData(TimingData), m_Scale(Scale) {
    setObjectName("frmErrorLog");
    setWindowTitle("Error Log");
    setSizeGripEnabled(true);

    ListView2 = new QTreeWidget(this);
    ListView2->setObjectName("ListView2");
    ListView2->setRootIsDecorated(false);
    ListView2->setUniformRowHeights(true);
    ListView2->setAllColumnsShowFocus(true);
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2->setHeaderLabels({"Number", "Type", "Error Message"});
    // Number and Type get fixed widths in twips; Message stretches to fill the rest.
    ListView2->setColumnWidth(NumberColumn, m_Scale.Px(1200));
    ListView2->setColumnWidth(TypeColumn, m_Scale.Px(1100));
    ListView2->header()->setSectionsClickable(true);
    ListView2->header()->setStretchLastSection(true);

    GoToButton = NewWindowButton(this, "GoToButton", "Go To", m_Scale);
    OKButton = NewWindowButton(this, "OKButton", "Close", m_Scale);
    ListWindowLayout::KeepButtonsShown(this, m_Scale, 2);
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);

    connect(ListView2->header(), &QHeaderView::sectionClicked, this, &frmErrorLog::ListView2_ColumnClick);
    connect(GoToButton, &QPushButton::clicked, this, &frmErrorLog::GoToButton_Click);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::reject);
}

void frmErrorLog::ShowErrorLog(cViewPort& ParentViewPort) {
    m_ViewPort = &ParentViewPort;
    // Clears any target left by an earlier opening so it cannot fire again.
    m_GoToTime.reset();
    Fill();
    ListWindowLayout::OpenAtDesignSize(this, m_Scale, ClientWidthTwips, ClientHeightTwips);
    exec();

    // Outside the window's event loop, so that no error of the view crosses it.
    if (!m_GoToTime) return;
    // Marker 1 is set before the view moves and draws, so the redraw shows the marker at its new
    // time.
    m_ViewPort->Marker1.SetTime(*m_GoToTime);
    m_ViewPort->GoToTime(*m_GoToTime);
    m_ViewPort->Draw();
}

// Rows in log order; each row's tag is its entry index.
void frmErrorLog::Fill() {
    ListView2->clear();
    // Refilling drops any sort. Rows come back in log order, and the next header click starts
    // ascending.
    ListView2->header()->setSortIndicatorShown(false);
    m_SortColumn.reset();
    m_SortOrder = Qt::AscendingOrder;

    const cErrorLog& log = m_TimingData.ErrorLog();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(log.NumberOfEntries());
    for (std::int32_t i = 0; i < log.NumberOfEntries(); ++i) {
        auto* row = new ErrorLogRow;
        // Zero-padding to 8 digits makes a text sort on Number follow numeric order: "00000007"
        // comes before "00000012".
        row->setText(NumberColumn, QString("%1").arg(i, 8, 10, QChar('0')));
        row->setText(TypeColumn, QString::fromStdString(cErrorLog::ErrorTypeDesc(log.TypeOfError(i))));
        row->setText(MessageColumn, QString::fromStdString(log.Message(i)));
        // The index is stored as data, not read back from the row's position, because sorting
        // reorders the rows.
        row->setData(NumberColumn, EntryRole, i);
        rows.append(row);
    }
    ListView2->addTopLevelItems(rows);

    // With an empty log, Go To is disabled and no row is selected.
    GoToButton->setEnabled(!rows.isEmpty());
    if (!rows.isEmpty()) ListView2->setCurrentItem(rows.front());
}

void frmErrorLog::ListView2_ColumnClick(int Column) {
    // An empty optional never equals Column, so the first header click after a fill sorts
    // ascending.
    if (m_SortColumn == Column)
        m_SortOrder = m_SortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        m_SortColumn = Column;
        m_SortOrder = Qt::AscendingOrder;
    }
    // The rows compare on the indicator's column, so it is set first.
    ListView2->header()->setSortIndicator(Column, m_SortOrder);
    ListView2->header()->setSortIndicatorShown(true);
    ListView2->sortItems(Column, m_SortOrder);
}

void frmErrorLog::GoToButton_Click() {
    const QList<QTreeWidgetItem*> selected = ListView2->selectedItems();
    if (selected.isEmpty()) return;
    const cErrorLog& log = m_TimingData.ErrorLog();
    // The stored tag names the entry, so a sorted list still reaches the right one.
    const int entry = selected.front()->data(NumberColumn, EntryRole).toInt();
    // The entry's key is taken as a state index. An entry or state out of range leaves the window
    // open with no target.
    if (entry < 0 || entry >= log.NumberOfEntries()) return;
    const std::int32_t state = log.Key(entry);
    if (state < 0 || state >= m_TimingData.NumberOfStates()) return;

    // Only the time is stored here; ShowErrorLog makes the jump once exec has returned.
    m_GoToTime = m_TimingData.Time(state);
    accept();
}

void frmErrorLog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmErrorLog::Form_Resize() {
    ListWindowLayout::Place(this, m_Scale, ListView2, {OKButton, GoToButton});
}
