/*
 * Drives cCommonDialog, which turns argument structures for file, colour, print, font and
 * page-setup dialogs into host requests, through ScriptedDialogHost. Each test scripts the answers
 * first, then calls a VB-named method; the host records the request it was given and replays the
 * next scripted step, cancelling once the script is empty. The assertions check both directions:
 * how argument fields and flags become a request, and which fields are written back on confirm or
 * cancel, together with APIReturn and ExtendedError. Tests that touch QPrinter or QFont first make
 * sure a QApplication exists.
 */
#include "services/cCommonDialog.h"

#include "model/Errors.h"
#include "services/ObjectError.h"
#include "services/ScriptedDialogHost.h"

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace std::string_literals;

namespace {

// Qt keeps referring to argc and argv while the application lives, so they are static; the
// application is never deleted, and later tests reuse it.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Filter holds pipe-separated description and pattern pairs and FilterIndex counts from 1, so 2
// picks the text entry; the request lists them as "description (pattern)" strings with a
// zero-based index, the *.* pattern shown as *.
OpenFileArgs ImportArgs() {
    OpenFileArgs args;
    args.FileMustExist = true;
    args.HideReadOnly = true;
    args.Filter = "All Files (*.*)|*.*|Text Files|*.txt";
    args.FilterIndex = 2;
    args.InitDir = "/data";
    args.DlgTitle = "Import Text";
    args.DefaultExt = "txt";
    return args;
}

}  // namespace

TEST(cCommonDialog, OpenConfirmedWritesBackThePathAndTheFilterChosen) {
    ScriptedDialogHost host;
    host.ChooseFile("/data/trace.txt");
    cCommonDialog dialog;
    OpenFileArgs args = ImportArgs();
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));

    ASSERT_EQ(host.FileRequests.size(), 1u);
    const FileDialogRequest& request = host.FileRequests[0];
    EXPECT_FALSE(request.Save);
    EXPECT_EQ(request.NameFilters, (std::vector<std::string>{"All Files (*.*) (*)", "Text Files (*.txt)"}));
    EXPECT_EQ(request.SelectedFilter, 1);
    EXPECT_EQ(request.Flags, FileDialogFlag::FileMustExist | FileDialogFlag::HideReadOnly);
    EXPECT_EQ(request.InitDir, "/data");
    EXPECT_EQ(request.Title, "Import Text");
    EXPECT_EQ(request.DefaultExt, "txt");

    // On confirm the full path, its name part and the one-based index of the filter in effect are
    // written back, and Filter shrinks to the chosen pair joined by a NUL.
    EXPECT_EQ(args.Filename, "/data/trace.txt");
    EXPECT_EQ(args.FileTitle, "trace.txt");
    EXPECT_EQ(args.FilterIndex, 2);
    EXPECT_EQ(args.Filter, "Text Files\0*.txt"s);
    EXPECT_EQ(args.flags, 0x1004);
    EXPECT_FALSE(args.ReadOnly);  // no read-only box ticked: the caller's value stays
    EXPECT_EQ(dialog.APIReturn(), 1);
    EXPECT_EQ(dialog.ExtendedError(), 0);
}

TEST(cCommonDialog, OpenReportsTheFilterTheUserSwitchedTo) {
    ScriptedDialogHost host;
    // Filter 0 is the zero-based first entry, so FilterIndex returns as 1 and Filter as that entry
    // alone; the scripted host adds the default extension to the bare path.
    host.ChooseFile("/data/trace", 0);
    cCommonDialog dialog;
    OpenFileArgs args = ImportArgs();
    args.ReadOnly = true;  // kept when the dialog returns
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    EXPECT_EQ(args.FilterIndex, 1);
    EXPECT_EQ(args.Filter, "All Files (*.*)\0*.*"s);
    EXPECT_TRUE(args.ReadOnly);
    // The caller's ReadOnly is also reported in the written-back flags.
    EXPECT_EQ(args.flags & FileDialogFlag::ReadOnly, FileDialogFlag::ReadOnly);
}

TEST(cCommonDialog, CancelWritesBackEmptyResults) {
    ScriptedDialogHost host;
    // Two cancels are scripted because the test makes two dialog calls, one open and one save.
    host.CancelFile();
    host.CancelFile();
    cCommonDialog dialog;

    OpenFileArgs open = ImportArgs();
    open.Filename = "/data/old.txt";
    open.FileTitle = "old.txt";
    open.flags = 0x8000;
    EXPECT_FALSE(dialog.VBGetOpenFileName(open));
    EXPECT_EQ(open.Filename, "");
    EXPECT_EQ(open.FileTitle, "");
    EXPECT_EQ(open.Filter, "");
    EXPECT_EQ(open.flags, 0);
    // A cancelled open reports FilterIndex -1, while a cancelled save reports 0; both clear the
    // names, Filter and flags.
    EXPECT_EQ(open.FilterIndex, -1);
    EXPECT_EQ(open.InitDir, "/data");  // inputs stay
    EXPECT_EQ(dialog.APIReturn(), 0);
    // Cancelling is not an error, so ExtendedError stays 0 along with APIReturn.
    EXPECT_EQ(dialog.ExtendedError(), 0);

    SaveFileArgs save;
    save.Filename = "setup.Agt16700Setup";
    save.Filter = "All Files (*.*)|*.*|Agt 16700 Setup Files|*.Agt16700Setup";
    save.FilterIndex = 2;
    save.flags = 0x8800;
    EXPECT_FALSE(dialog.VBGetSaveFileName(save));
    EXPECT_EQ(save.Filename, "");
    EXPECT_EQ(save.FileTitle, "");
    EXPECT_EQ(save.Filter, "");
    EXPECT_EQ(save.flags, 0);
    EXPECT_EQ(save.FilterIndex, 0);
}

TEST(cCommonDialog, SaveRunsWithOverwritePromptAndTheCallersFlags) {
    ScriptedDialogHost host;
    host.ChooseFile("/setup/lab.Agt16700Setup");
    host.ChooseFile("/setup/x");
    cCommonDialog dialog;

    SaveFileArgs save;
    save.Filename = "/setup/old.Agt16700Setup";
    save.Filter = "All Files (*.*)|*.*|Agt 16700 Setup Files|*.Agt16700Setup";
    save.FilterIndex = 2;
    save.DefaultExt = "Agt16700Setup";
    // The flags written back are the ones sent to the host, not the caller's.
    save.flags = 0x8800 | FileDialogFlag::EnableHook | FileDialogFlag::EnableTemplate;
    ASSERT_TRUE(dialog.VBGetSaveFileName(save));
    const FileDialogRequest& request = host.FileRequests[0];
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Flags, 0x8806);  // hook and template bits cleared
    // The caller's Filename is passed on as the starting name.
    EXPECT_EQ(request.Filename, "/setup/old.Agt16700Setup");
    EXPECT_EQ(request.DefaultExt, "Agt16700Setup");
    EXPECT_EQ(save.Filename, "/setup/lab.Agt16700Setup");
    EXPECT_EQ(save.FileTitle, "lab.Agt16700Setup");
    EXPECT_EQ(save.flags, 0x8806);
    // ChooseFile without a filter keeps the preselected zero-based 1, written back as 2.
    EXPECT_EQ(save.FilterIndex, 2);

    // Without the prompt, and with an index outside the list: the first
    // filter is preselected.
    SaveFileArgs plain;
    plain.OverWritePrompt = false;
    plain.Filter = "Text|*.txt";
    // Index 5 is past the single filter, so the request preselects 0 and the answer reports 1;
    // with OverWritePrompt off the only flag sent is HideReadOnly.
    plain.FilterIndex = 5;
    ASSERT_TRUE(dialog.VBGetSaveFileName(plain));
    EXPECT_EQ(host.FileRequests[1].Flags, FileDialogFlag::HideReadOnly);
    EXPECT_EQ(host.FileRequests[1].SelectedFilter, 0);
    EXPECT_EQ(plain.FilterIndex, 1);
}

TEST(cCommonDialog, MultipleSelectionGivesTheFolder) {
    ScriptedDialogHost host;
    host.ChooseFiles({"/data/a.txt", "/data/b.txt"});
    cCommonDialog dialog;
    OpenFileArgs args = ImportArgs();
    args.MultiSelect = true;
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    EXPECT_EQ(host.FileRequests[0].Flags & FileDialogFlag::AllowMultiSelect,
              FileDialogFlag::AllowMultiSelect);
    // With several files chosen, Filename receives their folder.
    EXPECT_EQ(args.Filename, "/data");
}

TEST(cCommonDialog, ChooseColor) {
    ScriptedDialogHost host;
    host.ChooseColor(0x00FF8040);
    host.CancelColor();
    cCommonDialog dialog;

    ChooseColorArgs args;
    args.Color = 0x0000FF00;
    args.FullOpen = true;
    args.flags = 0x30;  // not read
    ASSERT_TRUE(dialog.VBChooseColor(args));
    EXPECT_EQ(args.Color, 0x00FF8040);
    const ColorDialogRequest& request = host.ColorRequests[0];
    // The caller's colour goes into the request, and the scripted answer comes back in args.Color.
    EXPECT_EQ(request.Color, 0x0000FF00);
    EXPECT_EQ(request.Flags, 0x103);
    // The custom colours start as the host's system colours, which the scripted host makes
    // 0x010101 times index plus 1: index 0 gives 0x010101, index 15 gives 0x101010.
    EXPECT_EQ(request.CustomColors[0], 0x010101);  // filled from the system colours
    EXPECT_EQ(request.CustomColors[15], 0x101010);

    args.AnyColor = false;
    args.FullOpen = false;
    args.DisableFullOpen = true;
    // A cancelled colour dialog sets Color to -1 and APIReturn to 0, and the changed AnyColor,
    // FullOpen and DisableFullOpen give different request flags.
    EXPECT_FALSE(dialog.VBChooseColor(args));
    EXPECT_EQ(args.Color, -1);
    EXPECT_EQ(host.ColorRequests[1].Flags, 0x85);
    EXPECT_EQ(dialog.APIReturn(), 0);
}

TEST(cCommonDialog, PrintUsesThePrinterAndSettingsChosen) {
    EnsureApplication();
    ScriptedDialogHost host;
    host.ConfirmPrint([](QPrinter& printer) {
        printer.setOutputFileName("/tmp/zvr-print-test.pdf");
        printer.setCopyCount(3);
        printer.setPageOrientation(QPageLayout::Landscape);
    });
    // Passing the program's own printer checks that the dialog edits that object in place and that
    // hdc points at it.
    QPrinter runtimePrinter;
    cCommonDialog dialog;

    // The call of the program's print commands.
    PrintDlgArgs args;
    args.DisablePageNumbers = true;
    args.DisableSelection = true;
    args.Printer = &runtimePrinter;
    ASSERT_TRUE(dialog.VBPrintDlg(args));
    // DisablePageNumbers and DisableSelection lead to these flags, the value the Qt host test
    // feeds its print dialog.
    EXPECT_EQ(host.PrintRequests[0].Flags, 0x1C010C);
    EXPECT_EQ(args.hdc, &runtimePrinter);
    EXPECT_EQ(runtimePrinter.outputFileName(), "/tmp/zvr-print-test.pdf");
    EXPECT_EQ(runtimePrinter.copyCount(), 3);
    EXPECT_EQ(runtimePrinter.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(args.Copies, 3);
    // An output file chosen in the dialog is reported back as PrintToFile.
    EXPECT_TRUE(args.PrintToFile);
    EXPECT_EQ(args.PrintRange, 0);
    EXPECT_EQ(args.FromPage, 1);
    // With all pages printed, FromPage comes back as 1 and ToPage as -1.
    EXPECT_EQ(args.ToPage, -1);
    EXPECT_FALSE(args.Collate);
}

TEST(cCommonDialog, PrintWithoutPrinterObjectUsesItsOwn) {
    EnsureApplication();
    ScriptedDialogHost host;
    host.ConfirmPrint([](QPrinter& printer) {
        printer.setCopyCount(2);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 4);
    });
    cCommonDialog dialog;
    PrintDlgArgs args;
    args.Collate = true;
    ASSERT_TRUE(dialog.VBPrintDlg(args));
    // With no Printer given the dialog supplies its own QPrinter, and hdc points to it after
    // confirm.
    ASSERT_NE(args.hdc, nullptr);
    EXPECT_EQ(args.hdc->copyCount(), 2);
    // A page range chosen in the dialog is reported as PrintRange 1 with its bounds.
    EXPECT_EQ(args.PrintRange, 1);
    EXPECT_EQ(args.FromPage, 2);
    EXPECT_EQ(args.ToPage, 4);
    EXPECT_EQ(args.Copies, 2);
    EXPECT_TRUE(args.Collate);
    // The caller's Collate reaches the host as the Collate flag.
    EXPECT_EQ(host.PrintRequests[0].Flags & PrintDialogFlag::Collate, PrintDialogFlag::Collate);
}

TEST(cCommonDialog, PrintCancelChangesOnlyTheResult) {
    EnsureApplication();
    ScriptedDialogHost host;
    host.CancelPrint();
    QPrinter printer;
    printer.setCollateCopies(false);
    cCommonDialog dialog;
    PrintDlgArgs args;
    args.PrintRange = 1;
    args.FromPage = 2;
    args.ToPage = 3;
    args.Collate = true;
    args.Printer = &printer;
    EXPECT_FALSE(dialog.VBPrintDlg(args));
    // On cancel hdc stays null and the caller's range, pages and collation stay as given, while
    // Copies reads 0.
    EXPECT_EQ(args.hdc, nullptr);
    EXPECT_EQ(args.PrintRange, 1);
    EXPECT_EQ(args.FromPage, 2);
    EXPECT_EQ(args.ToPage, 3);
    EXPECT_TRUE(args.Collate);
    EXPECT_EQ(args.Copies, 0);
    // The printer is left alone on cancel: the range and collation from args are not pushed into
    // it.
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_FALSE(printer.collateCopies());
    // The page range and collation asked for in args still reach the request as PageNums and
    // Collate.
    EXPECT_EQ(host.PrintRequests[0].Flags & (PrintDialogFlag::PageNums | PrintDialogFlag::Collate),
              PrintDialogFlag::PageNums | PrintDialogFlag::Collate);
}

TEST(cCommonDialog, PrintRefusesPageNumbersBeyondSixteenBits) {
    EnsureApplication();
    ScriptedDialogHost host;
    cCommonDialog dialog;
    PrintDlgArgs args;
    // 40000 is above 32767, the largest signed 16-bit value, so the call throws OverflowError
    // before any request reaches the host.
    args.ToPage = 40000;
    EXPECT_THROW(dialog.VBPrintDlg(args), OverflowError);
    EXPECT_TRUE(host.PrintRequests.empty());
}

TEST(cCommonDialog, FileTitleIsTheNamePartOfAPath) {
    ScriptedDialogHost host;
    const cCommonDialog dialog;
    const struct {
        std::string Path;
        std::string Title;
    } cases[] = {
        {"/data/trace.txt", "trace.txt"},
        {"trace.txt", "trace.txt"},
        {"/data/a name.PerfIDSetup", "a name.PerfIDSetup"},
        {"/data/", ""},
        {"", ""},
        {"/data/..", ""},
        {"/data/b.txt\0/c.txt"s, "b.txt"},  // the text before its first NUL
    };
    // A trailing slash, an empty path and a final .. give an empty title, and only the text before
    // an embedded NUL is looked at.
    for (const auto& c : cases) EXPECT_EQ(dialog.VBGetFileTitle(c.Path), c.Title) << c.Path;
    // Getting a title shows no dialog, so APIReturn stays 0.
    EXPECT_EQ(dialog.APIReturn(), 0);
}

TEST(cCommonDialog, CustomColorsStartAsTheSystemColoursAndGoToTheColourDialog) {
    ScriptedDialogHost host;
    host.ChooseColor(0);
    cCommonDialog dialog;
    // Entry 3 is the scripted system colour 0x010101 times 4; indices outside 0 to 15 read as -1.
    EXPECT_EQ(dialog.CustomColor(3), 0x040404);  // the system colour 3
    EXPECT_EQ(dialog.CustomColor(16), -1);
    EXPECT_EQ(dialog.CustomColor(-1), -1);

    // Writes outside 0 to 15 are ignored, so only entry 15 differs from the system colours in the
    // request.
    dialog.SetCustomColor(-1, 0x123456);
    dialog.SetCustomColor(16, 0x123456);
    dialog.SetCustomColor(15, 0x00ABCDEF);
    ChooseColorArgs args;
    ASSERT_TRUE(dialog.VBChooseColor(args));
    std::array<std::int32_t, 16> expected{};
    for (int i = 0; i < 16; ++i) expected[static_cast<std::size_t>(i)] = 0x010101 * (i + 1);
    expected[15] = 0x00ABCDEF;
    EXPECT_EQ(host.ColorRequests[0].CustomColors, expected);
}

TEST(cCommonDialog, ChooseFontWritesBackTheFontColourAndFlags) {
    EnsureApplication();
    ScriptedDialogHost host;
    host.ConfirmFont([](FontDialogAnswer& answer) {
        answer.Font.setFamily("DejaVu Serif");
        answer.Font.setPointSizeF(12.34);
        answer.Font.setBold(true);
        answer.Font.setItalic(true);
        answer.Font.setUnderline(true);
        answer.Font.setStrikeOut(true);
        answer.Color = 0x0000FF00;
    });
    cCommonDialog dialog;
    ChooseFontArgs args;
    args.CurFont = QFont("DejaVu Sans");
    args.CurFont.setPointSizeF(8.25);
    args.Color = 0x000000FF;
    args.MinSize = 6;
    args.MaxSize = 72;
    // Only hook and template flags are given; the method builds the rest from the other fields and
    // writes the result back.
    args.flags = FontDialogFlag::EnableHook | FontDialogFlag::EnableTemplate;
    ASSERT_TRUE(dialog.VBChooseFont(args));

    const FontDialogRequest& request = host.FontRequests[0];
    EXPECT_EQ(request.Font.family(), "DejaVu Sans");
    EXPECT_EQ(request.Font.pointSizeF(), 8.25);
    EXPECT_EQ(request.Color, 0x000000FF);
    EXPECT_EQ(request.MinSize, 6);
    EXPECT_EQ(request.MaxSize, 72);
    // Screen fonts, effects, size limits and start from the font; no hook or template.
    EXPECT_EQ(request.Flags, 0x2141);
    EXPECT_EQ(args.flags, 0x2141);
    EXPECT_EQ(args.CurFont.family(), "DejaVu Serif");
    // 12.34 points is kept in tenths, so it returns as 12.3.
    EXPECT_DOUBLE_EQ(args.CurFont.pointSizeF(), 12.3);  // in tenths of a point
    EXPECT_TRUE(args.CurFont.bold());
    // Bold must come back as exactly the Bold weight.
    EXPECT_EQ(args.CurFont.weight(), QFont::Bold);
    EXPECT_TRUE(args.CurFont.italic());
    EXPECT_TRUE(args.CurFont.underline());
    EXPECT_TRUE(args.CurFont.strikeOut());
    EXPECT_EQ(args.Color, 0x0000FF00);
    EXPECT_EQ(dialog.APIReturn(), 1);
}

TEST(cCommonDialog, ChooseFontCancelledStillWritesBackTheFlags) {
    EnsureApplication();
    QPrinter printer;
    const struct {
        QPrinter* PrinterDC;
        std::int32_t Color, MinSize, MaxSize, Flags;
        std::int32_t Expected;
    } cases[] = {
        {nullptr, 0, 0, 0, 0, 0x41},                                   // screen fonts
        {&printer, 0, 0, 0, 0, 0x42},                                  // a printer's fonts instead
        {nullptr, 0, 0, 0, FontDialogFlag::PrinterFonts, 0x42},        // the same asked by flag
        {nullptr, 0x10, 0, 0, 0, 0x141},                               // a colour: effects
        {nullptr, 0, 0, 20, 0x200 | 0x80000, 0x80000 | 0x2041},        // a limit; template handle cleared
    };
    // A new host and dialog per case keep scripts, recorded requests and custom colours from
    // leaking between cases; the host's destructor clears the current host at the end of each
    // pass.
    for (const auto& c : cases) {
        ScriptedDialogHost host;
        host.CancelFont();
        cCommonDialog dialog;
        ChooseFontArgs args;
        args.CurFont = QFont("DejaVu Sans", 10);
        args.PrinterDC = c.PrinterDC;
        args.Color = c.Color;
        args.MinSize = c.MinSize;
        args.MaxSize = c.MaxSize;
        args.flags = c.Flags;
        // Even when cancelled the derived flags are written back, while Color and CurFont keep the
        // caller's values.
        EXPECT_FALSE(dialog.VBChooseFont(args));
        EXPECT_EQ(args.flags, c.Expected) << c.Flags;
        EXPECT_EQ(args.Color, c.Color);
        EXPECT_EQ(args.CurFont, QFont("DejaVu Sans", 10));
        EXPECT_EQ(dialog.APIReturn(), 0);
    }
}

TEST(cCommonDialog, PageSetupRoundsTheMarginsBackToWholeUnits) {
    EnsureApplication();
    const struct {
        std::int32_t Units;
        PageMargins Chosen;    // in thousandths of an inch or hundredths of a millimetre
        PageMargins Expected;  // whole inches or millimetres, halves to even
    } cases[] = {
        {0, {750, 1250, 1500, 2500}, {1, 1, 2, 2}},
        {1, {1049, 1050, 1150, 0}, {10, 10, 12, 0}},
    };
    // Margins are whole inches for Units 0 and whole millimetres for Units 1, sent as thousandths
    // of an inch or hundredths of a millimetre; coming back they round with halves to even, so
    // 750, 1250, 1500 and 2500 give 1, 1, 2 and 2 inches, and 1049, 1050 and 1150 give 10, 10 and
    // 12 mm.
    for (const auto& c : cases) {
        ScriptedDialogHost host;
        int resolution = 0;
        host.ConfirmPageSetup([&](PageSetupAnswer& answer, QPrinter& printer) {
            answer.Margins = c.Chosen;
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Landscape);
            // Resolution is read after the paper change so it can be compared with PrintQuality.
            resolution = printer.resolution();
        });
        cCommonDialog dialog;
        PageSetupArgs args;
        args.Units = c.Units;
        args.LeftMargin = args.TopMargin = args.RightMargin = args.BottomMargin = 1;
        args.MinLeftMargin = 2;
        ASSERT_TRUE(dialog.VBPageSetupDlg(args));
        const PageSetupRequest& request = host.PageSetupRequests[0];
        const std::int32_t perUnit = c.Units == 0 ? 1000 : 100;
        EXPECT_EQ(request.Flags, c.Units == 0 ? 0x7 : 0xB);
        EXPECT_EQ(request.Margins, (PageMargins{perUnit, perUnit, perUnit, perUnit}));
        // MinLeftMargin 2 becomes 2000 or 200 in the request, and the other minimums stay 0.
        EXPECT_EQ(request.MinMargins, (PageMargins{2 * perUnit, 0, 0, 0}));
        EXPECT_EQ((PageMargins{args.LeftMargin, args.TopMargin, args.RightMargin, args.BottomMargin}), c.Expected);
        EXPECT_EQ(args.MinLeftMargin, 2);
        EXPECT_EQ(args.PaperSize, 9);  // A4
        // Orientation 2 is what the landscape choice reports.
        EXPECT_EQ(args.Orientation, 2);
        EXPECT_EQ(args.PrintQuality, resolution);
        // A confirmed page setup still leaves APIReturn at 0, unlike a confirmed file dialog.
        EXPECT_EQ(dialog.APIReturn(), 0);
    }
}

TEST(cCommonDialog, PageSetupCarriesItsSettingsOverToThePrinter) {
    EnsureApplication();
    ScriptedDialogHost host;
    host.ConfirmPageSetup([](PageSetupAnswer&, QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::Legal));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setResolution(300);
    });
    host.CancelPageSetup();
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    cCommonDialog dialog;
    PageSetupArgs args;
    // All four Disable fields are set, and they show up in the request flags.
    args.DisableMargins = args.DisableOrientation = args.DisablePaper = args.DisablePrinter = true;
    args.Printer = &printer;
    ASSERT_TRUE(dialog.VBPageSetupDlg(args));
    EXPECT_EQ(host.PageSetupRequests[0].Flags, 0x337);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.resolution(), 300);
    // Legal paper is reported as PaperSize 5.
    EXPECT_EQ(args.PaperSize, 5);

    // Cancelled: nothing changes.
    args.LeftMargin = 3;
    // The printer is set back to portrait so a cancel can be seen to leave it there.
    printer.setPageOrientation(QPageLayout::Portrait);
    EXPECT_FALSE(dialog.VBPageSetupDlg(args));
    EXPECT_EQ(args.LeftMargin, 3);
    EXPECT_EQ(args.PaperSize, 5);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(cCommonDialog, PrinterDevModeKeepsTheSettingsOfTheLastConfirmedPrintDialog) {
    EnsureApplication();
    ScriptedDialogHost host;
    host.ConfirmPrint([](QPrinter& printer) {
        printer.setOutputFileName("/tmp/zvr-devmode-test.pdf");
        printer.setCopyCount(3);
        printer.setCollateCopies(true);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setResolution(600);
    });
    host.CancelPrint();
    cCommonDialog dialog;
    PrintDlgArgs args;
    ASSERT_TRUE(dialog.VBPrintDlg(args));
    const DevMode& settings = dialog.PrinterDevMode();
    // With an output file set, DeviceName holds that file name; FormName is the Qt page-size name,
    // Letter is PaperSize 1 and collation is stored as 1.
    EXPECT_EQ(settings.DeviceName, "/tmp/zvr-devmode-test.pdf");
    EXPECT_EQ(settings.FormName, QPageSize(QPageSize::Letter).name().toStdString());
    EXPECT_EQ(settings.PaperSize, 1);
    EXPECT_EQ(settings.Orientation, 2);
    EXPECT_EQ(settings.Copies, 3);
    EXPECT_EQ(settings.Collate, 1);
    EXPECT_EQ(settings.PrintQuality, 600);
    EXPECT_EQ(args.Copies, 3);
    EXPECT_TRUE(args.Collate);

    // A cancelled print dialog must leave PrinterDevMode equal to the copy taken before it.
    const DevMode saved = dialog.SavedDevModeCopy();
    EXPECT_FALSE(dialog.VBPrintDlg(args));
    EXPECT_EQ(dialog.PrinterDevMode(), saved);
}

// Numbers up to 1000 are raised unchanged with a source ending in ".VBError"; larger ones keep
// their value in the low 16 bits under 0x8004 and name ".CommonDialog", so 1001, which is 0x3E9,
// is raised as 0x800403E9.
TEST(cCommonDialog, RaiseDialogErrorNumbersTheErrorBySize) {
    const struct {
        std::int32_t Number;
        std::int32_t Raised;
        std::string Source;
    } cases[] = {
        {6, 6, ".VBError"},
        {1000, 1000, ".VBError"},
        {1001, static_cast<std::int32_t>(0x800403E9), ".CommonDialog"},
        {0x1001, static_cast<std::int32_t>(0x80041001), ".CommonDialog"},
    };
    for (const auto& c : cases) {
        try {
            cCommonDialog::RaiseDialogError(c.Number);
            // RaiseDialogError must always throw, so reaching this line means it returned.
            ADD_FAILURE() << "no error for " << c.Number;
        } catch (const ObjectError& error) {
            EXPECT_EQ(error.Number(), c.Raised);
            EXPECT_TRUE(error.Source().ends_with(c.Source)) << error.Source();
        }
    }
}
