/*
 * Tests QtFormWindow, which reports a Qt widget's frame and the primary screen in twips at a given
 * twips per pixel and moves, maximises and restores that widget. The last test saves a placement
 * through cInifile and loads it onto a second window. Each test shows its widget and waits for it
 * to be exposed before reading or changing its geometry.
 */
#include "platform/qt/QtFormWindow.h"

#include "model/cInifile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class QtFormWindowTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheFramesPlaceInTwips() {
        QWidget form;
        form.setGeometry(100, 80, 300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const double twips : {15.0, 12.0}) {
            const QtFormWindow window(form, twips);
            const QRect frame = form.frameGeometry();
            // Each value is the frame's pixel value times the scale, rounded to the nearest
            // integer.
            QCOMPARE(window.Left(), qRound(frame.x() * twips));
            QCOMPARE(window.Top(), qRound(frame.y() * twips));
            QCOMPARE(window.Width(), qRound(frame.width() * twips));
            QCOMPARE(window.Height(), qRound(frame.height() * twips));
            const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
            QCOMPARE(window.ScreenWidth(), qRound(screen.width() * twips));
            QCOMPARE(window.ScreenHeight(), qRound(screen.height() * twips));
            QCOMPARE(window.TwipsPerPixel(), twips);
        }
    }

    void movesTheFrameAndMaximises() {
        QWidget form;
        form.setGeometry(100, 80, 300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QtFormWindow window(form, 15);
        // At 15 twips per pixel, 1500, 1200, 6000 and 4500 twips are 100, 80, 400 and 300 pixels;
        // QTRY_COMPARE waits for the window system to apply them.
        QVERIFY(window.Move(1500, 1200, 6000, 4500));
        QTRY_COMPARE(form.frameGeometry(), QRect(100, 80, 400, 300));
        QVERIFY(!window.IsMaximized());

        window.Maximize();
        QVERIFY(window.IsMaximized());
        QVERIFY(!window.Move(0, 0, 3000, 3000));  // a maximised window stays as it is
        form.showMinimized();
        QVERIFY(window.IsMinimized());
        // Maximize also works from the minimised state and clears it.
        window.Maximize();
        QVERIFY(window.IsMaximized());
        QVERIFY(!window.IsMinimized());
    }

    void placementSurvivesTheSettingsFile() {
        QTemporaryDir folder;
        cInifile ini;
        ini.SetPath(folder.filePath("ZVR.ini").toStdString());
        ini.SetSection("frmMain");

        QWidget first;
        first.setGeometry(120, 90, 420, 310);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QtFormWindow saved(first, 15);
        ini.SaveFormPosition(saved);
        QCOMPARE(ini.LastReturnCode(), 1);

        QWidget second;
        second.resize(200, 150);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QtFormWindow loaded(second, 15);
        ini.LoadFormPosition(loaded, 1500, 1500);
        // The second window starts at a different size, so matching frames show the loaded
        // placement was applied.
        QTRY_COMPARE(second.frameGeometry(), first.frameGeometry());
        QVERIFY(!second.isMaximized());
    }
};

QTEST_MAIN(QtFormWindowTest)
#include "QtFormWindow_qtest.moc"
