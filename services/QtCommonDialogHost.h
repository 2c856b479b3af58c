#pragma once

#include "services/CommonDialogHost.h"

// The dialogs of the Qt program: Qt's own file dialog (not the desktop's
// native one), QColorDialog, QPrintDialog, Qt's own font dialog and
// QPageSetupDialog. Printing to a PDF file is always offered.
class QtCommonDialogHost : public CommonDialogHost {
public:
    std::optional<FileDialogAnswer> ShowFileDialog(const FileDialogRequest& request) override;
    std::optional<ColorDialogAnswer> ShowColorDialog(const ColorDialogRequest& request) override;
    bool ShowPrintDialog(const PrintDialogRequest& request, QPrinter& printer) override;
    std::optional<FontDialogAnswer> ShowFontDialog(const FontDialogRequest& request) override;
    std::optional<PageSetupAnswer> ShowPageSetupDialog(const PageSetupRequest& request, QPrinter& printer) override;
    std::int32_t SystemColor(int index) override;
};
