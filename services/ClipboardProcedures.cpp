/*
 * Adds the text parts of a copy to QMimeData being put together: plain text goes in directly, and
 * CSV goes through cCustomClipboard, where the format is registered, the clipboard opened for the
 * owner window, the text set and the clipboard closed, in that order.
 */
#include "services/ClipboardProcedures.h"

#include "services/cCustomClipboard.h"

#include <QMimeData>

void CopyTextToClipboard(QMimeData& Contents, const std::string& Text) {
    Contents.setText(QString::fromStdString(Text));
}

void CopyCSVToClipboard(QMimeData& Contents, const std::string& Text, QWidget* Owner) {
    cCustomClipboard clipboard(Contents);
    const std::int32_t format = clipboard.AddFormat("CSV");
    clipboard.ClipboardOpen(Owner);
    clipboard.SetTextData(format, Text);
    clipboard.ClipboardClose();
}
