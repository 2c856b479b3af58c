/*
 * Builds the Find dialog and keeps its controls in step with a working copy of a search. Load
 * makes that copy from the caller's cFind and fills the lists with their signals blocked. Select
 * and the click handlers then push each shown value into the copy, and later user changes reach it
 * through the slots wired in ConnectControls. ShowFind runs Load and waits in exec. Only when Find
 * Next or Find Prev set m_Direction does it copy the working copy back into the caller's search
 * and run it. Every handler dereferences m_Find, so they only make sense between Load and the end
 * of exec.
 */
#include "ui/main/frmFind.h"

#include "model/NumberFormat.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "ui/main/TimeLimitEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>
#include <utility>

namespace {

// The client area is given in twips; the constructor turns both sizes into pixels through m_Scale
// and fixes the dialog at that size.
constexpr int ClientWidthTwips = 7950;
constexpr int ClientHeightTwips = 4230;

}  // namespace

// The controls must exist before the tab order and the connections refer to them, so the three
// steps run in this order.
frmFind::frmFind(cPerfIDData& PerfIDData, cTimingData& TimingData, Desktop& desktop, TwipScale Scale,
                 QWidget* parent)
    : QDialog(parent), m_PerfIDData(PerfIDData), m_TimingData(TimingData), m_Desktop(desktop), m_Scale(Scale) {
    setWindowTitle("Find");
    setObjectName("frmFind");
    CreateControls();
    SetTabOrder();
    ConnectControls();
    setFixedSize(m_Scale.Px(ClientWidthTwips), m_Scale.Px(ClientHeightTwips));
}

frmFind::~frmFind() = default;

void frmFind::CreateControls() {
    // Every control gets its object name and a geometry given in twips relative to its parent,
    // converted by m_Scale.
    const auto place = [this](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(name);
        control->setGeometry(m_Scale.Rect(left, top, width, height));
    };
    const auto frame = [&](const char* name, const char* caption, int left, int top, int width, int height) {
        auto* box = new QGroupBox(caption, this);
        place(box, name, left, top, width, height);
        return box;
    };
    // Qt makes radio buttons that share a parent mutually exclusive, so Option1, Option2 and
    // Option6 form one group inside Frame1, and Option3 to Option5 form another inside Frame4.
    const auto option = [&](QWidget* in, const char* name, const char* caption, int left, int top, int width,
                            int height) {
        auto* button = new QRadioButton(caption, in);
        place(button, name, left, top, width, height);
        // Out of the tab order; a click still gives the focus.
        button->setFocusPolicy(Qt::ClickFocus);
        return button;
    };
    const auto list = [&](QWidget* in, const char* name, int left, int top, int width, int height) {
        auto* combo = new QComboBox(in);
        place(combo, name, left, top, width, height);
        return combo;
    };
    // All command buttons share a column at 6600 twips and a size of 1215 by 375 twips; with
    // neither default nor autoDefault set, Enter presses none of them.
    const auto button = [&](const char* name, const char* caption, int top) {
        auto* command = new QPushButton(caption, this);
        place(command, name, 6600, top, 1215, 375);
        command->setAutoDefault(false);
        command->setDefault(false);
        return command;
    };

    // Combo1, Text1 and Combo2 sit on Option2's row at top 690, as the operator, time and unit of
    // the "followed by" condition.
    Frame1 = frame("Frame1", "Search Mode", 120, 0, 6375, 1575);
    Option1 = option(Frame1, "Option1", "Find State 1 one time", 120, 360, 2535, 255);
    Option2 = option(Frame1, "Option2", "Find State 1 followed by State 2", 120, 600, 2655, 495);
    Combo1 = list(Frame1, "Combo1", 2760, 690, 735, 315);
    Text1 = new TimeLimitEdit(Frame1);
    place(Text1, "Text1", 3600, 690, 1095, 315);
    Combo2 = list(Frame1, "Combo2", 4800, 690, 735, 315);
    Option6 = option(Frame1, "Option6", "Find State 1 followed by State 2 before State 3", 120, 1080, 3735, 255);

    QGroupBox* frame2 = frame("Frame2", "State 1", 120, 1680, 4215, 735);
    Combo3 = list(frame2, "Combo3", 120, 240, 2250, 315);
    Combo4 = list(frame2, "Combo4", 2520, 240, 1575, 315);
    QGroupBox* frame3 = frame("Frame3", "State 2", 120, 2520, 4215, 735);
    Combo5 = list(frame3, "Combo5", 120, 240, 2250, 315);
    Combo6 = list(frame3, "Combo6", 2520, 240, 1575, 315);
    QGroupBox* frame5 = frame("Frame5", "State 3", 120, 3360, 4215, 735);
    Combo7 = list(frame5, "Combo7", 120, 240, 2250, 315);
    Combo8 = list(frame5, "Combo8", 2520, 240, 1575, 315);

    QGroupBox* frame4 = frame("Frame4", "Start Position", 4440, 1680, 2055, 1335);
    Option3 = option(frame4, "Option3", "Start", 120, 240, 975, 255);
    Option4 = option(frame4, "Option4", "End", 120, 600, 1095, 255);
    Option5 = option(frame4, "Option5", "Marker 1", 120, 960, 1095, 255);

    Command1 = button("Command1", "Find Next", 120);
    Command2 = button("Command2", "Find Prev", 600);
    CancelButton = button("CancelButton", "Cancel", 1080);
}

// Links each control to the next one in the array, so 12 entries give 11 setTabOrder calls, from
// CancelButton to Combo8; the radio buttons are left out because they only take focus by click.
void frmFind::SetTabOrder() {
    QWidget* const order[] = {CancelButton, Command2, Command1, Combo1, Text1, Combo2,
                              Combo3,       Combo4,   Combo5,   Combo6, Combo7, Combo8};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmFind::ConnectControls() {
    // clicked is emitted for user clicks but not for setChecked, so Load calls these handlers
    // itself after checking a button.
    connect(Option1, &QRadioButton::clicked, this, &frmFind::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmFind::Option2_Click);
    connect(Option6, &QRadioButton::clicked, this, &frmFind::Option6_Click);
    // The start position is taken at the click ("Marker 1": where marker 1 is then).
    const std::pair<QRadioButton*, std::int32_t> starts[] = {{Option3, StartPositionType::StartOfData},
                                                             {Option4, StartPositionType::EndOfData},
                                                             {Option5, StartPositionType::AtMarker1}};
    // Each lambda captures its position by value, so a click writes that fixed start position into
    // the working copy.
    for (const auto& [option, position] : starts)
        connect(option, &QRadioButton::clicked, this, [this, position] { m_Find->SetStartPosition(position); });

    const std::pair<QComboBox*, void (frmFind::*)()> lists[] = {
        {Combo1, &frmFind::Combo1_Click}, {Combo2, &frmFind::Combo2_Click}, {Combo3, &frmFind::Combo3_Click},
        {Combo4, &frmFind::Combo4_Click}, {Combo5, &frmFind::Combo5_Click}, {Combo6, &frmFind::Combo6_Click},
        {Combo7, &frmFind::Combo7_Click}, {Combo8, &frmFind::Combo8_Click}};
    // currentIndexChanged also fires for programmatic changes, which is why Load and Select block
    // these lists' signals while they fill and select.
    for (const auto& [combo, action] : lists)
        connect(combo, &QComboBox::currentIndexChanged, this, action);
    connect(Text1, &QLineEdit::textChanged, this, &frmFind::Text1_Change);

    // Direction 0 is Find Next and 1 is Find Prev; StartSearch stores it and closes the dialog,
    // and Cancel's reject leaves it empty.
    connect(Command1, &QPushButton::clicked, this, [this] { StartSearch(0); });
    connect(Command2, &QPushButton::clicked, this, [this] { StartSearch(1); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFind::ShowFind(cFind& ParentFind) {
    Load(ParentFind);
    CancelButton->setFocus();
    exec();

    // The dialog is gone before the search moves the markers or says that
    // nothing was found.
    const std::unique_ptr<cFind> edited = std::move(m_Find);
    // m_Find was moved into edited above, so WorkingCopy returns null from here on; without a
    // direction the working copy is dropped and the caller's search is not touched.
    if (!m_Direction) return;
    // The caller's search takes all settings of the working copy before it is run in the chosen
    // direction and marked valid.
    m_ParentFind->CopyFrom(*edited);
    m_ParentFind->Find(*m_Direction, false);
    m_ParentFind->SetValid(true);
}

// A new working copy each time, so edits from an earlier, cancelled showing do not carry over;
// m_Direction is cleared for the same reason.
void frmFind::Load(cFind& ParentFind) {
    m_ParentFind = &ParentFind;
    m_Find = std::make_unique<cFind>(m_TimingData, m_Desktop);
    m_Find->CopyFrom(ParentFind);
    m_Direction.reset();

    // Blocking matters here: adding the first item makes index 0 current, which would otherwise
    // run the list's action and overwrite the copied value before Select sets the real one.
    QComboBox* const all[] = {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8};
    for (QComboBox* combo : all) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
    for (QComboBox* combo : {Combo3, Combo5, Combo7}) {
        const QSignalBlocker quiet(combo);
        // List positions are PerfID indices; with no PerfIDs, a single placeholder item stands at
        // position 0.
        if (m_PerfIDData.NumberOfPerfIDs() == 0)
            combo->addItem("No PerfIDs");
        else
            for (std::int32_t p = 0; p < m_PerfIDData.NumberOfPerfIDs(); ++p)
                combo->addItem(QString::fromStdString(m_PerfIDData.Name(p)));
    }
    for (QComboBox* combo : {Combo4, Combo6, Combo8}) {
        const QSignalBlocker quiet(combo);
        // Positions 0 to 2 are the edge types, the same numbers SetEdge1 to SetEdge3 receive; the
        // operators below take 0 to 5 and the units 0 to 2.
        for (std::int32_t e = 0; e <= 2; ++e) combo->addItem(QString::fromStdString(cTimingData::EdgeTypeDesc(e)));
    }
    {
        const QSignalBlocker quiet(Combo1);
        for (std::int32_t op = 0; op <= 5; ++op)
            Combo1->addItem(QString::fromStdString(cFind::ConditionalOperatorTypeDesc(op)));
    }
    {
        const QSignalBlocker quiet(Combo2);
        for (std::int32_t unit = 0; unit <= 2; ++unit)
            Combo2->addItem(QString::fromStdString(cFind::UnitsTypeDesc(unit)));
    }

    // Any mode other than OneTime and FollowedBy shows Option6; the handler is called directly to
    // set the mode and to enable the matching controls.
    switch (ParentFind.SearchMode()) {
    case SearchModeType::OneTime:
        Option1->setChecked(true);
        Option1_Click();
        break;
    case SearchModeType::FollowedBy:
        Option2->setChecked(true);
        Option2_Click();
        break;
    default:
        Option6->setChecked(true);
        Option6_Click();
        break;
    }

    Select(Combo1, ParentFind.ConditionalOperator(), &frmFind::Combo1_Click);
    // The time is shown in NumberFormat::General form and then read back by Text1_Change, so the
    // working copy holds the value as parsed from that text.
    Text1->setText(QString::fromStdString(NumberFormat::General(ParentFind.Time())));
    Text1_Change();  // also when the text did not change
    Select(Combo2, ParentFind.Units(), &frmFind::Combo2_Click);
    Select(Combo3, ParentFind.PerfID1(), &frmFind::Combo3_Click);
    Select(Combo4, ParentFind.Edge1(), &frmFind::Combo4_Click);
    Select(Combo5, ParentFind.PerfID2(), &frmFind::Combo5_Click);
    Select(Combo6, ParentFind.Edge2(), &frmFind::Combo6_Click);
    Select(Combo7, ParentFind.PerfID3(), &frmFind::Combo7_Click);
    Select(Combo8, ParentFind.Edge3(), &frmFind::Combo8_Click);

    // Each showing starts at the beginning of the data, whatever the caller's search held; only a
    // click on Option4 or Option5 changes this.
    Option3->setChecked(true);
    m_Find->SetStartPosition(StartPositionType::StartOfData);
}

// Selects a position and runs the list's action. A position the list does not
// hold leaves it without a selection and the working copy's value as it was.
void frmFind::Select(QComboBox* Combo, std::int32_t Position, void (frmFind::*Action)()) {
    // The signals are blocked so that setCurrentIndex does not also run the action; the action
    // runs once, explicitly, below. Example: Combo2 holds 3 units, so Position 3 clears the
    // selection and SetUnits is not called.
    const QSignalBlocker quiet(Combo);
    if (Position < 0 || Position >= Combo->count()) {
        Combo->setCurrentIndex(-1);
        return;
    }
    Combo->setCurrentIndex(Position);
    (this->*Action)();
}

// Option1 disables all seven controls, Option2 enables State 2 and the condition, and Option6
// enables States 2 and 3 but not the condition; State 1's lists stay enabled.
void frmFind::EnableFollowers(bool State2, bool State3, bool Condition) {
    Combo5->setEnabled(State2);
    Combo6->setEnabled(State2);
    Combo7->setEnabled(State3);
    Combo8->setEnabled(State3);
    Combo1->setEnabled(Condition);
    Text1->setEnabled(Condition);
    Combo2->setEnabled(Condition);
}

void frmFind::Option1_Click() {
    m_Find->SetSearchMode(SearchModeType::OneTime);
    EnableFollowers(false, false, false);
}

void frmFind::Option2_Click() {
    m_Find->SetSearchMode(SearchModeType::FollowedBy);
    EnableFollowers(true, false, true);
}

void frmFind::Option6_Click() {
    m_Find->SetSearchMode(SearchModeType::FollowedByBefore);
    EnableFollowers(true, true, false);
}

void frmFind::Combo1_Click() {
    // Index -1 means no selection, as Select leaves it for an unknown position; the working copy
    // then keeps its value. The same holds for the lists below.
    if (Combo1->currentIndex() >= 0) m_Find->SetConditionalOperator(Combo1->currentIndex());
}

void frmFind::Combo2_Click() {
    if (Combo2->currentIndex() >= 0) m_Find->SetUnits(Combo2->currentIndex());
}

void frmFind::Combo3_Click() {
    if (Combo3->currentIndex() >= 0) m_Find->SetPerfID1(Combo3->currentIndex());
}

void frmFind::Combo4_Click() {
    if (Combo4->currentIndex() >= 0) m_Find->SetEdge1(Combo4->currentIndex());
}

void frmFind::Combo5_Click() {
    if (Combo5->currentIndex() >= 0) m_Find->SetPerfID2(Combo5->currentIndex());
}

void frmFind::Combo6_Click() {
    if (Combo6->currentIndex() >= 0) m_Find->SetEdge2(Combo6->currentIndex());
}

void frmFind::Combo7_Click() {
    if (Combo7->currentIndex() >= 0) m_Find->SetPerfID3(Combo7->currentIndex());
}

void frmFind::Combo8_Click() {
    if (Combo8->currentIndex() >= 0) m_Find->SetEdge3(Combo8->currentIndex());
}

void frmFind::Text1_Change() {
    // When Number gives an empty result, the working copy's time stays as it was.
    if (const std::optional<double> time = Text1->Number()) m_Find->SetTime(*time);
}

void frmFind::StartSearch(std::int32_t Direction) {
    // The direction is set before accept, so ShowFind sees it once exec returns.
    m_Direction = Direction;
    accept();
}

// Neither Enter nor Escape presses a button of this dialog.
void frmFind::keyPressEvent(QKeyEvent* event) {
    // Returning here keeps QDialog's own handler from rejecting on Escape; all other keys still go
    // to it.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
