/*
 * Drives the Zoom To dialog against a timeline fixture whose view starts 1000 us wide around 7 s.
 * Each test opens it modally, acts on Text1, Combo1 and the buttons, and checks the view
 * afterwards. OK turns the number and unit into a width in microseconds, clamped to the 20 s
 * trace, then redraws the ruler and logs a Move; Cancel leaves the view and the log alone.
 */
#include "ui/main/frmZoomTo.h"

#include "model/TimelineFixture.h"
#include "ui/ModalDialog.h"
#include "ui/main/TimeLimitEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A trace from 0 to 20 s (two PerfIDs) viewed 1000 us wide around 7 s.
struct ZoomSession : TimelineFixture {
    ZoomSession() : Dialog(TwipScale(15)) {
        MakeTable(2);
        Load({{Entry(0), 0}, {Entry(1), 5e6}, {Exit(1), 9e6}, {Exit(0), 20e6}});
        // Centre (6999500 + 7000500) / 2 = 7e6, the centre most OK rows keep.
        View.Move(6999500, 7000500);
    }

    template <class T>
    T* Control(const char* name) {
        T* control = Dialog.findChild<T*>(name);
        // qFatal stops the run at once, naming the missing control.
        if (!control) qFatal("no control %s", name);
        return control;
    }

    template <class Interact>
    void Open(Interact&& interact) {
        QVERIFY(RunModal(Dialog, [this] { Dialog.ShowZoomTo(View); }, interact));
    }

    double Centre() const { return View.StartTime() + View.Width() / 2; }

    frmZoomTo Dialog;
};

}  // namespace

class frmZoomToTest : public QObject {
    Q_OBJECT

private slots:
    void UnitsTypeDesc();
    void OpensAtZeroSecondsWithTheTextSelected();
    void OKSetsTheWidth_data();
    void OKSetsTheWidth();
    void CancelLeavesTheView();
};

void frmZoomToTest::UnitsTypeDesc() {
    // Any index outside 0 to 2, above or below, maps to "?".
    const std::pair<std::int32_t, const char*> cases[] = {{0, "s"}, {1, "ms"}, {2, "us"}, {3, "?"}, {-1, "?"}};
    for (const auto& [value, text] : cases) QCOMPARE(frmZoomTo::UnitsTypeDesc(value), std::string(text));
}

void frmZoomToTest::OpensAtZeroSecondsWithTheTextSelected() {
    ZoomSession s;
    // Both openings reuse one dialog object, so state left by the first would show in the second.
    for (int opening = 0; opening < 2; ++opening) {
        s.Open([&] {
            QCOMPARE(s.Dialog.windowTitle(), QString("Zoom To"));
            QCOMPARE(s.Dialog.size(), QSize(241, 83));
            QCOMPARE(s.Control<QLabel>("Label1")->text(), QString("Viewport Width"));
            QCOMPARE(s.Control<QPushButton>("OKButton")->text(), QString("OK"));
            QCOMPARE(s.Control<QPushButton>("CancelButton")->text(), QString("Cancel"));
            for (const char* name : {"OKButton", "CancelButton"}) {
                QVERIFY(!s.Control<QPushButton>(name)->isDefault());
                QVERIFY(!s.Control<QPushButton>(name)->autoDefault());
            }
            auto* combo = s.Control<QComboBox>("Combo1");
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->itemText(0), QString("s"));
            QCOMPARE(combo->itemText(1), QString("ms"));
            QCOMPARE(combo->itemText(2), QString("us"));
            QCOMPARE(combo->currentIndex(), 0);
            auto* text = s.Control<TimeLimitEdit>("Text1");
            QCOMPARE(s.Dialog.focusWidget(), text);
            // The preset "0" starts selected, so typing replaces it.
            QCOMPARE(text->selectedText(), QString("0"));
            QTest::keyClick(&s.Dialog, Qt::Key_Escape);  // does nothing
            QVERIFY(s.Dialog.isVisible());
            // Left changed: the next opening starts again at "0" "s".
            QTest::keyClicks(text, "25");
            combo->setCurrentIndex(2);
            s.Control<QPushButton>("CancelButton")->click();
        });
    }
}

void frmZoomToTest::OKSetsTheWidth_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("centre");
    // Units: 0 = s, 1 = ms, 2 = us; widths are microseconds, and 0 or an empty field gives the 1
    // us floor.
    QTest::newRow("0 s: the smallest width") << "0" << 0 << 1.0 << 7e6;
    QTest::newRow("empty counts as 0") << "" << 1 << 1.0 << 7e6;
    // 5 x 1000 = 5000 us; a width inside the trace keeps the 7 s centre.
    QTest::newRow("5 ms") << "5" << 1 << 5000.0 << 7e6;
    QTest::newRow("250 us") << "250" << 2 << 250.0 << 7e6;
    QTest::newRow("2 s") << "2" << 0 << 2e6 << 7e6;
    // 30 s exceeds the 20 s trace, so the width clamps to 20e6 and the centre moves to 10e6,
    // keeping the view within 0 to 20 s.
    QTest::newRow("wider than the trace") << "30" << 0 << 20e6 << 10e6;
    QTest::newRow("8 digits of us") << "99999999" << 2 << 20e6 << 10e6;
}

void frmZoomToTest::OKSetsTheWidth() {
    QFETCH(QString, typed);
    QFETCH(int, unit);
    QFETCH(double, width);
    QFETCH(double, centre);
    ZoomSession s;
    // Taken before opening, so the later check shows OK itself redrew.
    const int refreshes = s.Ruler.Refreshes;
    s.Open([&] {
        auto* text = s.Control<TimeLimitEdit>("Text1");
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClicks(text, typed);
        s.Control<QComboBox>("Combo1")->setCurrentIndex(unit);
        s.Control<QPushButton>("OKButton")->click();
        QVERIFY(!s.Dialog.isVisible());
    });
    QCOMPARE(s.View.Width(), width);
    QCOMPARE(s.Centre(), centre);
    QVERIFY(s.Ruler.Refreshes > refreshes);  // redrawn
    QCOMPARE(s.Events.Log.back(), std::string("Move"));
}

void frmZoomToTest::CancelLeavesTheView() {
    ZoomSession s;
    // Drops events from the fixture's own load and move, so an empty log later means Cancel logged
    // nothing.
    s.Events.Log.clear();
    s.Open([&] {
        QTest::keyClicks(s.Control<TimeLimitEdit>("Text1"), "5");
        s.Control<QPushButton>("CancelButton")->click();
    });
    QCOMPARE(s.View.Width(), 1000.0);
    QVERIFY(s.Events.Log.empty());
}

QTEST_MAIN(frmZoomToTest)
#include "frmZoomTo_qtest.moc"
