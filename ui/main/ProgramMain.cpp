/*
 * Sets the memory policy and the decimal separator, then builds and loads the main window over the
 * global objects and runs the event loop until it ends.
 */
#include "ui/main/ProgramMain.h"

#include "model/NumberFormat.h"
#include "platform/MemoryPolicy.h"
#include "ui/main/Globals.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QLocale>

int ProgramMain(int argc, char* argv[], const std::function<void(frmMain&)>& Started) {
    MemoryPolicy::ReturnLargeBlocks();
    QApplication app(argc, argv);
    // Numbers shown and written use the user's decimal separator.
    const QString separator = QLocale().decimalPoint();
    // Only a one-character ASCII separator such as ',' is passed to NumberFormat.
    if (separator.size() == 1 && separator[0].unicode() < 0x80)
        NumberFormat::SetDecimalSeparator(separator[0].toLatin1());

    frmMain window(g_Desktop, g_PerfIDData, g_TimingData, g_Notes);
    g_Desktop.SetOwner(&window);
    window.Load();
    if (Started) Started(window);
    return app.exec();
}
