#pragma once

#include <QImage>
#include <QRectF>

class PrinterDocument;
class QScreen;
class QWidget;

// Turns what is on the screen into pictures, and prints a picture as large
// as the printable page allows. It keeps nothing: one object serves one
// command. A capture that gives no picture throws PictureError
// (services/PictureError.h); so does a print that fails.
//
// A window with its frame is read off the screen where the whole of it is
// on the screen and the screen can be read; otherwise the window is drawn
// into the picture, without the frame the window manager owns.
class cScreenCapture {
public:
    // WidthSrc x HeightSrc pixels at (LeftSrc, TopSrc) of the window: of its
    // client area when Client, else of the whole window, frame and caption
    // included.
    QImage CaptureWindow(QWidget* Src, bool Client, int LeftSrc, int TopSrc, int WidthSrc,
                         int HeightSrc);
    // The whole screen (the primary one when none is given). Where the
    // screen cannot be read, the program's own windows drawn at their places
    // on a black screen.
    QImage CaptureScreen(QScreen* Screen = nullptr);
    // The whole form with its frame and caption.
    QImage CaptureForm(QWidget* frmSrc);
    // The form's client area.
    QImage CaptureClient(QWidget* frmSrc);
    // The program's active window with its frame.
    QImage CaptureActiveWindow();

    // Draws Pic on the page of Prn's document: at the top left of the
    // printable area, as wide as it (or as high, for a picture narrower than
    // the page), with its ratio kept. Starts no new page and leaves the
    // document open: the caller ends it. A picture that cannot be fitted
    // throws before the document starts. Returns the rectangle taken, in
    // the printer's device pixels.
    QRectF PrintPictureToFitPage(PrinterDocument& Prn, const QImage& Pic);

private:
    QImage Render(QWidget* Src, const QRect& Area);
    QImage ComposeScreen(QScreen& Screen);
};
