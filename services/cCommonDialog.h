#pragma once

#include "services/CommonDialogHost.h"
#include "services/DevMode.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QPrinter;
class QWidget;

// Arguments of the dialogs. The caller fills one, passes it in, and reads
// the results back out of the same object; what a dialog does not write
// keeps the caller's value. An Owner of none gives an unowned dialog.

struct OpenFileArgs {
    std::string Filename;    // out: the full path chosen
    std::string FileTitle;   // out: its name without the folder
    bool FileMustExist = true;
    bool MultiSelect = false;
    bool ReadOnly = false;   // out: True when the dialog returns read-only
    bool HideReadOnly = false;
    std::string Filter = "All (*.*)| *.*";  // out: the pair chosen, "description\0pattern"
    std::int32_t FilterIndex = 1;          // from 1; out: the pair chosen
    std::string InitDir;
    std::string DlgTitle;
    std::string DefaultExt;
    QWidget* Owner = nullptr;
    std::int32_t flags = 0;  // FileDialogFlag bits; out: the flags the dialog ran with
};

struct SaveFileArgs {
    std::string Filename;  // in: the name proposed; out: the full path chosen
    std::string FileTitle;
    bool OverWritePrompt = true;
    std::string Filter = "All (*.*)| *.*";
    std::int32_t FilterIndex = 1;
    std::string InitDir;
    std::string DlgTitle;
    std::string DefaultExt;
    QWidget* Owner = nullptr;
    std::int32_t flags = 0;
};

struct ChooseColorArgs {
    std::int32_t Color = 0;  // RGB, red in the low byte; out: the colour chosen, -1 on cancel
    bool AnyColor = true;
    bool FullOpen = false;
    bool DisableFullOpen = false;
    QWidget* Owner = nullptr;
    std::int32_t flags = 0;  // not read
};

struct PrintDlgArgs {
    QPrinter* hdc = nullptr;     // out: the printer chosen, with every setting chosen
    std::int32_t PrintRange = 0;  // 0 all, 1 pages, 2 selection; in and out
    bool DisablePageNumbers = false;
    std::int32_t FromPage = 1;   // 16-bit values, in and out
    std::int32_t ToPage = -1;    // -1 is the last page
    bool DisableSelection = false;
    std::int16_t Copies = 0;     // out
    bool ShowPrintToFile = false;
    bool DisablePrintToFile = true;
    bool PrintToFile = false;    // out
    bool Collate = false;        // in and out
    bool PreventWarning = false;
    QWidget* Owner = nullptr;
    // The printer to set up, or none for a printer of the dialog object's own
    // (then valid while the object lives).
    QPrinter* Printer = nullptr;
    std::int32_t flags = 0;      // not read
};

struct ChooseFontArgs {
    QFont CurFont;                  // the font to start from; out: the font chosen
    QPrinter* PrinterDC = nullptr;  // a printer whose fonts to offer (the screen's here), or none
    QWidget* Owner = nullptr;
    std::int32_t Color = 0;         // RGB; out: the colour chosen
    std::int32_t MinSize = 0;       // points; either one set limits the size
    std::int32_t MaxSize = 0;
    std::int32_t flags = 0;         // FontDialogFlag bits; out: the flags the dialog ran with
};

// Margins are whole inches (Units 0) or whole millimetres (any other Units).
struct PageSetupArgs {
    QWidget* Owner = nullptr;
    bool DisableMargins = false;
    bool DisableOrientation = false;
    bool DisablePaper = false;
    bool DisablePrinter = false;
    std::int32_t LeftMargin = 0;  // in and out
    std::int32_t MinLeftMargin = 0;
    std::int32_t RightMargin = 0;
    std::int32_t MinRightMargin = 0;
    std::int32_t TopMargin = 0;
    std::int32_t MinTopMargin = 0;
    std::int32_t BottomMargin = 0;
    std::int32_t MinBottomMargin = 0;
    std::int32_t PaperSize = 1;      // out: the desktop's paper number (1 Letter, 9 A4 ...)
    std::int32_t Orientation = 1;    // out: 1 portrait, 2 landscape
    std::int32_t PrintQuality = -1;  // out: dots per inch
    std::int32_t Units = 0;
    QPrinter* Printer = nullptr;     // gets the copies, orientation, paper and quality chosen
    std::int32_t flags = 0;          // not read
};

// The common dialogs: file, colour, font, print and page setup. One object
// serves one command.
class cCommonDialog {
public:
    explicit cCommonDialog(CommonDialogHost& host = CommonDialogHost::Current());
    ~cCommonDialog();
    cCommonDialog(const cCommonDialog&) = delete;
    cCommonDialog& operator=(const cCommonDialog&) = delete;

    // 1 after a dialog was confirmed, 0 after a cancel.
    std::int32_t APIReturn() const { return m_APIReturn; }
    std::int32_t ExtendedError() const { return m_ExtendedError; }

    // Each returns True when confirmed. A cancelled open dialog empties
    // Filename, FileTitle and Filter, sets flags 0 and FilterIndex -1; a
    // cancelled save dialog the same with FilterIndex 0.
    bool VBGetOpenFileName(OpenFileArgs& Args);
    bool VBGetSaveFileName(SaveFileArgs& Args);
    bool VBChooseColor(ChooseColorArgs& Args);
    // Throws OverflowError, before the dialog opens, for a FromPage or ToPage
    // outside the 16-bit range. A cancel changes nothing but the result.
    bool VBPrintDlg(PrintDlgArgs& Args);
    // The flags the dialog runs with are written back at once, confirmed or
    // not; with the size limits and the effects (underline, strike-out,
    // colour) asked for by MinSize, MaxSize and a Color other than 0.
    bool VBChooseFont(ChooseFontArgs& Args);
    // The dialog starts from the desktop's printer; the margins chosen are
    // rounded to whole units, halves to even. APIReturn stays 0.
    bool VBPageSetupDlg(PageSetupArgs& Args);

    // The name part of a path; an empty text for a path without one (empty,
    // ending in "/", or naming "." or "..").
    std::string VBGetFileTitle(const std::string& sFile) const;

    // Custom colour i (0..15) of the colour dialog, -1 for any other index;
    // they start as the desktop's colours 0..15. A let of another index
    // changes nothing.
    std::int32_t CustomColor(std::int16_t i);
    void SetCustomColor(std::int16_t i, std::int32_t iValue);

    // The settings of the printer of the last print dialog closed with OK.
    const DevMode& PrinterDevMode() const { return m_PrinterDevMode; }
    DevMode SavedDevModeCopy() const { return m_PrinterDevMode; }

    // Raises an ObjectError: a number up to 1000 as it is, from
    // "<program>.VBError"; a larger one in the object-error range, from
    // "<program>.CommonDialog".
    [[noreturn]] static void RaiseDialogError(std::int32_t Number);

private:
    struct FileResult {
        bool Confirmed = false;
        std::string Filename, FileTitle, Filter;
        std::int32_t FilterIndex = 0;
    };
    FileResult ShowFileDialog(bool save, std::int32_t flags, const std::string& filename,
                              const std::string& filter, std::int32_t filterIndex,
                              const std::string& initDir, const std::string& title,
                              const std::string& defaultExt, QWidget* owner);

    void LoadSystemCustomColors();

    CommonDialogHost& m_Host;
    std::int32_t m_APIReturn = 0;
    std::int32_t m_ExtendedError = 0;
    std::array<std::int32_t, 16> m_CustomColors{};
    bool m_CustomColorsLoaded = false;
    DevMode m_PrinterDevMode;
    std::unique_ptr<QPrinter> m_OwnPrinter;
};
