/*
 * Checks the About dialog by handing RunModal one lambda that opens it with ShowAbout and another
 * that inspects and closes it while it is up. One test reads the title, the version label, the
 * three-line notice, the icon and the default OK button. The other is data-driven and checks that
 * Enter and Escape each close the dialog.
 */
#include "ui/main/frmAbout.h"

#include "ui/ModalDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

class frmAboutTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsTitleVersionAndNotice();
    void EnterAndEscapeClose_data();
    void EnterAndEscapeClose();
};

void frmAboutTest::ShowsTitleVersionAndNotice() {
    frmAbout window{TwipScale(15)};
    QVERIFY(RunModal(window, [&] { window.ShowAbout(); }, [&] {
        QCOMPARE(window.windowTitle(), QString("About Quevra"));
        QCOMPARE(window.findChild<QLabel*>("lblTitle")->text(), QString("Quevra"));
        const QString version = window.findChild<QLabel*>("lblVersion")->text();
        QVERIFY2(QRegularExpression("^Version \\d+\\.\\d+\\.\\d+$").match(version).hasMatch(), qPrintable(version));
        // The version label must match both the three-number pattern and VersionText, so the label
        // and the function cannot drift apart.
        QCOMPARE(version, frmAbout::VersionText());
        auto* description = window.findChild<QLabel*>("lblDescription");
        const QStringList lines = description->text().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].contains("Copyright"));
        QVERIFY(lines[1].isEmpty());
        QVERIFY(lines[2].contains("Questions and comments"));
        // The whole notice fits its label at the default font.
        QVERIFY(description->heightForWidth(description->width()) <= description->height());
        QVERIFY(!window.findChild<QLabel*>("picIcon")->pixmap().isNull());
        auto* ok = window.findChild<QPushButton*>("cmdOK");
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
        ok->click();
        QVERIFY(!window.isVisible());
    }));
    // The size is read after RunModal returns, for a dialog built at TwipScale(15).
    QCOMPARE(window.size(), QSize(383, 168));
}

// Keys are stored as int and cast back to Qt::Key when the row runs.
void frmAboutTest::EnterAndEscapeClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void frmAboutTest::EnterAndEscapeClose() {
    QFETCH(int, key);
    frmAbout window{TwipScale(15)};
    bool closedByKey = false;
    QVERIFY(RunModal(window, [&] { window.ShowAbout(); }, [&] {
        QTest::keyClick(&window, Qt::Key(key));
        // Visibility is read right after the key, inside the interaction, so the flag shows that
        // the key alone closed the dialog.
        closedByKey = !window.isVisible();
    }));
    QVERIFY(closedByKey);
}

QTEST_MAIN(frmAboutTest)
#include "frmAbout_qtest.moc"
