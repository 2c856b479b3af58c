/*
 * Builds the whole menu bar from one ordered table: each Menu entry becomes a QMenu remembered by
 * name, and each Item or Separator becomes a QAction owned by Owner and added to the menu its
 * Parent names. Afterwards two actions get their special state by name. Object names are what
 * FileCommands looks up, so a renamed entry loses its handler.
 */
#include "ui/main/MainMenu.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

namespace {

// Menu makes a menu bar title or a submenu, Item a command action, Separator a separator line.
enum class Kind { Menu, Item, Separator };

// Name becomes the object name; Parent names an earlier Menu entry; Shortcut is Qt key text such
// as "Ctrl+O", empty for none.
struct MenuEntry {
    Kind What;
    const char* Name;
    const char* Parent;   // nullptr: the menu bar
    const char* Caption;
    const char* Shortcut;
};

// In menu order.
constexpr MenuEntry Entries[] = {
    {Kind::Menu, "mnuFile", nullptr, "File", ""},
    {Kind::Item, "mnuFileOpen", "mnuFile", "Open...", "Ctrl+O"},
    {Kind::Item, "mnuFileSave", "mnuFile", "Save...", "Ctrl+S"},
    {Kind::Menu, "mnuFileImport", "mnuFile", "Import", ""},
    {Kind::Item, "mnuFileImportSingleLinePerStateSpace", "mnuFileImport", "Text Listing (Space Delimited)...", ""},
    {Kind::Item, "mnuFileImportSingleLinePerStateComma", "mnuFileImport", "Text Listing (Comma Delimited)...", ""},
    {Kind::Item, "mnuFileImportZUL", "mnuFileImport", "ZUL File (ZUL Version 4.2.1+)...", ""},
    {Kind::Item, "mnuFileImportZULMVK", "mnuFileImport", "ZUL File (MVK)...", ""},
    {Kind::Item, "mnuFileImportZULPLD33", "mnuFileImport", "ZUL File (ZUL Version 3.3 PLD)...", ""},
    {Kind::Item, "mnuFileImportZULPLD41", "mnuFileImport", "ZUL File (ZUL Version 4.1 PLD)...", ""},
    {Kind::Item, "mnuFileImportKRVWBT", "mnuFileImport", "KRV File (WBT SBC or GOJ)...", ""},
    {Kind::Item, "mnuFileImportTextHAX", "mnuFileImport", "Text Listing (WBT HAX GOJ)...", ""},
    {Kind::Item, "mnuFileImportBinary", "mnuFileImport", "Binary File (PLD)...", ""},
    {Kind::Menu, "mnuFileExport", "mnuFile", "Export", ""},
    {Kind::Item, "mnuFileExportTextSpace", "mnuFileExport", "Text Listing (Space Delimited)...", ""},
    {Kind::Item, "mnuFileExportTextComma", "mnuFileExport", "Text Listing (Comma Delimited)...", ""},
    {Kind::Menu, "mnuFileScreen", "mnuFile", "Screen", ""},
    {Kind::Item, "mnuFileScreenCopyToClip", "mnuFileScreen", "Copy To Clipboard", ""},
    {Kind::Item, "mnuFileScreenSaveAsBMP", "mnuFileScreen", "Save As BMP...", ""},
    {Kind::Item, "mnuFileScreenPrint", "mnuFileScreen", "Print...", ""},
    {Kind::Item, "mnuFileExit", "mnuFile", "Exit", ""},
    {Kind::Menu, "mnuView", nullptr, "View", ""},
    {Kind::Item, "mnuViewZoomIn", "mnuView", "Zoom In", ""},
    {Kind::Item, "mnuViewZoomOut", "mnuView", "Zoom Out", ""},
    {Kind::Item, "mnuViewZoom100", "mnuView", "Zoom 100%", ""},
    {Kind::Item, "mnuViewZoomTo", "mnuView", "Zoom To ...", ""},
    {Kind::Separator, "mnuViewSep1", "mnuView", "", ""},
    {Kind::Item, "mnuViewShowExecThread", "mnuView", "Show Execution Thread", "Ctrl+E"},
    {Kind::Separator, "mnuViewSep2", "mnuView", "", ""},
    {Kind::Item, "mnuViewErrorLog", "mnuView", "Timing Data Errorlog...", ""},
    {Kind::Item, "mnuViewNotes", "mnuView", "Notes...", ""},
    {Kind::Separator, "mnuViewSep3", "mnuView", "", ""},
    {Kind::Item, "mnuViewProperties", "mnuView", "Properties...", ""},
    {Kind::Menu, "mnuTools", nullptr, "Tools", ""},
    {Kind::Item, "mnuToolsFind", "mnuTools", "Find...", "Ctrl+F"},
    {Kind::Item, "mnuToolsFindNext", "mnuTools", "Find Next", "Ctrl+N"},
    {Kind::Item, "mnuToolsFindPrev", "mnuTools", "Find Prev", "Ctrl+P"},
    {Kind::Separator, "mnuToolsSep1", "mnuTools", "", ""},
    {Kind::Item, "mnuToolsCollectData", "mnuTools", "Collect Data", ""},
    {Kind::Item, "mnuToolsDownloadData", "mnuTools", "Download Data", ""},
    {Kind::Separator, "mnuToolsSep2", "mnuTools", "", ""},
    {Kind::Item, "mnuToolsCPUUtilization", "mnuTools", "CPU Utilization...", ""},
    {Kind::Item, "mnuToolsStatistics", "mnuTools", "Statistics...", ""},
    {Kind::Item, "mnuToolsStatisticsM2M", "mnuTools", "StatisticsM2M...", ""},
    {Kind::Menu, "mnuHelp", nullptr, "Help", ""},
    {Kind::Item, "mnuHelpContents", "mnuHelp", "Contents...", ""},
    {Kind::Item, "mnuHelpAbout", "mnuHelp", "About...", ""},
};

}  // namespace

void BuildMainMenu(QMenuBar* MenuBar, QWidget* Owner) {
    // Maps a Menu entry's name to its QMenu, so a parent must come earlier in Entries than its
    // children; QMap::value gives nullptr for a name not yet inserted.
    QMap<QString, QMenu*> menus;
    for (const MenuEntry& entry : Entries) {
        // Items and separators are added with parent->addAction, so each needs a non-null parent
        // here; only Menu entries may sit on the bar.
        QMenu* parent = entry.Parent ? menus.value(entry.Parent) : nullptr;
        const QString caption = QString::fromUtf8(entry.Caption);
        switch (entry.What) {
        case Kind::Menu: {
            // A top-level menu goes on the bar; a nested one, such as mnuFileImport, becomes a
            // submenu of mnuFile.
            QMenu* menu = parent ? parent->addMenu(caption) : MenuBar->addMenu(caption);
            menu->setObjectName(entry.Name);
            menus.insert(entry.Name, menu);
            break;
        }
        case Kind::Separator: {
            // Separators are actions too, so they carry an object name and findChild reaches them
            // like items.
            QAction* separator = new QAction(Owner);
            separator->setSeparator(true);
            separator->setObjectName(entry.Name);
            parent->addAction(separator);
            break;
        }
        case Kind::Item: {
            // The action's parent is Owner, not the menu, which is why findChild on Owner finds
            // every item.
            QAction* item = new QAction(caption, Owner);
            item->setObjectName(entry.Name);
            // An empty Shortcut starts with its terminator, so entries with "" get no key
            // sequence.
            if (*entry.Shortcut) item->setShortcut(QKeySequence(QString::fromUtf8(entry.Shortcut)));
            parent->addAction(item);
            break;
        }
        }
    }
    // Built for a variant no longer offered: never shown, never enabled.
    QAction* mvk = Owner->findChild<QAction*>("mnuFileImportZULMVK");
    // The MVK entry stays in the table so its action exists and FileCommands can still connect it;
    // hidden and disabled, it cannot be chosen from the menu.
    mvk->setEnabled(false);
    mvk->setVisible(false);
    // Checked and unchecked by its own command.
    QAction* execThread = Owner->findChild<QAction*>("mnuViewShowExecThread");
    // Being checkable, the action flips its check mark on each trigger; it starts unchecked.
    execThread->setCheckable(true);
    execThread->setChecked(false);
}
