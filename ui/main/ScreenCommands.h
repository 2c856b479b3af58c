#pragma once

#include "ui/main/CommandContext.h"

// File > Screen: a picture of the main window (of the whole screen when the
// window is maximized) copied to the clipboard, saved as a BMP file or
// printed as large as the page allows. A failure is reported.

// Empties the clipboard and puts the picture there.
void ScreenCopyToClip(const CommandContext& Context);
// Asks for a file name and saves the picture there, replacing an old file
// only when all of the new one was written.
void ScreenSaveAsBMP(const CommandContext& Context);
// Asks for a printer and prints the picture on one page of it.
void ScreenPrint(const CommandContext& Context);
