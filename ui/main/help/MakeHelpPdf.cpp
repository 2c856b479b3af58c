// Build step: renders the user's guide (HTML) into the program folder's PDF.
// Usage: MakeHelpPdf <guide.html> <output.pdf>

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

// Exit codes: 2 for a wrong argument count, 1 when the guide cannot be read or no PDF exists
// afterwards, 0 otherwise. QGuiApplication is created first because text layout and PDF painting
// need it.
int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeHelpPdf <guide.html> <output.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    // The file is read as UTF-8 whatever charset the HTML declares.
    document.setHtml(QString::fromUtf8(source.readAll()));

    const QString target = QString::fromLocal8Bit(argv[2]);
    QPdfWriter writer(target);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // A4 with 20 mm on every side.
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    document.print(&writer);
    // Success is judged only by the output file existing.
    return QFile::exists(target) ? 0 : 1;
}
