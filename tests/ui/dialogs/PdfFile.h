#pragma once

#include <QFile>
#include <QPrinter>
#include <QString>

// A print dialog answer that prints into a PDF file.
inline auto PrintToPdf(const QString& Path) {
    return [Path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path);
    };
}

inline bool IsPdf(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) && file.size() > 100 && file.read(5) == "%PDF-";
}
