#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

// Runs Act once Window is showing modally, then closes the window unless Act
// did. Schedule it before the call that shows the window.
inline void WhileModal(QDialog& Window, std::function<void()> Act) {
    QTimer::singleShot(0, &Window, [&Window, Act = std::move(Act)] {
        Act();
        if (Window.isVisible()) Window.reject();
    });
}
