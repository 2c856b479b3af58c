/*
 * Converts between a QPrinter and the DevMode record. Read copies the printer's device, paper,
 * orientation, copies, resolution and collation into the desktop's numbers. Apply writes copies,
 * orientation, paper and resolution back, skipping each value the printer cannot take.
 */
#include "services/DevMode.h"

#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <limits>

namespace {

// Clamps to the 16-bit range before narrowing, so a resolution of 40000 becomes 32767 instead of
// wrapping to a negative number.
std::int16_t Short(int Value) {
    return static_cast<std::int16_t>(
        std::clamp(Value, int(std::numeric_limits<std::int16_t>::min()), int(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

DevMode PrinterSettings::Read(const QPrinter& Printer) {
    DevMode settings;
    // A PDF printer with an output file reports that file as its device.
    settings.DeviceName = (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty()
                               ? Printer.outputFileName()
                               : Printer.printerName())
                              .toStdString();
    const QPageLayout layout = Printer.pageLayout();
    settings.FormName = layout.pageSize().name().toStdString();
    settings.Orientation = layout.orientation() == QPageLayout::Landscape ? Landscape : Portrait;
    settings.PaperSize = Short(layout.pageSize().windowsId());
    settings.Copies = Short(Printer.copyCount());
    settings.PrintQuality = Short(Printer.resolution());
    settings.Collate = Printer.collateCopies() ? 1 : 0;
    return settings;
}

void PrinterSettings::Apply(QPrinter& Printer, const DevMode& Settings) {
    if (Settings.Copies > 0) Printer.setCopyCount(Settings.Copies);
    if (Settings.Orientation == Portrait || Settings.Orientation == Landscape)
        Printer.setPageOrientation(Settings.Orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // An unknown paper number maps to Custom and leaves the printer's paper as it was.
    if (const QPageSize::PageSizeId paper = QPageSize::id(Settings.PaperSize); paper != QPageSize::Custom)
        Printer.setPageSize(QPageSize(paper));
    if (Settings.PrintQuality > 0) Printer.setResolution(Settings.PrintQuality);
}
