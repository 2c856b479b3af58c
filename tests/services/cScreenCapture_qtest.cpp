/*
 * Checks cScreenCapture and the picture procedures around it on real, shown widgets. It covers
 * capturing a control, a client area or a whole form, fitting a picture onto a page, saving it as
 * BMP, and putting it on the clipboard. Form builds a blue window with a red child, so captured
 * pixels can be checked by colour, and expected sizes are scaled by the window's device pixel
 * ratio. PrinterDocument wraps either a QImage page or a QPrinter, and the caller ends it with
 * EndDoc. RecordingDesktop counts the event pumping the procedures do, and BMP saves are checked
 * for leaving old files and folders as they were when they fail.
 */
#include "services/cScreenCapture.h"

#include "services/PictureError.h"
#include "services/PictureProcedures.h"
#include "services/PrinterDocument.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingDesktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>


#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <sys/stat.h>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

std::string ReadFile(const QString& path) {
    // Binary mode, so the bytes come back exactly as stored.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const QString& path, const std::string& bytes) {
    // The temporary stream flushes and closes when the statement ends.
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

QWidget* Filled(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Setting the Window colour alone does not paint the background; autoFillBackground makes the
    // widget fill itself with it.
    widget->setAutoFillBackground(true);
    return widget;
}

// A blue form of 300 x 200 with a red control of 50 x 40 at (8, 10).
struct Form {
    QWidget Window;
    QWidget* Control;
    // The window is shown and exposed before any capture, so the pixels read are painted ones. On
    // failure, QVERIFY records the failure and returns from the constructor.
    Form() {
        Filled(&Window, Blue);
        Window.resize(300, 200);
        // The child is owned by Window, so it is destroyed with the form.
        Control = Filled(new QWidget(&Window), Red);
        Control->setGeometry(8, 10, 50, 40);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }
};

bool AllPixels(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != color) return false;
    // A null image skips both loops, so this final check makes it return false instead of true.
    return !image.isNull();
}

QImage Picture(int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

}  // namespace

class cScreenCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void CapturesAControlFromItsPlaceInTheClientArea();
    void CapturesTheWholeFormAndItsClientArea();
    void MaximizedFormGivesTheWholeScreen();
    void CaptureThatGivesNoPictureIsAnError();
    void DrawsThePictureFittedAtTheTopLeft();
    void PrintsFittedOnAPdfPrinter();
    void PrintFailuresAreErrors();
    void SavesAReadableBmpThatReplacesTheOldFile();
    void FailedBmpSaveKeepsTheOldFile();
    void BmpSaveRefusesWhatItMayNotReplace();
    void PicturesGoOnTheClipboard();
};

void cScreenCaptureTest::CapturesAControlFromItsPlaceInTheClientArea() {
    Form form;
    // The control's 50 x 40 comes back scaled by the device pixel ratio, and every pixel is red.
    const QImage control = CaptureControlPicture(&form.Window, form.Control);
    QCOMPARE(control.size(), QSize(50, 40) * form.Window.devicePixelRatio());
    QVERIFY(AllPixels(control, Red));

    // One pixel further left and up takes in the form's own colour.
    const QImage shifted = cScreenCapture().CaptureWindow(&form.Window, true, 7, 9, 50, 40);
    QCOMPARE(shifted.pixelColor(0, 0), Blue);
    QCOMPARE(shifted.pixelColor(1, 1), Red);
}

void cScreenCaptureTest::CapturesTheWholeFormAndItsClientArea() {
    Form form;
    cScreenCapture capture;
    const QImage whole = capture.CaptureForm(&form.Window);
    QVERIFY(!whole.isNull());
    // Frame and caption are in the picture where the platform draws them.
    const QSize frame = form.Window.frameGeometry().size();
    QVERIFY(whole.size() == frame * form.Window.devicePixelRatio() ||
            whole.size() == form.Window.size() * form.Window.devicePixelRatio());
    // When the frame is included, the client area's offset inside the frame moves the probe point.
    // (20, 20) lies inside the control, which spans 8 to 58 across and 10 to 50 down.
    const QPoint client = form.Window.geometry().topLeft() - form.Window.frameGeometry().topLeft();
    const QPoint inControl = whole.size() == frame ? client + QPoint(20, 20) : QPoint(20, 20);
    QCOMPARE(whole.pixelColor(inControl), Red);

    // The client area alone is the form's 300 x 200; (200, 100) lies past the control, on the
    // blue.
    const QImage inner = capture.CaptureClient(&form.Window);
    QCOMPARE(inner.size(), QSize(300, 200) * form.Window.devicePixelRatio());
    QCOMPARE(inner.pixelColor(20, 20), Red);
    QCOMPARE(inner.pixelColor(200, 100), Blue);
}

void cScreenCaptureTest::MaximizedFormGivesTheWholeScreen() {
    Form form;
    form.Window.setWindowState(Qt::WindowMaximized);
    QVERIFY(form.Window.isMaximized());  // whether or not a window manager resizes it
    static_cast<void>(QTest::qWaitFor([&] { return form.Window.width() > 300; }, 1000));  // a window manager may resize it
    QVERIFY(QTest::qWaitForWindowExposed(&form.Window));
    const double scale = form.Window.devicePixelRatio();
    const QRect screen = form.Window.screen()->geometry();
    // The probe is the control's point (10, 10) in global coordinates, taken relative to the
    // screen's origin and scaled to pixels, because the maximized picture covers the whole screen.
    const QPoint inControl = (form.Control->mapToGlobal(QPoint(10, 10)) - screen.topLeft()) * scale;

    // Maximized, the form picture is the whole screen rather than the window, and the clipboard
    // copy follows the same rule.
    const QImage picture = CaptureFormPicture(&form.Window);
    QCOMPARE(picture.size(), screen.size() * scale);
    QCOMPARE(picture.pixelColor(inControl), Red);
    RecordingDesktop desktop;
    CopyFormPictureToClipboard(&form.Window, desktop);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), screen.size() * scale);

    // Back to its normal state: the form alone.
    form.Window.setWindowState(Qt::WindowNoState);
    QVERIFY(!form.Window.isMaximized());
    QCOMPARE(CaptureFormPicture(&form.Window).size(), cScreenCapture().CaptureForm(&form.Window).size());
}

void cScreenCaptureTest::CaptureThatGivesNoPictureIsAnError() {
    Form form;
    cScreenCapture capture;
    // A zero width, a rectangle starting past the 300 x 200 form, a null form and a null control
    // each raise PictureError rather than return an image.
    QVERIFY_THROWS_EXCEPTION(PictureError, capture.CaptureWindow(&form.Window, true, 0, 0, 0, 10));
    QVERIFY_THROWS_EXCEPTION(PictureError, capture.CaptureWindow(&form.Window, true, 1000, 1000, 10, 10));
    QVERIFY_THROWS_EXCEPTION(PictureError, capture.CaptureForm(nullptr));
    QVERIFY_THROWS_EXCEPTION(PictureError, CaptureControlPicture(&form.Window, nullptr));
}

void cScreenCaptureTest::DrawsThePictureFittedAtTheTopLeft() {
    struct Case {
        QSize Picture;
        QRectF Expected;
    };
    // A portrait page of 200 x 300.
    const Case cases[] = {
        {{100, 50}, {0, 0, 200, 100}},   // twice as wide as high: the width
        {{50, 150}, {0, 0, 100, 300}},   // tall: the height
        {{20, 30}, {0, 0, 200, 300}},    // the page's own ratio: both
    };
    // The scale is the smaller of page width over picture width and page height over picture
    // height, and drawing starts at (0, 0). So 100 x 50 gives min(2, 6) = 2 and a 200 x 100
    // rectangle, 50 x 150 gives min(4, 2) = 2 and 100 x 300, and 20 x 30 gives 10 both ways.
    for (const Case& c : cases) {
        QImage page = Picture(200, 300, Qt::white);
        PrinterDocument document(page);
        const QRectF taken = cScreenCapture().PrintPictureToFitPage(document, Picture(c.Picture.width(), c.Picture.height(), Red));
        // Pixels are read only after EndDoc has finished the drawing on page.
        document.EndDoc();
        QCOMPARE(taken, c.Expected);
        QCOMPARE(page.pixelColor(1, 1), Red);
        // The pixel just inside the fitted corner must be red, and just past the bottom or right
        // edge must be white wherever the picture leaves that side unfilled.
        QCOMPARE(page.pixelColor(int(c.Expected.width()) - 2, int(c.Expected.height()) - 2), Red);
        if (c.Expected.height() < 300) QCOMPARE(page.pixelColor(1, int(c.Expected.height()) + 1), QColor(Qt::white));
        if (c.Expected.width() < 200) QCOMPARE(page.pixelColor(int(c.Expected.width()) + 1, 1), QColor(Qt::white));
    }
}

void cScreenCaptureTest::PrintsFittedOnAPdfPrinter() {
    QTemporaryDir folder;
    struct Case {
        QSize Picture;
        bool FillsWidth;
    };
    const Case cases[] = {{{640, 320}, true}, {{100, 400}, false}};
    int n = 0;
    for (const Case& c : cases) {
        const QString file = folder.filePath(QString("page%1.pdf").arg(++n));
        // A HighResolution PDF printer gives the page size in printer pixels, which the fitted
        // rectangle is compared against.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageOrientation(QPageLayout::Portrait);
        PrinterDocument document(printer);
        const QRectF taken = cScreenCapture().PrintPictureToFitPage(
            document, Picture(c.Picture.width(), c.Picture.height(), Red));
        // The document stays open until the caller ends it.
        QCOMPARE(printer.printerState(), QPrinter::Active);
        document.EndDoc();
        QCOMPARE(printer.printerState(), QPrinter::Idle);
        QCOMPARE(taken.topLeft(), QPointF(0, 0));
        // 640 x 320 has ratio 2, wider than the portrait page, so it takes the full width and half
        // that height. 100 x 400 has ratio 0.25 and takes the full height.
        const double ratio = double(c.Picture.width()) / c.Picture.height();
        if (c.FillsWidth) {
            QCOMPARE(taken.width(), double(printer.width()));
            QCOMPARE(taken.height(), printer.width() / ratio);
        } else {
            QCOMPARE(taken.height(), double(printer.height()));
            QCOMPARE(taken.width(), printer.height() * ratio);
        }
        const std::string pdf = ReadFile(file);
        QVERIFY(pdf.rfind("%PDF", 0) == 0);
        QVERIFY(pdf.find("/Count 1") != std::string::npos);  // one page
    }
}

void cScreenCaptureTest::PrintFailuresAreErrors() {
    QTemporaryDir folder;
    QPrinter unwritable(QPrinter::HighResolution);
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    // The missing subfolder does not exist, so the printer cannot write its file and the print
    // raises.
    unwritable.setOutputFileName(folder.filePath("missing/page.pdf"));
    PrinterDocument unwritableDocument(unwritable);
    QVERIFY_THROWS_EXCEPTION(PictureError,
                             cScreenCapture().PrintPictureToFitPage(unwritableDocument, Picture(10, 10, Red)));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("empty.pdf"));
    PrinterDocument document(printer);
    // A null image raises before printing begins; EndDoc is still called, as a caller would call
    // it.
    QVERIFY_THROWS_EXCEPTION(PictureError, cScreenCapture().PrintPictureToFitPage(document, QImage()));
    document.EndDoc();
    QVERIFY(!QFile::exists(folder.filePath("empty.pdf")));  // no document was started
}

void cScreenCaptureTest::SavesAReadableBmpThatReplacesTheOldFile() {
    QTemporaryDir folder;
    const QString file = folder.filePath("screen.bmp");
    // The old content is x bytes, so finding no xxxx afterwards shows none of it survives in the
    // new file.
    WriteFile(file, std::string(100000, 'x'));
    Form form;
    RecordingDesktop desktop;
    SaveFormPictureAsBMP(&form.Window, file.toStdString(), desktop);
    // The save pumps events once, as RecordingDesktop counts.
    QCOMPARE(desktop.DoEventsCalls, 1);

    const std::string bytes = ReadFile(file);
    QVERIFY(bytes.rfind("BM", 0) == 0);
    QVERIFY(bytes.find("xxxx") == std::string::npos);
    QImage saved;
    QVERIFY(saved.load(file, "BMP"));
    const QImage expected = CaptureFormPicture(&form.Window);
    QCOMPARE(saved.size(), expected.size());
    // Both sides are converted to RGB32 first, since the loaded BMP's format may differ from the
    // capture's while the pixels must match.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    // Only screen.bmp remains, so the save leaves no side file behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"screen.bmp"});
}

void cScreenCaptureTest::FailedBmpSaveKeepsTheOldFile() {
    QTemporaryDir folder;
    // A save into a missing folder raises and does not create the folder.
    QVERIFY_THROWS_EXCEPTION(PictureError,
                             SavePictureAsBMP(Picture(4, 4, Red), folder.filePath("missing/a.bmp").toStdString()));
    QVERIFY(!QFile::exists(folder.filePath("missing")));

    // The new picture cannot be written whole (as on a full disk): the old
    // file stays whole and nothing else is left in the folder.
    const QString file = folder.filePath("old.bmp");
    WriteFile(file, "old picture");
    {
        // The limit holds only inside this scope, where it makes the new picture's write fail
        // partway.
        FileSizeLimit limit(20);
        QVERIFY_THROWS_EXCEPTION(PictureError, SavePictureAsBMP(Picture(4, 4, Red), file.toStdString()));
    }
    QCOMPARE(ReadFile(file), std::string("old picture"));
    // Hidden entries are listed too, so a leftover temporary file of any name would show.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"old.bmp"});

    QVERIFY_THROWS_EXCEPTION(PictureError, SavePictureAsBMP(QImage(), folder.filePath("b.bmp").toStdString()));
    QVERIFY(!QFile::exists(folder.filePath("b.bmp")));
}

void cScreenCaptureTest::BmpSaveRefusesWhatItMayNotReplace() {
    QTemporaryDir folder;
    const std::string readOnly = folder.filePath("read-only.bmp").toStdString();
    WriteFile(QString::fromStdString(readOnly), "old picture");
    // Mode 0444 makes the file read-only for owner, group and others; the FIFO gives a target that
    // is not a regular file.
    QCOMPARE(::chmod(readOnly.c_str(), 0444), 0);
    const std::string fifo = folder.filePath("fifo.bmp").toStdString();
    QCOMPARE(::mkfifo(fifo.c_str(), 0666), 0);
    // Each refusal must name the file and end with its reason. Comparing inode and mode before and
    // after would reveal a replacement by a new file even if its content matched.
    for (const auto& [file, reason] : {std::pair{readOnly, std::string("Permission denied")},
                                       std::pair{fifo, std::string("Not a regular file")}}) {
        struct stat before {};
        QCOMPARE(::stat(file.c_str(), &before), 0);
        try {
            SavePictureAsBMP(Picture(4, 4, Red), file);
            QFAIL("the picture was saved");
        } catch (const PictureError& error) {
            const std::string message = error.what();
            QVERIFY2(message.starts_with("Error Saving File " + file + ", ") && message.ends_with(": " + reason),
                     message.c_str());
        }
        struct stat after {};
        QCOMPARE(::stat(file.c_str(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
    }
    QCOMPARE(ReadFile(folder.filePath("read-only.bmp")), std::string("old picture"));
    // QDir::System makes the FIFO appear in the listing; the two targets must be its only entries.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"fifo.bmp", "read-only.bmp"}));
}

void cScreenCaptureTest::PicturesGoOnTheClipboard() {
    Form form;
    RecordingDesktop desktop;
    // Text is put on the clipboard first, so the image read back must come from the copy.
    QGuiApplication::clipboard()->setText("left over");
    CopyControlPictureToClipboard(&form.Window, form.Control, desktop);
    // Each copy pumps events once, counted the same way as in the save test.
    QCOMPARE(desktop.DoEventsCalls, 1);
    const QImage control = QGuiApplication::clipboard()->image();
    QCOMPARE(control.size(), QSize(50, 40) * form.Window.devicePixelRatio());
    QVERIFY(AllPixels(control, Red));

    CopyFormPictureToClipboard(&form.Window, desktop);
    // The form copy has the size of CaptureFormPicture, so the copy follows that procedure's
    // choice between form and screen.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), CaptureFormPicture(&form.Window).size());

    QVERIFY_THROWS_EXCEPTION(PictureError, PutPictureOnClipboard(QImage()));
}

// Runs each private slot inside an application object, which the widgets, screens and clipboard
// need.
QTEST_MAIN(cScreenCaptureTest)
#include "cScreenCapture_qtest.moc"
