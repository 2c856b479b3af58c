/*
 * Builds the flat report lists of the analysis windows, sizes their columns, and exports their
 * contents. For copying, the chain is CopyList, then CopyText of the widget, then CopyText of
 * plain strings, then CopyLine per line, then QuoteCell per cell. That produces comma-separated
 * text with a CR LF after every line, including the last. CopyList puts that text, together with a
 * picture of the list, on the clipboard as one QMimeData. Printing hands a capture of the same
 * picture to the print command.
 */
#include "ui/dialogs/ListReport.h"

#include "platform/Desktop.h"
#include "services/ClipboardProcedures.h"
#include "services/PictureProcedures.h"
#include "services/PicturePrint.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>
#include <exception>
#include <memory>

namespace ListReport {

// Sorting stays off, so rows keep their insertion order, which CopyText relies on. The parent
// widget owns the list.
QTreeWidget* NewList(QWidget* Parent, const QStringList& Titles) {
    auto* list = new QTreeWidget(Parent);
    list->setObjectName(QStringLiteral("ListView1"));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setColumnCount(static_cast<int>(Titles.size()));
    list->setHeaderLabels(Titles);
    list->header()->setSectionsMovable(false);
    return list;
}

int FitColumns(QTreeWidget* List) {
    QHeaderView* header = List->header();
    const QAbstractItemView& view = *List;
    // The starting width is the frame on both sides plus the scroll bar. For example, a frame of
    // 1, a scroll bar of 17, and columns needing 80 and 90 give 2 + 17 + 80 + 90 = 189.
    int width = 2 * List->frameWidth() + List->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < List->columnCount(); ++c) {
        // Each cell's text is measured once: for the column's width, as
        // resizeColumnToContents sets it, and for what the column needs (not
        // its width after, as the last column stretches to the list's width).
        const int cells = view.sizeHintForColumn(c);
        const int title = header->sectionSizeHint(c);
        // A hidden header does not widen the section, yet its title still counts in the returned
        // width.
        header->resizeSection(c, std::max(cells, header->isHidden() ? 0 : title));
        width += std::max(cells, title);
    }
    return width;
}

std::string QuoteCell(const std::string& Cell) {
    // Text without a comma, quote, CR or LF is returned unchanged. Otherwise a"b,c becomes
    // "a""b,c".
    if (Cell.find_first_of(",\"\r\n") == std::string::npos) return Cell;
    std::string quoted = "\"";
    for (char c : Cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// An empty list of cells gives just CR LF.
std::string CopyLine(const std::vector<std::string>& Cells) {
    std::string line;
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        if (i > 0) line += ',';
        line += QuoteCell(Cells[i]);
    }
    return line + "\r\n";
}

std::string CopyText(const std::vector<std::string>& Titles,
                     const std::vector<std::vector<std::string>>& Rows) {
    std::string text = CopyLine(Titles);
    for (const auto& row : Rows) text += CopyLine(row);
    return text;
}

// Only top-level items are read, which matches the flat list that NewList makes; every row gets
// one cell per header column.
std::string CopyText(const QTreeWidget& List) {
    const int columns = List.columnCount();
    std::vector<std::string> titles;
    for (int c = 0; c < columns; ++c) titles.push_back(List.headerItem()->text(c).toStdString());
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < List.topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = List.topLevelItem(r);
        std::vector<std::string> cells;
        for (int c = 0; c < columns; ++c) cells.push_back(item->text(c).toStdString());
        rows.push_back(std::move(cells));
    }
    return CopyText(titles, rows);
}

void CopyList(QWidget* Form, QTreeWidget* List, Desktop& desktop) {
    // Pending events run before the list's text and picture are taken.
    desktop.DoEvents();
    const std::string text = CopyText(*List);
    auto contents = std::make_unique<QMimeData>();
    AddPictureTo(*contents, CaptureControlPicture(Form, List));
    CopyTextToClipboard(*contents, text);
    // A CSV failure is held rather than thrown at once, so the picture and plain text still reach
    // the clipboard. The clipboard takes ownership of the released data, and the error is thrown
    // afterwards.
    std::exception_ptr failure;
    try {
        CopyCSVToClipboard(*contents, text, Form);
    } catch (...) {
        failure = std::current_exception();
    }
    QGuiApplication::clipboard()->setMimeData(contents.release());
    if (failure) std::rethrow_exception(failure);
}

void PrintList(QWidget* Form, QTreeWidget* List, Desktop& desktop) {
    // The picture is passed as a function, so it is captured only when PrintPictureCommand calls
    // it.
    PrintPictureCommand(desktop, [Form, List] { return CaptureControlPicture(Form, List); });
}

}  // namespace ListReport
