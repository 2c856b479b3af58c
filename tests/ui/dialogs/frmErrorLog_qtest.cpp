/*
 * Qt tests of the error log window. ErrorLogSession loads a six-state trace through
 * TimelineFixture, writes log entries directly and opens the window modally over the view. The
 * window lists each entry with an eight-digit number in log order, a padded type word and the
 * message, and header clicks sort the list. Go To moves marker 1 to the time of the state the
 * selected entry concerns, centres the view there and closes the window. Every opening builds the
 * list again from the log, and a key with no state, or no selection, leaves the window open and
 * the view untouched.
 */
#include "ui/dialogs/frmErrorLog.h"

#include "model/TimelineFixture.h"
#include "ui/ModalDialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// A trace of six states from 0 to 1000 us, viewed 100 us wide, with an error
// log written by hand: entry i concerns state Keys[i].
struct ErrorLogSession : TimelineFixture {
    // Window is built from Timing in the initializer, before the body loads the trace.
    ErrorLogSession() : Window(Timing, TwipScale(15)) {
        MakeTable(2);
        // The states take keys 0 to 5 in load order, at 0, 100, 300, 600, 800 and 1000.
        Load({{Entry(0), 0}, {Entry(1), 100}, {Exit(1), 300}, {Exit(0), 600}, {Entry(0), 800}, {Exit(0), 1000}});
        // Each test starts with an empty log and writes its own entries.
        Timing.ErrorLog().Clear();
        View.Move(0, 100);
        // Marker 2 is set apart so tests can check that Go To leaves it alone.
        View.Marker2.SetTime(555);
        // Clears events from setting up the view, so only the window's events are seen.
        Events.Log.clear();
    }

    void Log(std::int32_t key, std::int32_t type, const std::string& message) {
        Timing.ErrorLog().Add(key, type, message);
    }

    QTreeWidget* List() { return Window.findChild<QTreeWidget*>("ListView2"); }
    QPushButton* GoTo() { return Window.findChild<QPushButton*>("GoToButton"); }
    QPushButton* Close() { return Window.findChild<QPushButton*>("OKButton"); }

    // The texts of one column, top to bottom.
    QStringList Column(int column) {
        QStringList texts;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) texts << List()->topLevelItem(i)->text(column);
        return texts;
    }

    void ClickHeader(int column) {
        QHeaderView* header = List()->header();
        // Clicks 4 pixels inside the column's section, halfway down the header.
        const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    void SelectRowWithNumber(const QString& number) {
        // The number must match exactly and be unique before its row becomes current.
        const QList<QTreeWidgetItem*> rows = List()->findItems(number, Qt::MatchExactly, frmErrorLog::NumberColumn);
        QCOMPARE(rows.size(), 1);
        List()->setCurrentItem(rows.front());
    }

    template <class Interact>
    void Open(Interact&& interact) {
        // The interaction runs while the window is modal, and QVERIFY records a failure if
        // RunModal returns false.
        QVERIFY(RunModal(Window, [this] { Window.ShowErrorLog(View); }, interact));
    }

    // For a view from 50 to 150 this gives 100.
    double Centre() const { return View.StartTime() + View.Width() / 2; }

    frmErrorLog Window;
};

}  // namespace

class frmErrorLogTest : public QObject {
    Q_OBJECT

private slots:
    void EmptyLogListsNothing();
    void ListsEveryEntryInLogOrder();
    void FullLogListsEveryStoredEntry();
    void HeaderClicksSortAndReverse();
    void GoToLocatesTheSelectedRowsOwnEntry();
    void GoToOnTheLastStateIsHeldToTheTrace();
    void GoToWithoutASelectionOrAStateDoesNothing();
    void ListIsBuiltAfreshAtEachOpening();
    void ResizeKeepsTheButtonsAtTheBottomRight();
};

void frmErrorLogTest::EmptyLogListsNothing() {
    ErrorLogSession s;
    s.Open([&] {
        QCOMPARE(s.Window.windowTitle(), QString("Error Log"));
        QCOMPARE(s.List()->headerItem()->text(0), QString("Number"));
        QCOMPARE(s.List()->headerItem()->text(1), QString("Type"));
        QCOMPARE(s.List()->headerItem()->text(2), QString("Error Message"));
        QCOMPARE(s.GoTo()->text(), QString("Go To"));
        QCOMPARE(s.Close()->text(), QString("Close"));
        QCOMPARE(s.List()->topLevelItemCount(), 0);
        QVERIFY(!s.GoTo()->isEnabled());
        s.Close()->click();
        QVERIFY(!s.Window.isVisible());
    });
    QVERIFY(s.Events.Log.empty());
}

void frmErrorLogTest::ListsEveryEntryInLogOrder() {
    ErrorLogSession s;
    s.Log(3, ErrorType::Error, "Exit without entry");
    s.Log(1, ErrorType::Warning, "Nesting");
    s.Log(0, ErrorType::Information, "Idle at start");
    s.Log(2, 7, "Odd type");
    s.Open([&] {
        QCOMPARE(s.Column(0), QStringList({"00000000", "00000001", "00000002", "00000003"}));
        // Type words are padded to seven characters; type 7 has no word and shows as a question
        // mark.
        QCOMPARE(s.Column(1), QStringList({"ERROR  ", "WARNING", "INFO   ", "?      "}));
        QCOMPARE(s.Column(2), QStringList({"Exit without entry", "Nesting", "Idle at start", "Odd type"}));
        QCOMPARE(s.List()->currentItem(), s.List()->topLevelItem(0));
        QVERIFY(s.List()->topLevelItem(0)->isSelected());
        QVERIFY(s.GoTo()->isEnabled());
    });
}

void frmErrorLogTest::FullLogListsEveryStoredEntry() {
    ErrorLogSession s;
    // Five more than the limit are added, yet the list shows 64000 rows, numbered up to 00063999.
    for (int i = 0; i < cErrorLog::MaxErrorLogEntries + 5; ++i) s.Log(i % 6, ErrorType::Warning, "w");
    s.Open([&] {
        QCOMPARE(s.List()->topLevelItemCount(), 64000);
        QCOMPARE(s.List()->topLevelItem(63999)->text(0), QString("00063999"));
    });
}

void frmErrorLogTest::HeaderClicksSortAndReverse() {
    ErrorLogSession s;
    s.Log(0, ErrorType::Warning, "b second");
    s.Log(1, ErrorType::Error, "C third");
    s.Log(2, ErrorType::Information, "a first");
    s.Log(3, ErrorType::Error, "d fourth");
    s.Open([&] {
        s.ClickHeader(frmErrorLog::TypeColumn);
        // The first click on Type sorts ascending: ERROR for entries 1 and 3 in log order, then
        // INFO, then WARNING.
        QCOMPARE(s.Column(0), QStringList({"00000001", "00000003", "00000002", "00000000"}));
        s.ClickHeader(frmErrorLog::TypeColumn);
        // A second click on the same column reverses the order, and a third sorts ascending again.
        QCOMPARE(s.Column(1), QStringList({"WARNING", "INFO   ", "ERROR  ", "ERROR  "}));
        s.ClickHeader(frmErrorLog::TypeColumn);
        QCOMPARE(s.Column(1), QStringList({"ERROR  ", "ERROR  ", "INFO   ", "WARNING"}));

        // Another column starts ascending; its text decides, whatever the case.
        s.ClickHeader(frmErrorLog::MessageColumn);
        QCOMPARE(s.Column(2), QStringList({"a first", "b second", "C third", "d fourth"}));
        // Clicking Number after Message starts ascending again.
        s.ClickHeader(frmErrorLog::NumberColumn);
        QCOMPARE(s.Column(0), QStringList({"00000000", "00000001", "00000002", "00000003"}));
        s.ClickHeader(frmErrorLog::NumberColumn);
        QCOMPARE(s.Column(0), QStringList({"00000003", "00000002", "00000001", "00000000"}));
    });
}

void frmErrorLogTest::GoToLocatesTheSelectedRowsOwnEntry() {
    ErrorLogSession s;
    s.Log(0, ErrorType::Warning, "first");
    // Key 3 is the state at 600 and key 1 the state at 100.
    s.Log(3, ErrorType::Error, "exit of P0 at 600");
    s.Log(1, ErrorType::Information, "entry of P1 at 100");
    s.Open([&] {
        // Sorting puts entry 2 second, so Go To must follow the row's own entry; position 1 in log
        // order would give entry 1, at 600.
        s.ClickHeader(frmErrorLog::TypeColumn);  // ERROR, INFO, WARNING
        s.SelectRowWithNumber("00000002");
        QCOMPARE(s.List()->indexOfTopLevelItem(s.List()->currentItem()), 1);
        s.GoTo()->click();
        QVERIFY(!s.Window.isVisible());
    });
    // Marker 1 goes to 100, the width stays 100 and the view is centred on 100, running from 50 to
    // 150, while marker 2 stays where it was.
    QCOMPARE(s.View.Marker1.Time(), 100.0);
    QCOMPARE(s.View.Marker2.Time(), 555.0);
    QCOMPARE(s.View.Width(), 100.0);
    QCOMPARE(s.Centre(), 100.0);
    // Marker 1 is moved before the view.
    QCOMPARE(s.Events.Log, std::vector<std::string>({"Marker1Move", "Move"}));
}

void frmErrorLogTest::GoToOnTheLastStateIsHeldToTheTrace() {
    ErrorLogSession s;
    // Key 5 is at 1000, the trace's end. Centring would run the view to 1050, so it is held with
    // its end at 1000, starting at 900.
    s.Log(5, ErrorType::Error, "last");
    const int refreshes = s.Ruler.Refreshes;
    s.Open([&] { s.GoTo()->click(); });
    QCOMPARE(s.View.Marker1.Time(), 1000.0);
    QCOMPARE(s.View.EndTime(), 1000.0);
    QCOMPARE(s.View.StartTime(), 900.0);
    QCOMPARE(s.View.Marker2.Time(), 555.0);
    QVERIFY(s.Ruler.Refreshes > refreshes);  // redrawn
}

void frmErrorLogTest::GoToWithoutASelectionOrAStateDoesNothing() {
    ErrorLogSession s;
    s.Log(2, ErrorType::Error, "state 2");
    // The six states have keys 0 to 5, so 6 and -1 name no state.
    s.Log(6, ErrorType::Error, "one past the last state");
    s.Log(-1, ErrorType::Error, "negative key");
    s.Open([&] {
        s.List()->clearSelection();
        s.GoTo()->click();
        QVERIFY(s.Window.isVisible());
        // Entries 1 and 2 hold keys 6 and -1.
        for (const char* number : {"00000001", "00000002"}) {
            s.SelectRowWithNumber(number);
            s.GoTo()->click();
            QVERIFY(s.Window.isVisible());
        }
    });
    // Nothing moved and no event was sent.
    QCOMPARE(s.View.Marker1.Time(), 0.0);
    QCOMPARE(s.View.StartTime(), 0.0);
    QVERIFY(s.Events.Log.empty());
}

void frmErrorLogTest::ListIsBuiltAfreshAtEachOpening() {
    ErrorLogSession s;
    s.Log(0, ErrorType::Error, "one");
    s.Log(1, ErrorType::Error, "two");
    s.Open([&] {
        s.ClickHeader(frmErrorLog::NumberColumn);
        s.ClickHeader(frmErrorLog::NumberColumn);  // descending
        QCOMPARE(s.Column(2), QStringList({"two", "one"}));
    });
    // The entry added after the first closing shows on the next opening, in log order despite the
    // earlier descending sort.
    s.Log(2, ErrorType::Warning, "three");
    s.Open([&] {
        // Log order again, and the first click sorts ascending.
        QCOMPARE(s.Column(2), QStringList({"one", "two", "three"}));
        QCOMPARE(s.List()->currentItem(), s.List()->topLevelItem(0));
        s.ClickHeader(frmErrorLog::MessageColumn);
        // Ascending by message gives "one", "three", "two".
        QCOMPARE(s.Column(2), QStringList({"one", "three", "two"}));
    });
}

void frmErrorLogTest::ResizeKeepsTheButtonsAtTheBottomRight() {
    ErrorLogSession s;
    // At 15 twips per pixel, 10110 / 15 = 674 and 8175 / 15 = 545.
    QCOMPARE(s.Window.size(), QSize(674, 545));  // 10110 x 8175 twips
    s.Window.show();
    for (const QSize size : {QSize(674, 545), QSize(900, 600)}) {
        s.Window.resize(size);
        // Waits, because the window system may apply the resize later.
        QTRY_COMPARE(s.Window.size(), size);
        const int w = size.width(), h = size.height();
        // The list keeps 8 pixels on three sides and 48 at the bottom for the buttons.
        QCOMPARE(s.List()->geometry(), QRect(8, 8, w - 16, h - 48));
        // The buttons are 81 x 25 and 8 pixels from the bottom right. Close sits at w - 8 - 81 = w
        // - 89, and Go To sits 7 pixels further left, at w - 89 - 7 - 81 = w - 177.
        QCOMPARE(s.Close()->geometry(), QRect(w - 89, h - 33, 81, 25));
        QCOMPARE(s.GoTo()->geometry(), QRect(w - 177, h - 33, 81, 25));
    }
    s.Window.hide();
}

QTEST_MAIN(frmErrorLogTest)
#include "frmErrorLog_qtest.moc"
