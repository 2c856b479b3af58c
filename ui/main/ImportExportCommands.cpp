/*
 * Table-driven File menu imports and exports: each entry names its menu item, dialog text and file
 * kind, and RunImport or RunExport drives the dialog and hands the file to a cTextIF. ImportFolder
 * is shared by both, so an export's dialog opens where the last import or export was. An import
 * offers to save notes, may reload the default setup, then always retitles the window and resets
 * the view and search, passing any importer error on only after that.
 */
#include "ui/main/ImportExportCommands.h"

#include "acquisition/cTextIF.h"
#include "model/cFind.h"
#include "model/cPerfIDData.h"
#include "model/cViewPort.h"
#include "platform/Desktop.h"
#include "services/cCommonDialog.h"
#include "ui/main/DataFileCommands.h"

#include <exception>

namespace {

// Order follows the Import submenu, and each MenuItem must equal an action's object name in
// MainMenu for FileCommands to connect it; both tables have static storage, so references to their
// entries stay valid.
constexpr ImportCommand Imports[] = {
    {"mnuFileImportSingleLinePerStateSpace", "Import Text", "Text Files", "*.txt", "txt",
     &cTextIF::ImportSingleLinePerStateSpace},
    {"mnuFileImportSingleLinePerStateComma", "Import Text", "CSV Files", "*.csv", "csv",
     &cTextIF::ImportSingleLinePerStateComma},
    {"mnuFileImportZUL", "Import ZUL", "ZUL Files", "*.dat", "dat", &cTextIF::ImportZUL},
    {"mnuFileImportZULMVK", "Import ZUL", "ZUL Files", "*.dat", "dat", &cTextIF::ImportZULMVK},
    {"mnuFileImportZULPLD33", "Import ZUL", "ZUL Files", "*.dat", "dat", &cTextIF::ImportZULPLD33},
    {"mnuFileImportZULPLD41", "Import ZUL", "ZUL Files", "*.dat", "dat", &cTextIF::ImportZULPLD41},
    {"mnuFileImportKRVWBT", "Import KRV", "KRV Files", "*.krv", "krv", &cTextIF::ImportKRVWBT},
    {"mnuFileImportTextHAX", "Import Text", "Text Files", "*.txt", "txt",
     &cTextIF::ImportMultiLinePerStateSpace},
    {"mnuFileImportBinary", "Import Binary", "Binary Files", "*.dat", "dat", &cTextIF::ImportBinary},
};

// FilterIndex picks a pair of the filter, counted from 1: 2 is "Text Files|*.txt" for the space
// listing, 3 is "CSV Files|*.csv" for the comma one.
constexpr ExportCommand Exports[] = {
    {"mnuFileExportTextSpace", "All Files (*.*)|*.*|Text Files|*.txt", 2, "txt", " "},
    {"mnuFileExportTextComma", "All Files (*.*)|*.*|Text Files|*.txt|CSV Files|*.csv", 3, "csv", ","},
};

// Asks whether to load the last default setup (SetupFilename, empty when
// there was none) whenever the table is not the default setup.
void OfferSetupReload(const CommandContext& Context) {
    cPerfIDData& table = Context.PerfIDData;
    if (table.IsDefaultSetup()) return;
    const MsgResult answer = Context.desktop.MessageBox(
        "Reload Last Performance ID Setup: " + table.SetupFilename() + "?     ",
        "Reload Performance ID Setup?", MsgIcon::Information, MsgButtons::YesNo);
    // A setup that is no longer there, or has no name, loads nothing; the
    // import goes on.
    if (answer == MsgResult::Yes) table.LoadSetup(table.SetupFilename(), true);
}

}  // namespace

std::span<const ImportCommand> ImportCommands() { return Imports; }

std::span<const ExportCommand> ExportCommands() { return Exports; }

void RunImport(const CommandContext& Context, const ImportCommand& Command) {
    // The import replaces the notes.
    if (!OfferToSaveNotes(Context)) return;

    OpenFileArgs file;
    file.FileMustExist = true;
    file.MultiSelect = false;
    file.ReadOnly = false;
    file.HideReadOnly = true;
    // For the comma import this gives "All Files (*.*)|*.*|CSV Files|*.csv", and FilterIndex 2
    // preselects the CSV pair.
    file.Filter = std::string("All Files (*.*)|*.*|") + Command.Description + "|" + Command.Pattern;
    file.FilterIndex = 2;
    file.InitDir = DialogFolder(Context.ImportFolder);
    file.DlgTitle = Command.DlgTitle;
    file.DefaultExt = Command.DefaultExt;
    file.Owner = Context.Window;
    file.flags = 0;
    if (!cCommonDialog().VBGetOpenFileName(file)) return;

    Context.desktop.DoEvents();
    Context.ImportFolder = file.Filename;
    // Whatever the importer leaves behind is shown, even when it failed.
    std::exception_ptr failure;
    {
        BusyPointer busy(Context.desktop);
        OfferSetupReload(Context);
        try {
            // The importer is built inside the try, so an error from its construction is held as
            // well as one from the Import member it calls.
            cTextIF importer(Context.TimingData, Context.Notes, Context.desktop);
            (importer.*Command.Import)(file.Filename);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    Context.SetTitle(file.FileTitle);
    Context.ViewPort.Reset();
    Context.Find.Clear();
    // The error reaches the command guard only after the busy pointer is restored and the window
    // shows what was imported.
    if (failure) std::rethrow_exception(failure);
}

void RunExport(const CommandContext& Context, const ExportCommand& Command) {
    SaveFileArgs file;
    file.OverWritePrompt = true;
    file.Filter = Command.Filter;
    file.FilterIndex = Command.FilterIndex;
    file.InitDir = DialogFolder(Context.ImportFolder);
    file.DlgTitle = "Export Text";
    file.DefaultExt = Command.DefaultExt;
    file.Owner = Context.Window;
    file.flags = FileDialogFlag::PathMustExist | FileDialogFlag::NoReadOnlyReturn;
    if (!cCommonDialog().VBGetSaveFileName(file)) return;

    Context.desktop.DoEvents();
    Context.ImportFolder = file.Filename;
    // The busy pointer stays up until the function returns, covering the whole export.
    BusyPointer busy(Context.desktop);
    // The exporter reports a file it cannot write itself.
    cTextIF(Context.TimingData, Context.Notes, Context.desktop).Export(file.Filename, Command.Delimiter);
}
