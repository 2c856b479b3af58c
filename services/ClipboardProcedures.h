#pragma once

#include <string>

class QMimeData;
class QWidget;

// The text parts of a copy, added to clipboard contents being put together
// (the caller sets them on the clipboard at once).

// Adds Text as plain text.
void CopyTextToClipboard(QMimeData& Contents, const std::string& Text);
// Adds Text under the registered format "CSV", in Windows-1252 followed by
// one zero byte, for the window Owner. An empty text adds nothing. Throws
// ClipboardError or OverflowError (nothing is then added).
void CopyCSVToClipboard(QMimeData& Contents, const std::string& Text, QWidget* Owner);
