/*
 * Captures windows and controls through cScreenCapture and sends the image to the clipboard or to
 * a BMP file. The procedures at the end chain event processing, capture and output in that order.
 * Every failure comes out as PictureError: a null window, an empty image, a clipboard that holds
 * no image afterwards, or a file that could not be committed.
 */
#include "services/PictureProcedures.h"

#include "platform/AtomicFile.h"
#include "platform/Desktop.h"
#include "services/PictureError.h"
#include "services/cScreenCapture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QWidget>

#include <memory>
#include <string_view>

QImage CaptureFormPicture(QWidget* Form) {
    if (!Form) throw PictureError("There is no window to capture.");
    cScreenCapture capture;
    return Form->isMaximized() ? capture.CaptureScreen(Form->screen()) : capture.CaptureForm(Form);
}

QImage CaptureControlPicture(QWidget* Form, QWidget* Control) {
    if (!Form || !Control) throw PictureError("There is no window to capture.");
    // The control's origin in form coordinates: a control at (10,20) inside a group at (5,5) gives
    // (15,25). This origin goes to CaptureWindow together with the control's size.
    const QPoint topLeft = Control->mapTo(Form, QPoint(0, 0));
    return cScreenCapture().CaptureWindow(Form, true, topLeft.x(), topLeft.y(), Control->width(),
                                          Control->height());
}

void AddPictureTo(QMimeData& Data, const QImage& Pic) {
    if (Pic.isNull()) throw PictureError("The picture is empty.");
    Data.setImageData(Pic);
}

void PutPictureOnClipboard(const QImage& Pic) {
    auto data = std::make_unique<QMimeData>();
    AddPictureTo(*data, Pic);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // release hands the QMimeData to the clipboard, which takes ownership. Reading it back then
    // checks that an image actually arrived.
    clipboard->setMimeData(data.release());
    const QMimeData* held = clipboard->mimeData();
    if (!held || !held->hasImage()) throw PictureError("The picture could not be put on the clipboard.");
}

void SavePictureAsBMP(const QImage& Pic, const std::string& Filename) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The conversion to RGB32 gives the BMP one fixed pixel layout whatever the image's format.
    // The whole file is built in memory before anything touches Filename.
    if (Pic.isNull() || !Pic.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
        throw PictureError("The picture could not be made into a BMP file.");
    AtomicFile file(Filename);
    file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!file.Commit()) throw PictureError("Error Saving File " + Filename + ", " + file.Error());
}

void CopyFormPictureToClipboard(QWidget* Form, Desktop& desktop) {
    desktop.DoEvents();
    PutPictureOnClipboard(CaptureFormPicture(Form));
}

void CopyControlPictureToClipboard(QWidget* Form, QWidget* Control, Desktop& desktop) {
    desktop.DoEvents();
    PutPictureOnClipboard(CaptureControlPicture(Form, Control));
}

void SaveFormPictureAsBMP(QWidget* Form, const std::string& Filename, Desktop& desktop) {
    desktop.DoEvents();
    SavePictureAsBMP(CaptureFormPicture(Form), Filename);
}
