/*
 * Drives the Find dialog against a fixed timeline of ten states on three PerfIDs. FindSession
 * builds a cFind search and an frmFind dialog over the fixture's table, timing and recording
 * desktop, loads the states, hides P1, and ties the search to the view and the dialog. Each test
 * opens the dialog through the search's ShowFind inside RunModal and edits controls it finds by
 * object name. The tests compare the dialog's WorkingCopy while editing with the search after
 * closing: edits reach the search on Find Next or Find Prev, while Cancel or closing the window
 * leaves it as it was. Message boxes are read back from the desktop's recorded Boxes.
 */
#include "ui/main/frmFind.h"

#include "model/TimelineFixture.h"
#include "ui/ModalDialog.h"
#include "ui/main/TimeLimitEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The expected not-found text ends in seven spaces, and the comparisons are exact, spaces
// included.
const std::string NotFound = std::string("Search Condition Not Found!") + std::string(7, ' ');

// States of P0, P1 and P2 (P1 hidden):
//   0 P0 up @0, 1 P1 up @10, 2 P1 down @15, 3 P0 down @20,
//   4 P0 up @100, 5 P2 up @105, 6 P2 down @110, 7 P1 up @120, 8 P1 down @130, 9 P0 down @200
struct FindSession : TimelineFixture {
    // The members are built first and the body then fills the table. The search is initialized
    // with the view and the dialog only after the states are loaded.
    FindSession() : Search(Timing, Desktop), Dialog(Table, Timing, Desktop, TwipScale(15)) {
        MakeTable(3);
        Table.Hide(1);
        Load({{Entry(0), 0}, {Entry(1), 10}, {Exit(1), 15}, {Exit(0), 20}, {Entry(0), 100}, {Entry(2), 105},
              {Exit(2), 110}, {Entry(1), 120}, {Exit(1), 130}, {Exit(0), 200}});
        Search.Initialize(View, &Dialog);
        // A view 20 wide: after a find, the centre check expects the start time plus half of this
        // width.
        View.SetWidth(20);
        // Any boxes recorded during setup are dropped, so each test counts only the boxes its own
        // actions raise.
        Desktop.Boxes.clear();
    }

    template <class T>
    T* Control(const char* name) {
        T* control = Dialog.findChild<T*>(name);
        // A missing control stops the run with its name, instead of letting the test dereference a
        // null pointer.
        if (!control) qFatal("no control %s", name);
        return control;
    }
    QComboBox* Combo(int n) { return Control<QComboBox>(qPrintable(QString("Combo%1").arg(n))); }
    QRadioButton* Option(int n) { return Control<QRadioButton>(qPrintable(QString("Option%1").arg(n))); }
    TimeLimitEdit* Text1() { return Control<TimeLimitEdit>("Text1"); }
    QPushButton* Button(const char* name) { return Control<QPushButton>(name); }

    // Opens the dialog through the search, as the Find command does.
    template <class Interact>
    void Open(Interact&& interact) {
        QVERIFY(RunModal(Dialog, [this] { Search.ShowFind(); }, interact));
    }

    cFind Search;
    frmFind Dialog;
};

// Collects the item texts in order, so a whole list can be compared in one QCOMPARE.
QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

}  // namespace

class frmFindTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsItsControlsAndLists();
    void EmptyTableGivesNoPerfIDs();
    void LoadsTheCriteriaOfTheSearch();
    void ModeGreysWhatItDoesNotUse_data();
    void ModeGreysWhatItDoesNotUse();
    void CancelLeavesTheSearchAsItWas();
    void FindNextExaminesTheStartStateItself();
    void FindPrevCopiesEveryEditBack();
    void NotFoundIsSaidWithTheDialogGone();
    void StartPositionIsStartAtEveryOpening();
    void StartAtMarker1();
    void TimeTextWritesTheLimit();
    void PositionOutsideAListKeepsItsValue();
};

void frmFindTest::ShowsItsControlsAndLists() {
    FindSession s;
    s.Open([&] {
        QCOMPARE(s.Dialog.windowTitle(), QString("Find"));
        QCOMPARE(s.Dialog.size(), QSize(530, 282));
        // Frame5 holds State 3 and Frame4 the start position, so the frame numbers do not follow
        // the on-screen order.
        const std::pair<const char*, const char*> frames[] = {
            {"Frame1", "Search Mode"}, {"Frame2", "State 1"}, {"Frame3", "State 2"},
            {"Frame5", "State 3"},     {"Frame4", "Start Position"}};
        for (const auto& [name, caption] : frames) QCOMPARE(s.Control<QGroupBox>(name)->title(), QString(caption));
        // Options 1, 2 and 6 pick the search mode, and options 3 to 5 pick the start position.
        const std::pair<int, const char*> options[] = {{1, "Find State 1 one time"},
                                                       {2, "Find State 1 followed by State 2"},
                                                       {6, "Find State 1 followed by State 2 before State 3"},
                                                       {3, "Start"},
                                                       {4, "End"},
                                                       {5, "Marker 1"}};
        for (const auto& [n, caption] : options) {
            QCOMPARE(s.Option(n)->text(), QString(caption));
            // No radio button takes tab focus.
            QCOMPARE(s.Option(n)->focusPolicy() & Qt::TabFocus, 0);
        }
        const std::pair<const char*, const char*> buttons[] = {
            {"Command1", "Find Next"}, {"Command2", "Find Prev"}, {"CancelButton", "Cancel"}};
        for (const auto& [name, caption] : buttons) {
            QCOMPARE(s.Button(name)->text(), QString(caption));
            QVERIFY(!s.Button(name)->isDefault());
            // No button is default or auto-default, which is why Enter presses nothing below.
            QVERIFY(!s.Button(name)->autoDefault());
        }
        QCOMPARE(s.Dialog.focusWidget(), s.Button("CancelButton"));

        const QStringList names{"P0", "P1", "P2"};  // hidden ones too
        // The PerfID lists hold every name, P1 included, even though it is hidden in the table.
        for (int n : {3, 5, 7}) QCOMPARE(Items(s.Combo(n)), names);
        // The edge, operator and unit lists are in the order of their enum values, so the tests
        // select items with EdgeType, ConditionalOperatorType and UnitsType values used as
        // indexes.
        for (int n : {4, 6, 8}) QCOMPARE(Items(s.Combo(n)), QStringList({"Falling", "Rising", "Any Edge"}));
        QCOMPARE(Items(s.Combo(1)), QStringList({">", "<", "=", ">=", "<=", "<>"}));
        QCOMPARE(Items(s.Combo(2)), QStringList({"s", "ms", "us"}));

        // Escape and Enter press nothing.
        QTest::keyClick(&s.Dialog, Qt::Key_Escape);
        QTest::keyClick(&s.Dialog, Qt::Key_Return);
        QVERIFY(s.Dialog.isVisible());
    });

    // Opened again: the lists are filled afresh, not twice.
    s.Open([&] { QCOMPARE(s.Combo(3)->count(), 3); });
}

void frmFindTest::EmptyTableGivesNoPerfIDs() {
    FindSession s;
    // The table is emptied and the timing refreshed before the dialog opens, so it sees no PerfIDs
    // at all.
    s.Table.Reset();
    s.Timing.Refresh();
    s.Desktop.Boxes.clear();
    s.Open([&] {
        for (int n : {3, 5, 7}) {
            // An empty table gives each PerfID list the single placeholder item, already selected.
            QCOMPARE(Items(s.Combo(n)), QStringList({"No PerfIDs"}));
            QCOMPARE(s.Combo(n)->currentIndex(), 0);
        }
        s.Button("Command1")->click();
    });
    QCOMPARE(s.Search.PerfID1(), 0);
    QVERIFY(s.Search.Valid());
    QCOMPARE(s.Desktop.Boxes.size(), std::size_t(1));
    // With no PerfIDs the search keeps PerfID 0, still counts as valid, and reports one not-found
    // box.
    QCOMPARE(s.Desktop.Boxes[0].Text, NotFound);
}

void frmFindTest::LoadsTheCriteriaOfTheSearch() {
    FindSession s;
    s.Search.SetSearchMode(SearchModeType::FollowedBy);
    s.Search.SetPerfID1(2);
    s.Search.SetEdge1(EdgeType::Rising);
    s.Search.SetPerfID2(1);
    s.Search.SetEdge2(EdgeType::AnyEdge);
    s.Search.SetPerfID3(0);
    s.Search.SetEdge3(EdgeType::Falling);
    s.Search.SetConditionalOperator(ConditionalOperatorType::GreaterOrEqual);
    s.Search.SetTime(250);
    s.Search.SetUnits(UnitsType::Milliseconds);
    // Each value set on the search must come up in its control, and the start position opens on
    // Start even though none was set.
    s.Open([&] {
        QVERIFY(s.Option(2)->isChecked());
        QCOMPARE(s.Combo(1)->currentText(), QString(">="));
        QCOMPARE(s.Text1()->text(), QString("250"));
        QCOMPARE(s.Combo(2)->currentText(), QString("ms"));
        QCOMPARE(s.Combo(3)->currentText(), QString("P2"));
        QCOMPARE(s.Combo(4)->currentText(), QString("Rising"));
        QCOMPARE(s.Combo(5)->currentText(), QString("P1"));
        QCOMPARE(s.Combo(6)->currentText(), QString("Any Edge"));
        QCOMPARE(s.Combo(7)->currentText(), QString("P0"));
        QCOMPARE(s.Combo(8)->currentText(), QString("Falling"));
        QVERIFY(s.Option(3)->isChecked());
    });
}

void frmFindTest::ModeGreysWhatItDoesNotUse_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("editedMode");
    QTest::addColumn<bool>("state2");
    QTest::addColumn<bool>("state3");
    QTest::addColumn<bool>("condition");
    // Columns: the mode set on the search, the option expected to be checked, the mode the working
    // copy then holds, and whether the State 2, State 3 and time-condition controls are enabled.
    QTest::newRow("one time") << 0 << 1 << 0 << false << false << false;
    QTest::newRow("followed by") << 1 << 2 << 1 << true << false << true;
    QTest::newRow("followed by before") << 2 << 6 << 2 << true << true << false;
    // An unknown mode value of 7 opens as the third mode and the working copy holds 2, while the
    // search itself still holds 7 after closing.
    QTest::newRow("unknown mode") << 7 << 6 << 2 << true << true << false;
}

void frmFindTest::ModeGreysWhatItDoesNotUse() {
    QFETCH(int, mode);
    QFETCH(int, option);
    QFETCH(int, editedMode);
    QFETCH(bool, state2);
    QFETCH(bool, state3);
    QFETCH(bool, condition);
    FindSession s;
    s.Search.SetSearchMode(mode);
    s.Search.SetPerfID2(2);
    s.Search.SetPerfID3(1);
    s.Search.SetTime(40);
    s.Open([&] {
        QVERIFY(s.Option(option)->isChecked());
        QCOMPARE(s.Dialog.WorkingCopy()->SearchMode(), editedMode);
        QVERIFY(s.Combo(3)->isEnabled() && s.Combo(4)->isEnabled());
        QCOMPARE(s.Combo(5)->isEnabled(), state2);
        QCOMPARE(s.Combo(6)->isEnabled(), state2);
        QCOMPARE(s.Combo(7)->isEnabled(), state3);
        QCOMPARE(s.Combo(8)->isEnabled(), state3);
        QCOMPARE(s.Combo(1)->isEnabled(), condition);
        QCOMPARE(s.Text1()->isEnabled(), condition);
        QCOMPARE(s.Combo(2)->isEnabled(), condition);

        // Greyed values stay and come back with another mode.
        QTest::mouseClick(s.Option(1), Qt::LeftButton);
        // Greying a control keeps its text; only its enabled state follows the mode.
        QVERIFY(!s.Combo(5)->isEnabled() && !s.Text1()->isEnabled());
        QTest::mouseClick(s.Option(6), Qt::LeftButton);
        QVERIFY(s.Combo(7)->isEnabled() && !s.Combo(1)->isEnabled());
        QCOMPARE(s.Combo(5)->currentText(), QString("P2"));
        QCOMPARE(s.Combo(7)->currentText(), QString("P1"));
        QCOMPARE(s.Text1()->text(), QString("40"));
        // The working copy holds the values of the greyed controls too, not only the enabled ones.
        const cFind& edited = *s.Dialog.WorkingCopy();
        QCOMPARE(edited.SearchMode(), SearchModeType::FollowedByBefore);
        QCOMPARE(edited.PerfID2(), 2);
        QCOMPARE(edited.PerfID3(), 1);
        QCOMPARE(edited.Time(), 40.0);
    });
    QCOMPARE(s.Search.SearchMode(), mode);  // closed without a search
}

void frmFindTest::CancelLeavesTheSearchAsItWas() {
    // Runs once with the Cancel button and once closing the window directly, and both must discard
    // every edit.
    for (const bool titleBar : {false, true}) {
        FindSession s;
        s.Search.SetStartState(4);
        s.Open([&] {
            QTest::mouseClick(s.Option(2), Qt::LeftButton);
            s.Combo(3)->setCurrentIndex(2);
            s.Combo(6)->setCurrentIndex(1);
            s.Text1()->setText("77");
            QTest::mouseClick(s.Option(4), Qt::LeftButton);
            // The edit has reached the working copy, yet the search checked below keeps PerfID 0.
            QCOMPARE(s.Dialog.WorkingCopy()->PerfID1(), 2);
            if (titleBar)
                s.Dialog.close();
            else
                s.Button("CancelButton")->click();
        });
        QCOMPARE(s.Search.SearchMode(), SearchModeType::OneTime);
        QCOMPARE(s.Search.PerfID1(), 0);
        QCOMPARE(s.Search.Edge2(), 0);
        QCOMPARE(s.Search.Time(), 0.0);
        // Clicking End changed only the working copy, so the search keeps its old start state of 4
        // and raises no box.
        QCOMPARE(s.Search.StartState(), 4);
        QVERIFY(!s.Search.Valid());
        QVERIFY(s.Desktop.Boxes.empty());
    }
}

void frmFindTest::FindNextExaminesTheStartStateItself() {
    FindSession s;
    // With the Start option the search begins from state 0 no matter what start state was left
    // before.
    s.Search.SetStartState(5);  // left over from an earlier search
    s.View.Marker2.SetTime(77);
    s.Open([&] {
        s.Combo(4)->setCurrentIndex(EdgeType::Rising);
        s.Button("Command1")->click();
    });
    // Searching from Start examines state 0 itself, and state 0 is P0 rising, so the match is
    // found there.
    QCOMPARE(s.Search.StartState(), 0);
    QCOMPARE(s.View.Marker1.Time(), 0.0);
    // Only marker 1 moves in one-time mode, so marker 2 keeps 77.
    QCOMPARE(s.View.Marker2.Time(), 77.0);
    QCOMPARE(s.Search.Edge1(), EdgeType::Rising);
    QVERIFY(s.Search.Valid());
    QVERIFY(s.Desktop.Boxes.empty());
    QVERIFY(!s.Dialog.isVisible());

    // Then the menu's Find Next steps on without the dialog.
    s.Search.FindNext();
    QCOMPARE(s.Search.StartState(), 4);
}

void frmFindTest::FindPrevCopiesEveryEditBack() {
    FindSession s;
    s.Open([&] {
        QTest::mouseClick(s.Option(2), Qt::LeftButton);
        s.Combo(3)->setCurrentIndex(0);  // P0
        s.Combo(4)->setCurrentIndex(EdgeType::Rising);
        s.Combo(5)->setCurrentIndex(2);  // P2
        s.Combo(6)->setCurrentIndex(EdgeType::AnyEdge);
        s.Combo(1)->setCurrentIndex(ConditionalOperatorType::LessThan);
        s.Text1()->setText("10");
        s.Combo(2)->setCurrentIndex(UnitsType::Microseconds);
        QTest::mouseClick(s.Option(4), Qt::LeftButton);  // End
        s.Button("Command2")->click();
    });
    // Backward from the last state: P0 up @100 has P2 up 5 us later.
    QCOMPARE(s.Search.SearchMode(), SearchModeType::FollowedBy);
    QCOMPARE(s.Search.PerfID2(), 2);
    QCOMPARE(s.Search.Edge2(), EdgeType::AnyEdge);
    QCOMPARE(s.Search.ConditionalOperator(), ConditionalOperatorType::LessThan);
    QCOMPARE(s.Search.Time(), 10.0);
    QCOMPARE(s.Search.Units(), UnitsType::Microseconds);
    // The match begins at state 4, and the markers land on the two states of the pair, at 100 and
    // 105.
    QCOMPARE(s.Search.StartState(), 4);
    QCOMPARE(s.View.Marker1.Time(), 100.0);
    QCOMPARE(s.View.Marker2.Time(), 105.0);
    // The view is centred between the markers: (100 + 105) / 2 = 102.5.
    QCOMPARE(s.View.StartTime() + s.View.Width() / 2, 102.5);
    // The search counts as valid after the dialog closes with a find.
    QVERIFY(s.Search.Valid());
}

namespace {

// Records whether the Find dialog was still showing when a box came up.
class WatchingDesktop : public RecordingDesktop {
public:
    QWidget* Watched = nullptr;
    std::vector<bool> VisibleAtBox;
    MsgResult MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override {
        // Visibility is recorded before forwarding, so the base class still records the box in
        // Boxes.
        VisibleAtBox.push_back(Watched && Watched->isVisible());
        return RecordingDesktop::MessageBox(text, title, icon, buttons);
    }
};

}  // namespace

void frmFindTest::NotFoundIsSaidWithTheDialogGone() {
    FindSession s;
    // Its own desktop, search and dialog are built here so the desktop can watch the dialog.
    WatchingDesktop desktop;
    cFind search(s.Timing, desktop);
    frmFind dialog(s.Table, s.Timing, desktop, TwipScale(15));
    desktop.Watched = &dialog;
    search.Initialize(s.View, &dialog);
    const double marker1 = s.View.Marker1.Time();
    QVERIFY(RunModal(dialog, [&] { search.ShowFind(); }, [&] {
        dialog.findChild<QComboBox*>("Combo3")->setCurrentIndex(2);  // P2 falls once, at state 6
        QTest::mouseClick(dialog.findChild<QRadioButton*>("Option4"), Qt::LeftButton);
        dialog.findChild<QPushButton*>("Command1")->click();  // forward from the last state
    }));
    QCOMPARE(desktop.Boxes.size(), std::size_t(1));
    QCOMPARE(desktop.Boxes[0].Text, NotFound);
    QCOMPARE(desktop.Boxes[0].Title, std::string("Find"));
    QCOMPARE(desktop.Boxes[0].Icon, MsgIcon::Information);
    // The dialog was already hidden when the not-found box came up.
    QCOMPARE(desktop.VisibleAtBox, std::vector<bool>{false});
    // A failed search leaves marker 1 where it was.
    QCOMPARE(s.View.Marker1.Time(), marker1);
    // Searching forward from the last state with no match leaves the start state one past the last
    // index.
    QCOMPARE(search.StartState(), s.Timing.NumberOfStates());
    QVERIFY(search.Valid());  // found or not
}

void frmFindTest::StartPositionIsStartAtEveryOpening() {
    FindSession s;
    s.Open([&] {
        QTest::mouseClick(s.Option(4), Qt::LeftButton);
        // Clicking End sets the working copy's start state to the last index, 9, right away.
        QCOMPARE(s.Dialog.WorkingCopy()->StartState(), 9);
        s.Combo(3)->setCurrentIndex(2);
        s.Button("Command2")->click();
    });
    QCOMPARE(s.Search.StartState(), 6);  // backward from the end: P2 down

    s.Open([&] {
        // On reopening, the start position is back to Start with start state 0, while the PerfID
        // and edge criteria stay.
        QVERIFY(s.Option(3)->isChecked());
        QVERIFY(!s.Option(4)->isChecked());
        QCOMPARE(s.Dialog.WorkingCopy()->StartState(), 0);
        QCOMPARE(s.Combo(3)->currentText(), QString("P2"));  // the criteria stay
        s.Combo(4)->setCurrentIndex(EdgeType::AnyEdge);
        s.Button("Command1")->click();
    });
    QCOMPARE(s.Search.StartState(), 5);  // from state 0: the first P2 edge
}

void frmFindTest::StartAtMarker1() {
    FindSession s;
    s.View.Marker1.SetTime(101);
    s.Open([&] {
        // Choosing Marker 1 turns the marker's time into a state index in the working copy at
        // once.
        QTest::mouseClick(s.Option(5), Qt::LeftButton);
        QCOMPARE(s.Dialog.WorkingCopy()->StartState(), 5);  // first state at or after 101
        s.Combo(4)->setCurrentIndex(EdgeType::AnyEdge);
        s.Button("Command1")->click();
    });
    QCOMPARE(s.Search.StartState(), 9);  // the next P0 edge
    // Marker 1 moves to the time of the found state, 200.
    QCOMPARE(s.View.Marker1.Time(), 200.0);
}

void frmFindTest::TimeTextWritesTheLimit() {
    FindSession s;
    s.Search.SetSearchMode(SearchModeType::FollowedBy);
    s.Search.SetTime(12);
    s.Open([&] {
        TimeLimitEdit* text = s.Text1();
        text->selectAll();
        QTest::keyClicks(text, "3");
        // Each keystroke writes the limit into the working copy straight away.
        QCOMPARE(s.Dialog.WorkingCopy()->Time(), 3.0);
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->text(), QString());
        QCOMPARE(s.Dialog.WorkingCopy()->Time(), 3.0);  // an empty text leaves the limit
        // Losing focus turns an empty text into "0" and writes 0.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(text, &out);
        QCOMPARE(text->text(), QString("0"));
        QCOMPARE(s.Dialog.WorkingCopy()->Time(), 0.0);
        // The digits follow the "0" left by the focus change, and the eight-character cap keeps 0
        // plus seven digits, read as 1234567.
        QTest::keyClicks(text, "123456789");
        QCOMPARE(text->text(), QString("01234567"));  // at most 8 digits typed
        QCOMPARE(s.Dialog.WorkingCopy()->Time(), 1234567.0);
    });
}

void frmFindTest::PositionOutsideAListKeepsItsValue() {
    FindSession s;
    // A PerfID of 9, an edge of 5 and units of -1 fall outside their lists.
    s.Search.SetPerfID1(9);
    s.Search.SetEdge1(5);
    s.Search.SetUnits(-1);
    s.Open([&] {
        // Values outside a list show as no selection, index -1, without changing the working copy.
        QCOMPARE(s.Combo(3)->currentIndex(), -1);
        QCOMPARE(s.Combo(4)->currentIndex(), -1);
        QCOMPARE(s.Combo(2)->currentIndex(), -1);
        QCOMPARE(s.Dialog.WorkingCopy()->PerfID1(), 9);
        QCOMPARE(s.Dialog.WorkingCopy()->Edge1(), 5);
        QCOMPARE(s.Dialog.WorkingCopy()->Units(), -1);
        s.Button("Command1")->click();
    });
    QCOMPARE(s.Search.PerfID1(), 9);  // names no PerfID: not found
    // Find Next still searches with PerfID 9 and raises a single not-found box.
    QCOMPARE(s.Desktop.Boxes.size(), std::size_t(1));
}

QTEST_MAIN(frmFindTest)
#include "frmFind_qtest.moc"
