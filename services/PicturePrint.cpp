#include "services/PicturePrint.h"

#include "platform/Desktop.h"
#include "services/PrinterDocument.h"
#include "services/cCommonDialog.h"
#include "services/cScreenCapture.h"

#include <QImage>
#include <QPrinter>
#include <QString>

namespace {

// The file that the last confirmed print dialog of the run chose to print
// into; empty when it chose a printer. The next print dialog offers it.
QString& LastOutputFile() {
    static QString file;
    return file;
}

}  // namespace

bool PrintPictureCommand(Desktop& desktop, const std::function<QImage()>& TakePicture) {
    QPrinter printer(QPrinter::HighResolution);
    if (!LastOutputFile().isEmpty()) printer.setOutputFileName(LastOutputFile());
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
    if (!cCommonDialog().VBPrintDlg(print)) return false;
    LastOutputFile() = printer.outputFileName();

    desktop.DoEvents();
    const QImage picture = TakePicture();
    PrinterDocument document(printer);
    cScreenCapture().PrintPictureToFitPage(document, picture);
    document.EndDoc();  // sends the page to the printer
    return true;
}
