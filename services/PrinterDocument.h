#pragma once

#include <QPainter>

#include <string>

class QImage;
class QPaintDevice;
class QRectF;

// The printer as the print commands draw on it: its document starts with
// the first picture drawn and ends, sending its page to the printer, with
// EndDoc. Any paint device serves; only a printer can fail to print.
class PrinterDocument {
public:
    explicit PrinterDocument(QPaintDevice& Device);
    PrinterDocument(const PrinterDocument&) = delete;
    PrinterDocument& operator=(const PrinterDocument&) = delete;

    // The printable area in the device's pixels.
    int Width() const;
    int Height() const;

    // Draws Pic into Target, starting the document first when it has not
    // started; PictureError when the printer cannot start it.
    void PaintPicture(const QImage& Pic, const QRectF& Target);
    // Ends the document, if one was started; PictureError when the page
    // could not be printed.
    void EndDoc();

private:
    std::string PrinterName() const;

    QPaintDevice& m_Device;
    QPainter m_Painter;
};
