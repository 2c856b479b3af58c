// The "Agilent 16700 Setup" page of frmProperties: its widgets and how they
// reach Agt16700SetupPage.

#include "ui/dialogs/frmProperties.h"

#include "ui/dialogs/Agt16700SetupPage.h"
#include "ui/dialogs/PropertiesControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using PropertiesControls::Button;
using PropertiesControls::Caption;
using PropertiesControls::ShowText;

// Builds an unparented line edit whose object name is the member it is stored in. The minimum
// width of 220 keeps the name, label and file fields readable when the grid squeezes its columns.
QLineEdit* TextBox(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(220);
    return edit;
}

// Fills the list with "1" up to Agt16700SetupPage::NumberItems, so item index k shows the value k
// + 1: index 0 is "1", index 2 is "3". The index, not the shown value, is what StatesChosen and
// BitsChosen receive and what the view's StatesItem and BitsItem give back.
QComboBox* NumberList(const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    for (int value = 1; value <= Agt16700SetupPage::NumberItems; ++value)
        list->addItem(QString::number(value));
    return list;
}

// Selects an item with the list's signals blocked, so a selection made while showing the view
// emits none of the list's signals.
void ShowItem(QComboBox* list, int item) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(item);
}

}  // namespace

// Creates every widget of the page and stores it in its frmProperties member. ConnectAgt16700Page
// and ShowAgt16700View dereference those members, so this must run first. Widgets are created
// without a parent and become children of the page once the page's layout, holding all the nested
// layouts, is installed.
QWidget* frmProperties::BuildAgt16700Page() {
    auto* page = new QWidget;

    Text4 = TextBox("Text4");
    Text8 = TextBox("Text8");
    Command13 = Button("Command13", "Browse...");
    Text5 = TextBox("Text5");
    Command3 = Button("Command3", "Browse...");
    Text6 = TextBox("Text6");
    Command4 = Button("Command4", "Browse...");
    Text7 = TextBox("Text7");
    Command14 = Button("Command14", "Load Config");

    // Five rows: a caption in column 0, its field in column 1, and a button in column 2. The
    // network name row has no button.
    auto* fields = new QGridLayout;
    fields->addWidget(Caption("Label5", "Network Name/Address:"), 0, 0);
    fields->addWidget(Text4, 0, 1);
    fields->addWidget(Caption("Label9", "Module:"), 1, 0);
    fields->addWidget(Text8, 1, 1);
    fields->addWidget(Command13, 1, 2);
    fields->addWidget(Caption("Label6", "Data Label:"), 2, 0);
    fields->addWidget(Text5, 2, 1);
    fields->addWidget(Command3, 2, 2);
    fields->addWidget(Caption("Label7", "Time Label:"), 3, 0);
    fields->addWidget(Text6, 3, 1);
    fields->addWidget(Command4, 3, 2);
    fields->addWidget(Caption("Label8", "Config Filename:"), 4, 0);
    fields->addWidget(Text7, 4, 1);
    fields->addWidget(Command14, 4, 2);

    auto* mode = new QGroupBox("Collection Mode");
    Option1 = new QRadioButton("Single State Per ID");
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Multiple States Per ID");
    Option2->setObjectName("Option2");
    // ClickFocus lets the radio buttons take focus from the mouse but not from Tab.
    for (QRadioButton* option : {Option1, Option2}) option->setFocusPolicy(Qt::ClickFocus);
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->addWidget(Option1);
    modeLayout->addWidget(Option2);

    // These widgets are kept as members so ShowAgt16700View can enable or disable the whole group
    // at once.
    auto* multiple = new QGroupBox("Multiple States Per ID Config");
    Combo1 = NumberList("Combo1");
    Combo2 = NumberList("Combo2");
    Label11 = Caption("Label11", "States Per ID");
    Label12 = Caption("Label12", "Bits Per State");
    Label10 = Caption("Label10", "Sync Label:");
    Text9 = TextBox("Text9");
    Command17 = Button("Command17", "Browse...");
    auto* multipleLayout = new QGridLayout(multiple);
    multipleLayout->addWidget(Combo1, 0, 0);
    multipleLayout->addWidget(Label11, 0, 1);
    multipleLayout->addWidget(Combo2, 1, 0);
    multipleLayout->addWidget(Label12, 1, 1);
    multipleLayout->addWidget(Label10, 2, 0);
    multipleLayout->addWidget(Text9, 2, 1);
    multipleLayout->addWidget(Command17, 2, 2);

    auto* frames = new QHBoxLayout;
    frames->addWidget(mode);
    frames->addWidget(multiple);

    Command15 = Button("Command15", "Reset");
    Command10 = Button("Command10", "Save Setup");
    Command9 = Button("Command9", "Load Setup");
    auto* setup = new QHBoxLayout;
    setup->addWidget(Command15);
    setup->addStretch();
    setup->addWidget(Command10);
    setup->addWidget(Command9);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addLayout(frames);
    // The stretch keeps the Reset, Save Setup and Load Setup row at the bottom of the page when
    // the page is taller than its contents.
    layout->addStretch();
    layout->addLayout(setup);
    return page;
}

// Each adapter turns a member function pointer of Agt16700SetupPage into a slot. On each signal
// the slot hands OnAgt16700Page a callable that invokes that member on the Page it is given.
// onText converts the text to std::string and captures it by value, and onItem captures the item
// index. `on` serves signals whose arguments are dropped.
void frmProperties::ConnectAgt16700Page() {
    using Page = Agt16700SetupPage;
    const auto on = [this](auto handler) {
        return [this, handler] { OnAgt16700Page([handler](Page& page) { (page.*handler)(); }); };
    };
    const auto onText = [this](auto handler) {
        return [this, handler](const QString& text) {
            OnAgt16700Page([handler, text](Page& page) { (page.*handler)(text.toStdString()); });
        };
    };
    const auto onItem = [this](auto handler) {
        return [this, handler](int item) {
            OnAgt16700Page([handler, item](Page& page) { (page.*handler)(item); });
        };
    };

    // textEdited is emitted only for edits made by the user, not for setText, so refreshing the
    // fields in ShowAgt16700View does not come back here.
    connect(Text4, &QLineEdit::textEdited, this, onText(&Page::NameChanged));
    connect(Text8, &QLineEdit::textEdited, this, onText(&Page::ModuleChanged));
    connect(Text5, &QLineEdit::textEdited, this, onText(&Page::DataLabelChanged));
    connect(Text6, &QLineEdit::textEdited, this, onText(&Page::TimeLabelChanged));
    connect(Text9, &QLineEdit::textEdited, this, onText(&Page::SyncLabelChanged));
    connect(Text7, &QLineEdit::textEdited, this, onText(&Page::ConfigChanged));
    // clicked and activated fire only on user action. setChecked and setCurrentIndex in
    // ShowAgt16700View therefore do not re-enter the page.
    connect(Option1, &QRadioButton::clicked, this, on(&Page::SingleClicked));
    connect(Option2, &QRadioButton::clicked, this, on(&Page::MultipleClicked));
    connect(Combo1, &QComboBox::activated, this, onItem(&Page::StatesChosen));
    connect(Combo2, &QComboBox::activated, this, onItem(&Page::BitsChosen));
    connect(Command13, &QPushButton::clicked, this, on(&Page::BrowseModuleClicked));
    connect(Command3, &QPushButton::clicked, this, on(&Page::BrowseDataLabelClicked));
    connect(Command4, &QPushButton::clicked, this, on(&Page::BrowseTimeLabelClicked));
    connect(Command17, &QPushButton::clicked, this, on(&Page::BrowseSyncLabelClicked));
    connect(Command14, &QPushButton::clicked, this, on(&Page::LoadConfigClicked));
    connect(Command15, &QPushButton::clicked, this, on(&Page::ResetClicked));
    connect(Command10, &QPushButton::clicked, this, on(&Page::SaveSetupClicked));
    connect(Command9, &QPushButton::clicked, this, on(&Page::LoadSetupClicked));
}

// Does nothing until the page object exists. Otherwise it copies the view's texts and selections
// into the widgets and then applies its enable flags.
void frmProperties::ShowAgt16700View() {
    if (!m_Agt16700Page) return;
    const Agt16700PageView& view = m_Agt16700Page->View();
    ShowText(Text4, view.NameText);
    ShowText(Text8, view.ModuleText);
    ShowText(Text5, view.DataLabelText);
    ShowText(Text6, view.TimeLabelText);
    ShowText(Text9, view.SyncLabelText);
    ShowText(Text7, view.ConfigText);
    ShowItem(Combo1, view.StatesItem);
    ShowItem(Combo2, view.BitsItem);
    {
        // Both buttons are blocked because checking one auto-exclusive radio button unchecks the
        // other, which then signals as well.
        const QSignalBlocker block1(Option1);
        const QSignalBlocker block2(Option2);
        (view.Multiple ? Option2 : Option1)->setChecked(true);
    }

    Command13->setEnabled(view.ModuleBrowseEnabled);
    // Load Config follows the same flag as the module Browse button.
    Command14->setEnabled(view.ModuleBrowseEnabled);
    Command3->setEnabled(view.LabelBrowseEnabled);
    Command4->setEnabled(view.LabelBrowseEnabled);
    Command17->setEnabled(view.SyncBrowseEnabled);
    // The captions are disabled along with the controls, so the whole "Multiple States Per ID"
    // group greys out together.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, Label11, Label12, Text9, Label10})
        w->setEnabled(view.MultipleConfigEnabled);
}
