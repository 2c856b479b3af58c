/*
 * Sets up the program's common file dialog for setup files and returns the chosen path, or an
 * empty string when the user cancels.
 */
#include "ui/dialogs/SetupFileDialogs.h"

#include "platform/ProgramFolder.h"
#include "services/cCommonDialog.h"

namespace {

// The "setup" subfolder of the program folder, as text for the dialog arguments.
std::string SetupFolder() { return (ProgramFolder::Path() / "setup").string(); }

}  // namespace

std::string AskSaveSetupFile(const std::string& Proposed, const std::string& Filter,
                             const std::string& Title, const std::string& DefaultExt,
                             QWidget* Owner) {
    SaveFileArgs args;
    args.Filename = Proposed;
    args.OverWritePrompt = true;
    args.Filter = Filter;
    // The second filter pair, which is the specific file type in the filters passed from
    // SetupSaveProcedures.
    args.FilterIndex = 2;
    args.InitDir = SetupFolder();
    args.DlgTitle = Title;
    args.DefaultExt = DefaultExt;
    args.Owner = Owner;
    // The folder must exist, and a read-only file cannot be chosen.
    args.flags = FileDialogFlag::PathMustExist | FileDialogFlag::NoReadOnlyReturn;
    cCommonDialog dialog;
    if (!dialog.VBGetSaveFileName(args)) return {};
    return args.Filename;
}

std::string AskOpenSetupFile(const std::string& Filter, const std::string& Title,
                             const std::string& DefaultExt, QWidget* Owner) {
    OpenFileArgs args;
    args.FileMustExist = true;
    args.MultiSelect = false;
    args.ReadOnly = false;
    args.HideReadOnly = true;
    args.Filter = Filter;
    args.FilterIndex = 2;
    args.InitDir = SetupFolder();
    args.DlgTitle = Title;
    args.DefaultExt = DefaultExt;
    args.Owner = Owner;
    // FileMustExist and the other fields above set the dialog's behaviour.
    args.flags = 0;
    cCommonDialog dialog;
    if (!dialog.VBGetOpenFileName(args)) return {};
    return args.Filename;
}
