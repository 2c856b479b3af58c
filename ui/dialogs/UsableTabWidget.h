#pragma once

#include <QTabWidget>

// A tab widget that shows only the tabs the user can choose, those both
// visible and enabled. Ctrl+Tab and Ctrl+Shift+Tab move among them, wrapping
// at either end; the tab strip's own keys (and wheel) step over the others
// in the way they went. (QTabWidget's keys step over disabled tabs but land
// on hidden ones.)
class UsableTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit UsableTabWidget(QWidget* Parent = nullptr);

    bool IsUsable(int Tab) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A tab that cannot be chosen was raised: the next usable one beyond it,
    // away from the tab raised before, or else that one again.
    void StepOverUnusable(int Tab);

    int m_Raised = -1;  // the usable tab raised last
};
