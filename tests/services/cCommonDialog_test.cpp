#include "services/cCommonDialog.h"

#include "model/Errors.h"
#include "services/ScriptedDialogHost.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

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
    host.ChooseFile("/data/trace", 0);
    cCommonDialog dialog;
    OpenFileArgs args = ImportArgs();
    args.ReadOnly = true;  // kept when the dialog returns
    ASSERT_TRUE(dialog.VBGetOpenFileName(args));
    EXPECT_EQ(args.FilterIndex, 1);
    EXPECT_EQ(args.Filter, "All Files (*.*)\0*.*"s);
    EXPECT_TRUE(args.ReadOnly);
    EXPECT_EQ(args.flags & FileDialogFlag::ReadOnly, FileDialogFlag::ReadOnly);
}

TEST(cCommonDialog, CancelWritesBackEmptyResults) {
    ScriptedDialogHost host;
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
    EXPECT_EQ(open.FilterIndex, -1);
    EXPECT_EQ(open.InitDir, "/data");  // inputs stay
    EXPECT_EQ(dialog.APIReturn(), 0);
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
    save.flags = 0x8800 | FileDialogFlag::EnableHook | FileDialogFlag::EnableTemplate;
    ASSERT_TRUE(dialog.VBGetSaveFileName(save));
    const FileDialogRequest& request = host.FileRequests[0];
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Flags, 0x8806);  // hook and template bits cleared
    EXPECT_EQ(request.Filename, "/setup/old.Agt16700Setup");
    EXPECT_EQ(request.DefaultExt, "Agt16700Setup");
    EXPECT_EQ(save.Filename, "/setup/lab.Agt16700Setup");
    EXPECT_EQ(save.FileTitle, "lab.Agt16700Setup");
    EXPECT_EQ(save.flags, 0x8806);
    EXPECT_EQ(save.FilterIndex, 2);

    // Without the prompt, and with an index outside the list: the first
    // filter is preselected.
    SaveFileArgs plain;
    plain.OverWritePrompt = false;
    plain.Filter = "Text|*.txt";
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
    EXPECT_EQ(request.Color, 0x0000FF00);
    EXPECT_EQ(request.Flags, 0x103);
    EXPECT_EQ(request.CustomColors[0], 0x010101);  // filled from the system colours
    EXPECT_EQ(request.CustomColors[15], 0x101010);

    args.AnyColor = false;
    args.FullOpen = false;
    args.DisableFullOpen = true;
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
    QPrinter runtimePrinter;
    cCommonDialog dialog;

    // The call of the program's print commands.
    PrintDlgArgs args;
    args.DisablePageNumbers = true;
    args.DisableSelection = true;
    args.Printer = &runtimePrinter;
    ASSERT_TRUE(dialog.VBPrintDlg(args));
    EXPECT_EQ(host.PrintRequests[0].Flags, 0x1C010C);
    EXPECT_EQ(args.hdc, &runtimePrinter);
    EXPECT_EQ(runtimePrinter.outputFileName(), "/tmp/zvr-print-test.pdf");
    EXPECT_EQ(runtimePrinter.copyCount(), 3);
    EXPECT_EQ(runtimePrinter.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(args.Copies, 3);
    EXPECT_TRUE(args.PrintToFile);
    EXPECT_EQ(args.PrintRange, 0);
    EXPECT_EQ(args.FromPage, 1);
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
    ASSERT_NE(args.hdc, nullptr);
    EXPECT_EQ(args.hdc->copyCount(), 2);
    EXPECT_EQ(args.PrintRange, 1);
    EXPECT_EQ(args.FromPage, 2);
    EXPECT_EQ(args.ToPage, 4);
    EXPECT_EQ(args.Copies, 2);
    EXPECT_TRUE(args.Collate);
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
    EXPECT_EQ(args.hdc, nullptr);
    EXPECT_EQ(args.PrintRange, 1);
    EXPECT_EQ(args.FromPage, 2);
    EXPECT_EQ(args.ToPage, 3);
    EXPECT_TRUE(args.Collate);
    EXPECT_EQ(args.Copies, 0);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(host.PrintRequests[0].Flags & (PrintDialogFlag::PageNums | PrintDialogFlag::Collate),
              PrintDialogFlag::PageNums | PrintDialogFlag::Collate);
}

TEST(cCommonDialog, PrintRefusesPageNumbersBeyondSixteenBits) {
    EnsureApplication();
    ScriptedDialogHost host;
    cCommonDialog dialog;
    PrintDlgArgs args;
    args.ToPage = 40000;
    EXPECT_THROW(dialog.VBPrintDlg(args), OverflowError);
    EXPECT_TRUE(host.PrintRequests.empty());
}
