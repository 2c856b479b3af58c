/*
 * Wires the File menu's actions to their commands, each run through RunGuarded; items are found by
 * object name, and the import and export items come from their tables.
 */
#include "ui/main/FileCommands.h"

#include "ui/main/CommandGuard.h"
#include "ui/main/DataFileCommands.h"
#include "ui/main/ImportExportCommands.h"
#include "ui/main/ScreenCommands.h"

#include <QAction>
#include <QWidget>

void ConnectFileCommands(QWidget* Window, Desktop& desktop, std::function<CommandContext()> Context) {
    auto connectItem = [&](const char* name, std::function<void(const CommandContext&)> command) {
        QAction* item = Window->findChild<QAction*>(name);
        // An item not found under that object name is skipped, and its command stays unconnected.
        if (!item) return;
        QObject::connect(item, &QAction::triggered, Window, [&desktop, Context, command] {
            // Context is called on each trigger, so the command gets the context as it is then.
            RunGuarded(desktop, [&] { command(Context()); });
        });
    };
    connectItem("mnuFileOpen", FileOpen);
    connectItem("mnuFileSave", FileSave);
    for (const ImportCommand& import : ImportCommands())
        connectItem(import.MenuItem, [&import](const CommandContext& context) { RunImport(context, import); });
    for (const ExportCommand& exportCommand : ExportCommands())
        connectItem(exportCommand.MenuItem,
                    [&exportCommand](const CommandContext& context) { RunExport(context, exportCommand); });
    connectItem("mnuFileScreenCopyToClip", ScreenCopyToClip);
    connectItem("mnuFileScreenSaveAsBMP", ScreenSaveAsBMP);
    connectItem("mnuFileScreenPrint", ScreenPrint);
}
