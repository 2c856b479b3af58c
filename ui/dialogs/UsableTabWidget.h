#pragma once

#include <QTabWidget>

// A tab widget whose Ctrl+Tab and Ctrl+Shift+Tab move among the tabs the
// user can choose, those both visible and enabled, wrapping at either end.
// (QTabWidget's own keys step over disabled tabs but land on hidden ones.)
class UsableTabWidget : public QTabWidget {
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;

    bool IsUsable(int Tab) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
