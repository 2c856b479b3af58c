/*
 * Implements the dialog host with Qt's widget dialogs. Each Show method turns the request's flags
 * into dialog options, runs the dialog modally and converts its result back into the request's
 * units and formats, or returns nothing on cancel. File dialogs go through CheckedFileDialog to
 * enforce the path and read-only flags. The colour dialog shares Qt's process-wide custom colours,
 * and the print and page-setup dialogs change the QPrinter they are given.
 */
#include "services/QtCommonDialogHost.h"

#include "platform/qt/RgbColor.h"
#include "services/QtFontDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// The index of the filter chosen; the dialog names it without its patterns.
int IndexOfNameFilter(const QStringList& filters, const QString& chosen) {
    // Example: "Text Files (*.txt)" matches both itself and "Text Files". When nothing matches,
    // the first filter (index 0) is reported.
    for (int i = 0; i < filters.size(); ++i) {
        const QString& filter = filters[i];
        const auto patterns = filter.lastIndexOf(" (");
        if (filter == chosen || (patterns >= 0 && filter.left(patterns) == chosen)) return i;
    }
    return 0;
}

// Refuses, as the flags ask, a file in a folder that does not exist or a file
// that cannot be written, and stays open.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(QWidget* owner, std::int32_t flags) : QFileDialog(owner), m_Flags(flags) {}

    // Only PathMustExist and NoReadOnlyReturn are checked here. A directory ends the checks and
    // goes straight to QFileDialog::accept.
    void accept() override {
        for (const QString& file : selectedFiles()) {
            const QFileInfo info(file);
            if (info.isDir()) break;  // the dialog opens the folder
            QString problem;
            if ((m_Flags & FileDialogFlag::PathMustExist) && !info.absoluteDir().exists())
                problem = tr("The folder of %1 does not exist.");
            else if ((m_Flags & FileDialogFlag::NoReadOnlyReturn) && info.exists() &&
                     !info.isWritable())
                problem = tr("%1 is read-only.");
            if (!problem.isEmpty()) {
                QMessageBox::warning(this, windowTitle(),
                                     problem.arg(QDir::toNativeSeparators(file)));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    std::int32_t m_Flags;
};

}  // namespace

std::optional<FileDialogAnswer> QtCommonDialogHost::ShowFileDialog(
    const FileDialogRequest& request) {
    CheckedFileDialog dialog(request.Owner, request.Flags);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.Title.empty()) dialog.setWindowTitle(ToQt(request.Title));
    if (request.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Save mode accepts any name; Qt asks before replacing a file only when OverwritePrompt is
        // set.
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         !(request.Flags & FileDialogFlag::OverwritePrompt));
    } else if (request.Flags & FileDialogFlag::AllowMultiSelect) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else {
        // Without FileMustExist, an open dialog also accepts a name that does not exist.
        dialog.setFileMode((request.Flags & FileDialogFlag::FileMustExist)
                               ? QFileDialog::ExistingFile
                               : QFileDialog::AnyFile);
    }
    QStringList filters;
    for (const auto& filter : request.NameFilters) filters << ToQt(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An out-of-range SelectedFilter falls back to the first filter through
        // QStringList::value.
        dialog.selectNameFilter(filters.value(request.SelectedFilter, filters.first()));
    }
    if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(ToQt(request.DefaultExt));
    if (!request.InitDir.empty()) dialog.setDirectory(ToQt(request.InitDir));
    if (!request.Filename.empty()) dialog.selectFile(ToQt(request.Filename));

    // An accepted dialog with no selection counts as cancelled, which keeps the answer's rule of
    // at least one file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileDialogAnswer answer;
    for (const QString& file : dialog.selectedFiles())
        answer.Files.push_back(QDir::toNativeSeparators(file).toStdString());
    answer.SelectedFilter = IndexOfNameFilter(filters, dialog.selectedNameFilter());
    return answer;
}

std::optional<ColorDialogAnswer> QtCommonDialogHost::ShowColorDialog(
    const ColorDialogRequest& request) {
    // Copies the request's colours into Qt's process-wide custom-colour slots, at most 16 and no
    // more than Qt offers.
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, RgbToQColor(request.CustomColors[static_cast<std::size_t>(i)]));
    QColorDialog dialog(RgbToQColor(request.Color), request.Owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    ColorDialogAnswer answer;
    answer.Color = QColorToRgb(dialog.selectedColor());
    // Starting from the request's colours keeps any slot beyond Qt's count unchanged. The other
    // slots are read back from Qt, where the user may have edited them.
    answer.CustomColors = request.CustomColors;
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        answer.CustomColors[static_cast<std::size_t>(i)] = QColorToRgb(QColorDialog::customColor(i));
    return answer;
}

bool QtCommonDialogHost::ShowPrintDialog(const PrintDialogRequest& request, QPrinter& printer) {
    QPrintDialog dialog(&printer, request.Owner);
    // Print to file, page size and collation are always offered. Among the request's flags, only
    // NoPageNums and NoSelection change the options.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (!(request.Flags & PrintDialogFlag::NoPageNums)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!(request.Flags & PrintDialogFlag::NoSelection)) options |= QAbstractPrintDialog::PrintSelection;
    dialog.setMinMax(request.MinPage, request.MaxPage);  // before the options: it allows page ranges
    dialog.setOptions(options);
    // On acceptance, QPrintDialog has already written the chosen printer and settings into
    // printer.
    return dialog.exec() == QDialog::Accepted;
}

std::optional<FontDialogAnswer> QtCommonDialogHost::ShowFontDialog(const FontDialogRequest& request) {
    // QtFontDialog gets the whole request; its Color() supplies the answer's colour next to the
    // chosen font.
    QtFontDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FontDialogAnswer{dialog.selectedFont(), dialog.Color()};
}

std::optional<PageSetupAnswer> QtCommonDialogHost::ShowPageSetupDialog(const PageSetupRequest& request,
                                                                       QPrinter& printer) {
    // Margins are in thousandths of an inch when that flag is set, else in hundredths of a
    // millimetre. perUnit converts them: 1000 is 1 inch in inch mode, and 2540 is 25.4 mm in
    // millimetre mode.
    const bool inches = request.Flags & PageSetupFlag::InThousandthsOfInches;
    const double perUnit = inches ? 1000 : 100;
    const QPageLayout::Unit unit = inches ? QPageLayout::Inch : QPageLayout::Millimeter;
    auto toQt = [perUnit](const PageMargins& m) {
        return QMarginsF(m.Left / perUnit, m.Top / perUnit, m.Right / perUnit, m.Bottom / perUnit);
    };
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(unit);
    // The printer's own minimum margins, raised side by side to the requested minimum when
    // MinMargins is set. A printer minimum of 5 mm left and a request of 10 mm gives 10 mm.
    QMarginsF minimum = layout.minimumMargins();
    if (request.Flags & PageSetupFlag::MinMargins) {
        const QMarginsF asked = toQt(request.MinMargins);
        minimum = QMarginsF(std::max(minimum.left(), asked.left()), std::max(minimum.top(), asked.top()),
                            std::max(minimum.right(), asked.right()), std::max(minimum.bottom(), asked.bottom()));
        layout.setMinimumMargins(minimum);
    }
    if (request.Flags & PageSetupFlag::Margins) {
        const QMarginsF asked = toQt(request.Margins);
        // Each requested margin is raised to at least the minimum on its side, so the layout never
        // gets a margin below it.
        layout.setMargins(QMarginsF(std::max(minimum.left(), asked.left()), std::max(minimum.top(), asked.top()),
                                    std::max(minimum.right(), asked.right()),
                                    std::max(minimum.bottom(), asked.bottom())));
    }
    // The layout is set on the printer before the dialog is built on it, so the dialog starts from
    // these margins.
    printer.setPageLayout(layout);

    QPageSetupDialog dialog(&printer, request.Owner);
    // The dialog's groups, found by the fields they hold.
    auto disable = [&dialog](const char* field, bool off) {
        // When the named field is not found, the dialog stays as it is; otherwise the field's
        // whole parent group is disabled.
        if (auto* widget = dialog.findChild<QWidget*>(field); widget && off)
            widget->parentWidget()->setEnabled(false);
    };
    disable("leftMargin", request.Flags & PageSetupFlag::DisableMargins);
    disable("portrait", request.Flags & PageSetupFlag::DisableOrientation);
    disable("pageSizeCombo", request.Flags & PageSetupFlag::DisablePaper);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    // Read back in the request's unit and rounded: 0.75 inch becomes 750, and 12.3456 mm becomes
    // 1235.
    const QMarginsF chosen = printer.pageLayout().margins(unit);
    auto fromQt = [perUnit](double margin) { return static_cast<std::int32_t>(std::lround(margin * perUnit)); };
    return PageSetupAnswer{
        PageMargins{fromQt(chosen.left()), fromQt(chosen.top()), fromQt(chosen.right()), fromQt(chosen.bottom())}};
}

std::int32_t QtCommonDialogHost::SystemColor(int index) {
    // The index is used as a QPalette colour role; an index outside the role range gives 0.
    if (index < 0 || index >= QPalette::NColorRoles) return 0;
    return QColorToRgb(QApplication::palette().color(static_cast<QPalette::ColorRole>(index)));
}
