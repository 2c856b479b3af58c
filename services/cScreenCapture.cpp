/*
 * Makes pictures either by reading a screen's pixels or by letting widgets draw themselves through
 * grab. Screen reading is tried only where the platform has a real screen and the wanted area lies
 * wholly on the widget's screen. Drawing is the fallback, and it loses the window-manager frame.
 * CaptureForm, CaptureClient and CaptureActiveWindow each reduce to CaptureWindow with the frame
 * or client size. Printing sizes the picture with FitPictureToPage and paints it at the page's
 * origin.
 */
#include "services/cScreenCapture.h"

#include "services/PictureFit.h"
#include "services/PrinterDocument.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

QRectF FittedRect(const QImage& Pic, double PageWidth, double PageHeight) {
    // Checked before any size is computed, so an empty picture throws before anything is painted.
    if (Pic.isNull()) throw PictureError("The picture is empty.");
    const FittedSize size = FitPictureToPage(Pic.width(), Pic.height(), PageWidth, PageHeight);
    return {0, 0, size.Width, size.Height};
}

// Platforms without a real screen hand out pictures of their window buffers,
// which may not be painted yet; windows are drawn into the picture there.
bool ScreenCanBeRead() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

QImage cScreenCapture::Render(QWidget* Src, const QRect& Area) {
    // Area is in the widget's own coordinates. A null result becomes PictureError rather than
    // reaching the caller.
    const QImage picture = Src->grab(Area).toImage();
    if (picture.isNull()) throw PictureError("The window could not be captured.");
    return picture;
}

QImage cScreenCapture::CaptureWindow(QWidget* Src, bool Client, int LeftSrc, int TopSrc, int WidthSrc,
                                     int HeightSrc) {
    if (!Src) throw PictureError("There is no window to capture.");
    if (WidthSrc <= 0 || HeightSrc <= 0) throw PictureError("The area to capture is empty.");
    // The client path never reads the screen; the rectangle is taken relative to the widget
    // itself.
    if (Client) return Render(Src, QRect(LeftSrc, TopSrc, WidthSrc, HeightSrc));

    // The whole window: its frame's top left, and the client area's offset from it.
    QPoint frameOrigin = Src->mapToGlobal(QPoint(0, 0));
    QPoint clientOffset(0, 0);
    if (Src->isWindow()) {
        // For a top-level window, geometry is the client area and frameGeometry includes the
        // frame. A client at (108,131) in a frame at (100,100) gives an offset of (8,31), which
        // moves frameOrigin back to the frame's corner. A child widget keeps offset 0.
        clientOffset = Src->geometry().topLeft() - Src->frameGeometry().topLeft();
        frameOrigin -= clientOffset;
    }
    const QRect wanted(frameOrigin + QPoint(LeftSrc, TopSrc), QSize(WidthSrc, HeightSrc));
    QScreen* screen = Src->screen();
    // The whole area must fit on one screen. A window partly off-screen, hidden or minimized falls
    // through to drawing.
    if (screen && ScreenCanBeRead() && Src->isVisible() && !Src->isMinimized() && screen->geometry().contains(wanted)) {
        // grabWindow with window 0 takes coordinates relative to the screen. With a second screen
        // at (1920,0), a wanted corner at (2000,50) becomes (80,50).
        const QPoint onScreen = wanted.topLeft() - screen->geometry().topLeft();
        const QPixmap pixels = screen->grabWindow(0, onScreen.x(), onScreen.y(), WidthSrc, HeightSrc);
        // A null pixmap falls through to drawing instead of throwing.
        if (!pixels.isNull()) return pixels.toImage();
    }
    // Drawn by the window itself: what lies in its client area.
    const QRect inClient = wanted.translated(-frameOrigin - clientOffset).intersected(Src->rect());
    if (inClient.isEmpty()) throw PictureError("The area to capture lies outside the window.");
    return Render(Src, inClient);
}

QImage cScreenCapture::CaptureScreen(QScreen* Screen) {
    if (!Screen) Screen = QGuiApplication::primaryScreen();
    if (!Screen) throw PictureError("There is no screen to capture.");
    if (ScreenCanBeRead()) {
        // Window 0 with no area reads the whole screen.
        const QPixmap pixels = Screen->grabWindow(0);
        if (!pixels.isNull()) return pixels.toImage();
    }
    return ComposeScreen(*Screen);
}

QImage cScreenCapture::ComposeScreen(QScreen& Screen) {
    const QRect area = Screen.geometry();
    const qreal ratio = Screen.devicePixelRatio();
    // Sized in device pixels, so 1920x1080 at ratio 1.5 gives 2880x1620. The black fill stays
    // wherever no window is drawn.
    QImage picture(area.size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    // The program's windows in the order they were made, the active one on top.
    std::vector<QWidget*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Maps each native window back to its widget. Windows without a widget, hidden or
        // minimized ones, and those on other screens are skipped.
        QWidget* widget = QWidget::find(window->winId());
        if (widget && widget->isVisible() && !widget->isMinimized() && widget->screen() == &Screen)
            windows.push_back(widget);
    }
    // Keeps the order of the other windows and moves the active one last, so it is painted over
    // them.
    std::stable_partition(windows.begin(), windows.end(),
                          [](QWidget* widget) { return widget != QApplication::activeWindow(); });
    QPainter painter(&picture);
    // Each window is drawn at its client position minus the screen's corner, so frames are not
    // drawn.
    for (QWidget* widget : windows) painter.drawPixmap(widget->geometry().topLeft() - area.topLeft(), widget->grab());
    return picture;
}

QImage cScreenCapture::CaptureForm(QWidget* frmSrc) {
    if (!frmSrc) throw PictureError("There is no window to capture.");
    // A window gets its frame size so the whole-window path covers frame and caption; a child
    // widget has no frame and uses its own size.
    const QSize size = frmSrc->isWindow() ? frmSrc->frameGeometry().size() : frmSrc->size();
    return CaptureWindow(frmSrc, false, 0, 0, size.width(), size.height());
}

QImage cScreenCapture::CaptureClient(QWidget* frmSrc) {
    if (!frmSrc) throw PictureError("There is no window to capture.");
    return CaptureWindow(frmSrc, true, 0, 0, frmSrc->width(), frmSrc->height());
}

QImage cScreenCapture::CaptureActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    if (!active) throw PictureError("There is no active window to capture.");
    return CaptureForm(active);
}

QRectF cScreenCapture::PrintPictureToFitPage(PrinterDocument& Prn, const QImage& Pic) {
    const QRectF target = FittedRect(Pic, Prn.Width(), Prn.Height());
    Prn.PaintPicture(Pic, target);
    return target;
}
