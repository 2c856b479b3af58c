/*
 * Wraps a paint device with a QPainter that begins on the first picture drawn and ends in EndDoc.
 * A document with no picture never starts a print job, and EndDoc then returns quietly.
 */
#include "services/PrinterDocument.h"

#include "services/PictureError.h"

#include <QImage>
#include <QPrinter>
#include <QRectF>

PrinterDocument::PrinterDocument(QPaintDevice& Device) : m_Device(Device) {}

int PrinterDocument::Width() const { return m_Device.width(); }

int PrinterDocument::Height() const { return m_Device.height(); }

void PrinterDocument::PaintPicture(const QImage& Pic, const QRectF& Target) {
    // begin runs only while the painter is inactive, so every picture after the first lands on the
    // same document.
    if (!m_Painter.isActive() && !m_Painter.begin(&m_Device))
        throw PictureError("The printer " + PrinterName() + " could not start printing.");
    m_Painter.drawImage(Target, Pic);
}

void PrinterDocument::EndDoc() {
    if (!m_Painter.isActive()) return;
    const auto* printer = dynamic_cast<const QPrinter*>(&m_Device);
    // A printer left in Error state counts as a failure even when end succeeded.
    if (!m_Painter.end() || (printer && printer->printerState() == QPrinter::Error))
        throw PictureError("The printer " + PrinterName() + " could not print the page.");
}

std::string PrinterDocument::PrinterName() const {
    const auto* printer = dynamic_cast<const QPrinter*>(&m_Device);
    if (!printer) return {};
    // For PDF output, the file name stands for the printer in error messages.
    if (printer->outputFormat() == QPrinter::PdfFormat) return printer->outputFileName().toStdString();
    return printer->printerName().toStdString();
}
