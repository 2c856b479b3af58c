/*
 * Picks the dialog host: one installed through SetCurrent if there is one, else a Qt host built on
 * the first call that needs it.
 */
#include "services/CommonDialogHost.h"

#include "services/QtCommonDialogHost.h"

namespace {

CommonDialogHost*& Installed() {
    static CommonDialogHost* host = nullptr;
    return host;
}

}  // namespace

CommonDialogHost& CommonDialogHost::Current() {
    if (Installed()) return *Installed();
    static QtCommonDialogHost qtHost;
    return qtHost;
}

void CommonDialogHost::SetCurrent(CommonDialogHost* host) { Installed() = host; }
