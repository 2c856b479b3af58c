/*
 * File Open and Save for the data file: each asks through the common dialog, keeps the chosen path
 * in DataFolder, and reads or writes the notes, PerfID table and trace under a busy pointer. Open
 * first runs the save offers, so unsaved setup or notes can stop it, and OfferToSaveNotes may
 * itself run FileSave.
 */
#include "ui/main/DataFileCommands.h"

#include "model/cDataFile.h"
#include "model/cFind.h"
#include "model/cNotes.h"
#include "model/cViewPort.h"
#include "platform/Desktop.h"
#include "services/cCommonDialog.h"
#include "ui/dialogs/SetupSaveProcedures.h"

namespace {

// Filter pairs count from 1, so a FilterIndex of 2 preselects "ZVR Data Files|*.zvr".
const char* const DataFileFilter = "All Files (*.*)|*.*|ZVR Data Files|*.zvr";

}  // namespace

bool LoadDataFile(const CommandContext& Context, const std::string& File) {
    return cDataFile::Load(File, Context.Notes, Context.PerfIDData, Context.TimingData);
}

bool SaveDataFile(const CommandContext& Context, const std::string& File) {
    return cDataFile::Save(File, Context.Notes, Context.PerfIDData, Context.TimingData);
}

void FileOpen(const CommandContext& Context) {
    // The open goes on whether or not the setup was saved.
    if (!OfferToSavePerfIDSetup(Context.desktop, Context.PerfIDData, [&] {
            if (Context.SavePerfIDSetup) Context.SavePerfIDSetup(Context.PerfIDData);
        }))
        return;
    if (!OfferToSaveNotes(Context)) return;

    OpenFileArgs file;
    file.FileMustExist = true;
    file.MultiSelect = false;
    file.ReadOnly = false;
    file.HideReadOnly = true;
    file.Filter = DataFileFilter;
    file.FilterIndex = 2;
    file.InitDir = DialogFolder(Context.DataFolder);
    file.DlgTitle = "Load File";
    file.DefaultExt = "zvr";
    file.Owner = Context.Window;
    file.flags = 0;
    if (!cCommonDialog().VBGetOpenFileName(file)) return;

    Context.desktop.DoEvents();
    // The chosen path is kept so that the next dialog opens in its folder through DialogFolder.
    Context.DataFolder = file.Filename;
    bool loaded = false;
    {
        // The busy pointer's scope ends before the title and view change, so it is already
        // restored while the window updates.
        BusyPointer busy(Context.desktop);
        loaded = LoadDataFile(Context, file.Filename);
    }
    // A file not read keeps the work that was there, with its title and view.
    if (!loaded) return;
    Context.SetTitle(file.FileTitle);
    Context.ViewPort.Reset();
    Context.Find.Clear();
}

bool FileSave(const CommandContext& Context) {
    SaveFileArgs file;
    file.OverWritePrompt = true;
    file.Filter = DataFileFilter;
    file.FilterIndex = 2;
    file.InitDir = DialogFolder(Context.DataFolder);
    file.DlgTitle = "Save File";
    file.DefaultExt = "zvr";
    file.Owner = Context.Window;
    file.flags = FileDialogFlag::PathMustExist | FileDialogFlag::NoReadOnlyReturn;
    if (!cCommonDialog().VBGetSaveFileName(file)) return false;

    Context.desktop.DoEvents();
    Context.DataFolder = file.Filename;
    bool saved = false;
    {
        BusyPointer busy(Context.desktop);
        saved = SaveDataFile(Context, file.Filename);
    }
    if (saved) Context.SetTitle(file.FileTitle);
    return saved;
}

bool OfferToSaveNotes(const CommandContext& Context) {
    if (!Context.Notes.IsDirty()) return true;
    const MsgResult answer = Context.desktop.MessageBox("Save Changes to Notes?    ", "Save Changes",
                                                        MsgIcon::Information, MsgButtons::YesNoCancel);
    if (answer == MsgResult::Cancel) return false;
    // No gives true without saving; Yes gives FileSave's result, so a cancelled or failed save
    // also stops the caller.
    return answer != MsgResult::Yes || FileSave(Context);
}
