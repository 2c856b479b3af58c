#pragma once

#include <functional>

class Desktop;
class QImage;

// The Print command of the main window and the analysis windows: asks for a printer in the print
// dialog (all pages, no page numbers, no selection, no print to file) and,
// when confirmed, lets pending window events run, takes the picture and
// prints it fitted to one page of the printer chosen, with the settings
// chosen. The dialog offers the file that the last print of the run went
// into. Returns false when the dialog was cancelled.
bool PrintPictureCommand(Desktop& desktop, const std::function<QImage()>& TakePicture);
