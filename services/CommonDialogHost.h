#pragma once

#include <QFont>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

// What cCommonDialog asks for when it actually shows a dialog. The program
// uses QtCommonDialogHost; tests install a scripted host.

// Flag bits of the file dialogs.
namespace FileDialogFlag {
constexpr std::int32_t ReadOnly = 0x1;           // read-only box ticked
constexpr std::int32_t OverwritePrompt = 0x2;    // ask before replacing a file
constexpr std::int32_t HideReadOnly = 0x4;
constexpr std::int32_t EnableHook = 0x20;
constexpr std::int32_t EnableTemplate = 0x40;
constexpr std::int32_t AllowMultiSelect = 0x200;
constexpr std::int32_t PathMustExist = 0x800;
constexpr std::int32_t FileMustExist = 0x1000;
constexpr std::int32_t NoReadOnlyReturn = 0x8000;
}  // namespace FileDialogFlag

// Flag bits of the colour dialog.
namespace ColorDialogFlag {
constexpr std::int32_t RgbInit = 0x1;
constexpr std::int32_t FullOpen = 0x2;
constexpr std::int32_t PreventFullOpen = 0x4;
constexpr std::int32_t EnableHook = 0x10;
constexpr std::int32_t EnableTemplate = 0x20;
constexpr std::int32_t SolidColor = 0x80;
constexpr std::int32_t AnyColor = 0x100;
}  // namespace ColorDialogFlag

// Flag bits of the print dialog.
namespace PrintDialogFlag {
constexpr std::int32_t Selection = 0x1;
constexpr std::int32_t PageNums = 0x2;
constexpr std::int32_t NoSelection = 0x4;
constexpr std::int32_t NoPageNums = 0x8;
constexpr std::int32_t Collate = 0x10;
constexpr std::int32_t PrintToFile = 0x20;
constexpr std::int32_t NoWarning = 0x80;
constexpr std::int32_t ReturnDC = 0x100;
constexpr std::int32_t HooksAndTemplates = 0xF000;
constexpr std::int32_t UseDevModeCopiesAndCollate = 0x40000;
constexpr std::int32_t DisablePrintToFile = 0x80000;
constexpr std::int32_t HidePrintToFile = 0x100000;
}  // namespace PrintDialogFlag

// Flag bits of the font dialog.
namespace FontDialogFlag {
constexpr std::int32_t ScreenFonts = 0x1;
constexpr std::int32_t PrinterFonts = 0x2;
constexpr std::int32_t EnableHook = 0x8;
constexpr std::int32_t EnableTemplate = 0x10;
constexpr std::int32_t InitToLogFont = 0x40;
constexpr std::int32_t Effects = 0x100;  // underline, strike-out and colour
constexpr std::int32_t EnableTemplateHandle = 0x200;
constexpr std::int32_t LimitSize = 0x2000;
constexpr std::int32_t FixedPitchOnly = 0x4000;
constexpr std::int32_t ScalableOnly = 0x20000;
}  // namespace FontDialogFlag

// Flag bits of the page-setup dialog.
namespace PageSetupFlag {
constexpr std::int32_t MinMargins = 0x1;
constexpr std::int32_t Margins = 0x2;
constexpr std::int32_t InThousandthsOfInches = 0x4;
constexpr std::int32_t InHundredthsOfMillimeters = 0x8;
constexpr std::int32_t DisableMargins = 0x10;
constexpr std::int32_t DisablePrinter = 0x20;
constexpr std::int32_t DisableOrientation = 0x100;
constexpr std::int32_t DisablePaper = 0x200;
}  // namespace PageSetupFlag

struct FileDialogRequest {
    bool Save = false;
    std::string Title;
    std::string InitDir;
    std::string Filename;                  // proposed name or path, may be empty
    std::vector<std::string> NameFilters;  // Qt name filters, at least one
    int SelectedFilter = 0;                // index into NameFilters
    std::string DefaultExt;                // without the dot
    std::int32_t Flags = 0;                // FileDialogFlag bits
    QWidget* Owner = nullptr;
};

struct FileDialogAnswer {
    std::vector<std::string> Files;  // full paths, at least one
    int SelectedFilter = 0;          // index into the request's NameFilters
};

struct ColorDialogRequest {
    std::int32_t Color = 0;  // RGB, red in the low byte
    std::int32_t Flags = 0;  // ColorDialogFlag bits
    std::array<std::int32_t, 16> CustomColors{};
    QWidget* Owner = nullptr;
};

struct ColorDialogAnswer {
    std::int32_t Color = 0;
    std::array<std::int32_t, 16> CustomColors{};
};

struct PrintDialogRequest {
    std::int32_t Flags = 0;  // PrintDialogFlag bits
    int MinPage = 1;
    int MaxPage = 0xFFFF;
    QWidget* Owner = nullptr;
};

struct FontDialogRequest {
    QFont Font;
    std::int32_t Color = 0;    // RGB, red in the low byte
    std::int32_t Flags = 0;    // FontDialogFlag bits
    std::int32_t MinSize = 0;  // points; with LimitSize, 0 is no limit
    std::int32_t MaxSize = 0;
    QWidget* Owner = nullptr;
};

struct FontDialogAnswer {
    QFont Font;
    std::int32_t Color = 0;
};

// Margins in the unit of the page-setup flags.
struct PageMargins {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    bool operator==(const PageMargins&) const = default;
};

struct PageSetupRequest {
    std::int32_t Flags = 0;  // PageSetupFlag bits
    PageMargins Margins;
    PageMargins MinMargins;
    QWidget* Owner = nullptr;
};

struct PageSetupAnswer {
    PageMargins Margins;
};

class CommonDialogHost {
public:
    virtual ~CommonDialogHost() = default;

    // Modal file dialog; none when cancelled.
    virtual std::optional<FileDialogAnswer> ShowFileDialog(const FileDialogRequest& request) = 0;
    // Modal colour dialog; none when cancelled.
    virtual std::optional<ColorDialogAnswer> ShowColorDialog(const ColorDialogRequest& request) = 0;
    // Modal print dialog on `printer`, which afterwards is the printer chosen
    // with every setting chosen; false when cancelled (the printer unchanged).
    virtual bool ShowPrintDialog(const PrintDialogRequest& request, QPrinter& printer) = 0;
    // Modal font dialog; none when cancelled.
    virtual std::optional<FontDialogAnswer> ShowFontDialog(const FontDialogRequest& request) = 0;
    // Modal page-setup dialog on `printer`, which afterwards holds the paper
    // and orientation chosen; none when cancelled (the printer unchanged).
    virtual std::optional<PageSetupAnswer> ShowPageSetupDialog(const PageSetupRequest& request,
                                                               QPrinter& printer) = 0;
    // The desktop's colour number `index` (0..15), RGB with red in the low byte.
    virtual std::int32_t SystemColor(int index) = 0;

    // The installed host, else the Qt one.
    static CommonDialogHost& Current();
    // Installs a host (tests); none restores the Qt one.
    static void SetCurrent(CommonDialogHost* host);
};
