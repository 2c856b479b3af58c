/*
 * Checks that RasterWidget mirrors its RasterSurface: resizing the widget resizes the surface and
 * emits Resized, and pen drawing on the surface shows in a grab of the widget.
 */
#include "platform/RasterSurface.h"
#include "ui/main/RasterWidget.h"

#include <QSignalSpy>
#include <QTest>

class RasterWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void SurfaceFollowsTheWidgetsSize() {
        RasterSurface surface;
        RasterWidget widget(surface);
        QSignalSpy resized(&widget, &RasterWidget::Resized);
        widget.resize(120, 80);
        widget.show();
        // Waits until the window is exposed, so the resize has reached the surface before its size
        // is compared.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(surface.Width(), 120);
        QCOMPARE(surface.Height(), 80);
        QVERIFY(resized.count() >= 1);
    }

    void ShowsThePixelsInTheirColours() {
        RasterSurface surface;
        RasterWidget widget(surface);
        widget.resize(40, 30);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        surface.SetPen(0x0000FF);  // red, &HBBGGRR
        surface.MoveTo(0, 5);
        surface.LineTo(40, 5);
        surface.SetPen(0xFF0000, RasterSurface::PenMode::Xor);  // blue
        surface.MoveTo(10, 0);
        surface.LineTo(10, 30);
        // Pushes the drawing to the widget before it is grabbed.
        surface.Refresh();
        const QImage shot = widget.grab().toImage();
        QCOMPARE(shot.pixelColor(20, 5), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(10, 20), QColor(0, 0, 255));
        // The crossing pixel is red XOR blue, which gives magenta.
        QCOMPARE(shot.pixelColor(10, 5), QColor(255, 0, 255));
        // An undrawn pixel stays black.
        QCOMPARE(shot.pixelColor(30, 25), QColor(0, 0, 0));
    }
};

QTEST_MAIN(RasterWidgetTest)
#include "RasterWidget_qtest.moc"
