/*
 * Turns the caller's argument structs for the file, colour and print dialogs into requests for the
 * CommonDialogHost, runs the host's dialog and writes the answers back into the same structs. The
 * open and save calls share ShowFileDialog. It parses the filter text into pairs, maps the 1-based
 * filter index to the host's 0-based one and back, and reduces a multiple selection to its folder.
 * The file and print calls reset m_APIReturn and m_ExtendedError first; every call sets
 * m_APIReturn to 1 only on a confirm. Custom colours load once, from the host's system colours, on
 * first use. The settings of the last confirmed print dialog are kept in m_PrinterDevMode.
 */
#include "services/cCommonDialog.h"

#include "model/Errors.h"
#include "services/FileDialogFilter.h"
#include "services/ObjectError.h"

#include <QPrinter>

#include <filesystem>

namespace {

// Hook and template bits are masked out of the caller's flags so they never reach the host.
constexpr std::int32_t kHookAndTemplate = FileDialogFlag::EnableHook | FileDialogFlag::EnableTemplate;

std::int16_t ToPage16(std::int32_t page) {
    // Pages must fit a signed 16-bit value: 40000 throws OverflowError, while -1 passes and is
    // later read as 65535.
    if (page < -32768 || page > 32767) throw OverflowError("Page number out of range");
    return static_cast<std::int16_t>(page);
}

}  // namespace

cCommonDialog::cCommonDialog(CommonDialogHost& host) : m_Host(host) {}

cCommonDialog::~cCommonDialog() = default;

cCommonDialog::FileResult cCommonDialog::ShowFileDialog(
    bool save, std::int32_t flags, const std::string& filename, const std::string& filter,
    std::int32_t filterIndex, const std::string& initDir, const std::string& title,
    const std::string& defaultExt, QWidget* owner) {
    const auto pairs = FileDialogFilter::Parse(filter);
    FileDialogRequest request;
    request.Save = save;
    request.Title = title;
    request.InitDir = initDir;
    request.Filename = filename;
    for (const auto& pair : pairs) request.NameFilters.push_back(FileDialogFilter::QtNameFilter(pair));
    // FilterIndex counts from 1. An index of 0 or one past the last pair leaves SelectedFilter at
    // the request's default. With three pairs, index 2 selects host pair 1.
    if (filterIndex >= 1 && static_cast<std::size_t>(filterIndex) <= pairs.size())
        request.SelectedFilter = filterIndex - 1;
    request.DefaultExt = defaultExt;
    request.Flags = flags;
    request.Owner = owner;

    const auto answer = m_Host.ShowFileDialog(request);
    FileResult result;
    // A cancel (no answer) and a confirm with no files both return Confirmed false.
    if (!answer || answer->Files.empty()) return result;
    result.Confirmed = true;
    const std::filesystem::path chosen(answer->Files.front());
    // Several files chosen give their folder, as a multiple selection does.
    result.Filename = answer->Files.size() == 1 ? chosen.string() : chosen.parent_path().string();
    // FileTitle is derived from Filename, so for a multiple selection it is the folder's name.
    result.FileTitle = std::filesystem::path(result.Filename).filename().string();
    // The host's filter is mapped back only when it names one of the parsed pairs; otherwise
    // FilterIndex stays 0 and Filter stays empty.
    if (answer->SelectedFilter >= 0 && static_cast<std::size_t>(answer->SelectedFilter) < pairs.size()) {
        result.FilterIndex = answer->SelectedFilter + 1;
        // Filter is the pair at FilterIndex taken from PlatformList of the caller's own filter
        // text, not from the Qt name filter sent to the host.
        result.Filter = FileDialogFilter::FilterPairAt(FileDialogFilter::PlatformList(filter), result.FilterIndex);
    }
    return result;
}

bool cCommonDialog::VBGetOpenFileName(OpenFileArgs& Args) {
    m_APIReturn = 0;
    m_ExtendedError = 0;
    std::int32_t flags = 0;
    if (Args.FileMustExist) flags |= FileDialogFlag::FileMustExist;
    if (Args.MultiSelect) flags |= FileDialogFlag::AllowMultiSelect;
    if (Args.ReadOnly) flags |= FileDialogFlag::ReadOnly;
    if (Args.HideReadOnly) flags |= FileDialogFlag::HideReadOnly;
    // The caller's raw flags are merged after the boolean fields, so a bit already set in
    // Args.flags cannot be cleared by a false field.
    flags |= Args.flags & ~kHookAndTemplate;

    const FileResult result = ShowFileDialog(false, flags, Args.Filename, Args.Filter, Args.FilterIndex,
                                             Args.InitDir, Args.DlgTitle, Args.DefaultExt, Args.Owner);
    if (!result.Confirmed) {
        Args.Filename.clear();
        Args.FileTitle.clear();
        Args.Filter.clear();
        Args.flags = 0;
        Args.FilterIndex = -1;
        return false;
    }
    m_APIReturn = 1;
    Args.Filename = result.Filename;
    Args.FileTitle = result.FileTitle;
    // The flags written back are the ones the dialog ran with, including the bits derived from the
    // booleans.
    Args.flags = flags;
    Args.FilterIndex = result.FilterIndex;
    Args.Filter = result.Filter;
    // ReadOnly is only ever set to true here, from the flags sent and not from the host's answer,
    // so an input of true stays true.
    if (flags & FileDialogFlag::ReadOnly) Args.ReadOnly = true;
    return true;
}

bool cCommonDialog::VBGetSaveFileName(SaveFileArgs& Args) {
    m_APIReturn = 0;
    m_ExtendedError = 0;
    // The save dialog always hides the read-only box.
    std::int32_t flags = FileDialogFlag::HideReadOnly;
    if (Args.OverWritePrompt) flags |= FileDialogFlag::OverwritePrompt;
    flags |= Args.flags & ~kHookAndTemplate;

    const FileResult result = ShowFileDialog(true, flags, Args.Filename, Args.Filter, Args.FilterIndex,
                                             Args.InitDir, Args.DlgTitle, Args.DefaultExt, Args.Owner);
    if (!result.Confirmed) {
        Args.Filename.clear();
        Args.FileTitle.clear();
        Args.Filter.clear();
        Args.flags = 0;
        Args.FilterIndex = 0;
        return false;
    }
    m_APIReturn = 1;
    Args.Filename = result.Filename;
    Args.FileTitle = result.FileTitle;
    Args.flags = flags;
    Args.FilterIndex = result.FilterIndex;
    Args.Filter = result.Filter;
    return true;
}

bool cCommonDialog::VBChooseColor(ChooseColorArgs& Args) {
    ColorDialogRequest request;
    request.Flags = (Args.AnyColor ? ColorDialogFlag::AnyColor : ColorDialogFlag::SolidColor) |
                    ColorDialogFlag::RgbInit;
    if (Args.FullOpen) request.Flags |= ColorDialogFlag::FullOpen;
    if (Args.DisableFullOpen) request.Flags |= ColorDialogFlag::PreventFullOpen;
    request.Flags &= ~(ColorDialogFlag::EnableHook | ColorDialogFlag::EnableTemplate);
    request.Color = Args.Color;
    request.Owner = Args.Owner;
    // The desktop's colours load only on the first use. Later dialogs get the colours as the
    // previous confirmed dialog or SetCustomColor left them.
    if (!m_CustomColorsLoaded) LoadSystemCustomColors();
    request.CustomColors = m_CustomColors;

    const auto answer = m_Host.ShowColorDialog(request);
    if (!answer) {
        m_APIReturn = 0;
        Args.Color = -1;
        return false;
    }
    m_APIReturn = 1;
    // Custom colours changed in the dialog are kept only on a confirm; a cancel keeps the previous
    // set.
    m_CustomColors = answer->CustomColors;
    Args.Color = answer->Color;
    return true;
}

bool cCommonDialog::VBPrintDlg(PrintDlgArgs& Args) {
    m_APIReturn = 0;
    m_ExtendedError = 0;
    PrintDialogRequest request;
    // flags aliases request.Flags, so every bit set below goes straight into the request.
    std::int32_t& flags = request.Flags;
    if (Args.DisablePageNumbers) flags |= PrintDialogFlag::NoPageNums;
    if (Args.DisablePrintToFile) flags |= PrintDialogFlag::DisablePrintToFile;
    if (Args.DisableSelection) flags |= PrintDialogFlag::NoSelection;
    if (Args.PrintToFile) flags |= PrintDialogFlag::PrintToFile;
    if (!Args.ShowPrintToFile) flags |= PrintDialogFlag::HidePrintToFile;
    if (Args.PreventWarning) flags |= PrintDialogFlag::NoWarning;
    if (Args.Collate) flags |= PrintDialogFlag::Collate;
    // These two bits are set on every call, whatever Args holds.
    flags |= PrintDialogFlag::UseDevModeCopiesAndCollate | PrintDialogFlag::ReturnDC;
    if (Args.PrintRange == 1) flags |= PrintDialogFlag::PageNums;
    if (Args.PrintRange == 2) flags |= PrintDialogFlag::Selection;
    flags &= ~PrintDialogFlag::HooksAndTemplates;
    request.Owner = Args.Owner;
    // Pages travel as 16-bit values: -1 is page 65535.
    const auto fromPage = static_cast<std::uint16_t>(ToPage16(Args.FromPage));
    const auto toPage = static_cast<std::uint16_t>(ToPage16(Args.ToPage));

    // Without a printer from the caller, one owned printer is made on first use and reused by
    // later calls, so Args.hdc stays valid while this object lives.
    if (!Args.Printer && !m_OwnPrinter) m_OwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = Args.Printer ? *Args.Printer : *m_OwnPrinter;
    // The dialog edits the printer in place, so its collation and range are saved here for a
    // cancel to put back.
    const bool oldCollate = printer.collateCopies();
    const auto oldRange = printer.printRange();
    const int oldFrom = printer.fromPage();
    const int oldTo = printer.toPage();
    printer.setCollateCopies(Args.Collate);
    if (Args.PrintRange == 1) {
        printer.setPrintRange(QPrinter::PageRange);
        // A range is applied only when it starts at 1 or above and does not run backwards.
        // FromPage 1 with ToPage -1 gives 1 to 65535; FromPage 5 with ToPage 3 keeps the printer's
        // own from and to.
        if (fromPage >= 1 && fromPage <= toPage) printer.setFromTo(fromPage, toPage);
    } else {
        printer.setPrintRange(Args.PrintRange == 2 ? QPrinter::Selection : QPrinter::AllPages);
    }

    if (!m_Host.ShowPrintDialog(request, printer)) {
        printer.setCollateCopies(oldCollate);
        printer.setPrintRange(oldRange);
        printer.setFromTo(oldFrom, oldTo);
        return false;
    }
    m_APIReturn = 1;
    Args.hdc = &printer;
    const auto range = printer.printRange();
    // Maps Qt's range back to 0 all, 1 pages or 2 selection; any other Qt range becomes 0.
    Args.PrintRange = range == QPrinter::PageRange ? 1 : range == QPrinter::Selection ? 2 : 0;
    if (range == QPrinter::PageRange) {
        // Pages chosen in the dialog are narrowed to 16 bits, so 65535 comes back as -1.
        Args.FromPage = static_cast<std::int16_t>(printer.fromPage());
        Args.ToPage = static_cast<std::int16_t>(printer.toPage());
    } else {
        // Without a page range, the caller's own pages come back in their 16-bit form.
        Args.FromPage = static_cast<std::int16_t>(fromPage);
        Args.ToPage = static_cast<std::int16_t>(toPage);
    }
    // PrintToFile is true exactly when the printer writes PDF.
    Args.PrintToFile = printer.outputFormat() == QPrinter::PdfFormat;
    // The dialog ran on the printer object itself, which so holds every
    // setting chosen.
    m_PrinterDevMode = PrinterSettings::Read(printer);
    Args.Copies = m_PrinterDevMode.Copies;
    Args.Collate = m_PrinterDevMode.Collate == 1;
    return true;
}

std::string cCommonDialog::VBGetFileTitle(const std::string& sFile) const {
    // Text after an embedded zero byte is dropped: "/a/b.txt" followed by a zero and more bytes
    // gives "b.txt".
    const std::string path = sFile.substr(0, sFile.find('\0'));
    const std::string name = std::filesystem::path(path).filename().string();
    return name == "." || name == ".." ? std::string() : name;
}

void cCommonDialog::LoadSystemCustomColors() {
    // Fills all 16 slots from SystemColor(0..15) and marks them loaded, so later calls never
    // reload and overwrite changes.
    for (int i = 0; i < 16; ++i) m_CustomColors[static_cast<std::size_t>(i)] = m_Host.SystemColor(i);
    m_CustomColorsLoaded = true;
}

std::int32_t cCommonDialog::CustomColor(std::int16_t i) {
    if (!m_CustomColorsLoaded) LoadSystemCustomColors();
    return i >= 0 && i < 16 ? m_CustomColors[static_cast<std::size_t>(i)] : -1;
}

void cCommonDialog::SetCustomColor(std::int16_t i, std::int32_t iValue) {
    if (!m_CustomColorsLoaded) LoadSystemCustomColors();
    if (i >= 0 && i < 16) m_CustomColors[static_cast<std::size_t>(i)] = iValue;
}

void cCommonDialog::RaiseDialogError(std::int32_t Number) {
    constexpr const char* Description = "Application-defined or object-defined error";
    if (Number <= 1000) throw ObjectError(Number, Description, "VBError");
    throw ObjectError(ObjectError::ToObjectError(Number), Description, "CommonDialog");
}
