#pragma once

#include <string>

class Desktop;
class QImage;
class QMimeData;
class QWidget;

// Pictures of windows for the clipboard and for BMP files. Each procedure
// first lets pending window events run, so the picture shows the window
// without a dialog that has just closed. Failures throw PictureError
// (services/PictureError.h).

// The picture of a form that the Screen commands use: the whole screen when
// the form is maximized, else the whole form with its frame and caption.
QImage CaptureFormPicture(QWidget* Form);
// The picture of a control, as it shows in the form's client area.
QImage CaptureControlPicture(QWidget* Form, QWidget* Control);

// Adds the picture to clipboard contents being put together.
void AddPictureTo(QMimeData& Data, const QImage& Pic);
// Puts the picture on the clipboard in place of what it held.
void PutPictureOnClipboard(const QImage& Pic);
// Writes the picture as a BMP file through a temporary file that replaces
// Filename only when all of it was written.
void SavePictureAsBMP(const QImage& Pic, const std::string& Filename);

void CopyFormPictureToClipboard(QWidget* Form, Desktop& desktop);
void CopyControlPictureToClipboard(QWidget* Form, QWidget* Control, Desktop& desktop);
void SaveFormPictureAsBMP(QWidget* Form, const std::string& Filename, Desktop& desktop);
