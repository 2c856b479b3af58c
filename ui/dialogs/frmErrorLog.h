#pragma once

#include "platform/qt/TwipScale.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QTreeWidget;
class cTimingData;
class cViewPort;

// The error log window: lists the entries of the trace's error log (number,
// type, message) and locates an entry on the timeline. A click on a column
// header sorts by that column's text, a second click on the same header
// reverses the order. "Go To" puts marker 1 on the state the selected entry
// concerns, centres the view on it and closes the window; with no row
// selected, or when that state no longer exists, it does nothing.
//
// Controls carry their object names: ListView2, GoToButton, OKButton.
class frmErrorLog : public QDialog {
    Q_OBJECT

public:
    // Column positions of the list.
    static constexpr int NumberColumn = 0;
    static constexpr int TypeColumn = 1;
    static constexpr int MessageColumn = 2;

    explicit frmErrorLog(cTimingData& TimingData, TwipScale Scale = TwipScale::ForApplicationFont(),
                         QWidget* parent = nullptr);

    // Lists the log as it is now and shows the window modally.
    void ShowErrorLog(cViewPort& ParentViewPort);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fill();
    void ListView2_ColumnClick(int Column);
    void GoToButton_Click();
    void Form_Resize();

    cTimingData& m_TimingData;
    TwipScale m_Scale;
    cViewPort* m_ViewPort = nullptr;
    std::optional<double> m_GoToTime;  // the time Go To chose
    std::optional<int> m_SortColumn;  // none until a header is clicked
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;

    QTreeWidget* ListView2 = nullptr;
    QPushButton* GoToButton = nullptr;
    QPushButton* OKButton = nullptr;
};
