#pragma once

#include <QDialog>
#include <QTimer>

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
