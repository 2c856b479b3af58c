#include "platform/qt/QtDesktop.h"

#include "ui/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {

// What the box showed, read while it is open; then it is closed with OK.
struct ShownBox {
    QString Text;
    QString Title;
    Qt::TextFormat Format = Qt::AutoText;
    bool Seen = false;
};

void ReadBoxWhenShown(ShownBox& shown) {
    WhenModalShown<QMessageBox>([&shown](QMessageBox* box) {
        shown.Text = box->text();
        shown.Title = box->windowTitle();
        shown.Format = box->textFormat();
        shown.Seen = true;
        box->button(QMessageBox::Ok)->click();
    });
}

}  // namespace

class QtDesktopTest : public QObject {
    Q_OBJECT

private slots:
    // A path or a server's text may hold what looks like markup; the box
    // shows it as it is.
    void MessageTextIsShownAsPlainText() {
        QtDesktop desktop;
        ShownBox shown;
        ReadBoxWhenShown(shown);
        const std::string text = "Error Opening File /tmp/<b>x</b>.txt, No such file or directory     ";
        const MsgResult result = desktop.MessageBox(text, "Open File", MsgIcon::Critical, MsgButtons::OK);
        QVERIFY(shown.Seen);
        QCOMPARE(result, MsgResult::OK);
        QCOMPARE(shown.Format, Qt::PlainText);
        QCOMPARE(shown.Text, QString::fromStdString(text));
        QCOMPARE(shown.Title, QString("Open File"));
    }
};

QTEST_MAIN(QtDesktopTest)
#include "QtDesktop_qtest.moc"
