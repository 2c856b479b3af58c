#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

// Opens a modal dialog with Show and, once it is on screen, runs Interact
// (a void lambda, so that a failed check returns from it). A dialog that
// Interact left open is closed, so that a failed check never hangs the test.
// Returns whether Interact ran.
template <class Show, class Interact>
bool RunModal(QDialog& Dialog, Show&& show, Interact&& interact) {
    bool ran = false;
    QTimer::singleShot(0, &Dialog, [&] {
        ran = true;
        interact();
        if (Dialog.isVisible()) Dialog.reject();
    });
    show();
    return ran;
}

// Runs Act on the first modal window of kind T that comes up within five
// seconds (a message box, a dialog the code under test opens). Schedule it
// before the call that shows the window.
template <class T>
void WhenModalShown(std::function<void(T*)> Act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, Act = std::move(Act), waited] {
        T* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        if (shown || ++*waited > 500) {
            timer->stop();
            timer->deleteLater();
        }
        if (shown) Act(shown);
    });
    timer->start();
}
