/*
 * Runs the three File > Screen commands on the context's window: its picture goes to the
 * clipboard, to a BMP file chosen in a save dialog, or to a printer chosen in a print dialog. A
 * dialog that returns false ends its command with nothing done.
 */
#include "ui/main/ScreenCommands.h"

#include "platform/Desktop.h"
#include "services/PictureProcedures.h"
#include "services/cCommonDialog.h"
#include "services/cScreenCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPrinter>

void ScreenCopyToClip(const CommandContext& Context) {
    QGuiApplication::clipboard()->clear();
    CopyFormPictureToClipboard(Context.Window, Context.desktop);
}

void ScreenSaveAsBMP(const CommandContext& Context) {
    SaveFileArgs file;
    file.OverWritePrompt = true;
    file.Filter = "All Files (*.*)|*.*|BMP Files [*.bmp]|*.bmp";
    // Index 2 selects the second filter pair, the BMP files.
    file.FilterIndex = 2;
    file.InitDir = DialogFolder(Context.DataFolder);
    file.DlgTitle = "Save BMP";
    file.DefaultExt = "bmp";
    file.Owner = Context.Window;
    file.flags = FileDialogFlag::PathMustExist | FileDialogFlag::NoReadOnlyReturn;
    if (!cCommonDialog().VBGetSaveFileName(file)) return;

    Context.desktop.DoEvents();
    // The chosen file becomes the data folder, from which DialogFolder derives the next dialog's
    // starting folder.
    Context.DataFolder = file.Filename;
    BusyPointer busy(Context.desktop);
    SaveFormPictureAsBMP(Context.Window, file.Filename, Context.desktop);
}

void ScreenPrint(const CommandContext& Context) {
    // The page goes to the printer chosen in the dialog, with its settings.
    QPrinter printer(QPrinter::HighResolution);
    PrintDlgArgs print;
    print.PrintRange = 0;
    print.DisablePageNumbers = true;
    print.FromPage = 1;
    print.ToPage = -1;
    print.DisableSelection = true;
    print.Copies = 0;
    print.ShowPrintToFile = false;
    print.DisablePrintToFile = true;
    print.PrintToFile = false;
    print.Collate = false;
    print.PreventWarning = false;
    print.Owner = nullptr;
    print.Printer = &printer;
    print.flags = 0;
    if (!cCommonDialog().VBPrintDlg(print)) return;

    // Pending events run before the window's picture is taken.
    Context.desktop.DoEvents();
    const QImage picture = CaptureFormPicture(Context.Window);
    cScreenCapture().PrintPictureToFitPage(printer, picture);
}
