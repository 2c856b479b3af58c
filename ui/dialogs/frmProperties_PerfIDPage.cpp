// The "Performance ID Setup" page of frmProperties: its widgets and how they
// reach PerfIDSetupPage.

#include "ui/dialogs/frmProperties.h"

#include "platform/qt/RgbColor.h"
#include "ui/dialogs/PerfIDSetupPage.h"
#include "ui/dialogs/PropertiesControls.h"
#include "ui/main/TypedKeyFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using PropertiesControls::Button;
using PropertiesControls::Caption;
using PropertiesControls::ShowText;

// Selects which picture DrawPicture paints.
enum class Picture { Add, Delete, Up, Down };

// The pictures of the four list buttons.
QIcon DrawPicture(Picture picture) {
    // The pictures are drawn on a transparent 16 by 16 pixmap, in pixel coordinates.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::Add:
        // Two 3 pixel bars, at x 7 to 9 and y 7 to 9, cross near the centre to form a plus sign.
        painter.fillRect(7, 2, 3, 12, QColor(0, 128, 0));
        painter.fillRect(2, 7, 12, 3, QColor(0, 128, 0));
        break;
    case Picture::Delete:
        painter.setPen(QPen(QColor(192, 0, 0), 2.5));
        painter.drawLine(3, 3, 13, 13);
        painter.drawLine(13, 3, 3, 13);
        break;
    case Picture::Up:
    case Picture::Down: {
        QPainterPath arrow;
        const bool up = picture == Picture::Up;
        // Up and Down share one triangle mirrored vertically. Up has its tip at (8, 3) and its
        // base at y 12. Down has its tip at (8, 13) and its base at y 4.
        arrow.moveTo(8, up ? 3 : 13);
        arrow.lineTo(14, up ? 12 : 4);
        arrow.lineTo(2, up ? 12 : 4);
        arrow.closeSubpath();
        painter.fillPath(arrow, QColor(0, 0, 160));
        break;
    }
    }
    return QIcon(pixmap);
}

// Builds a named tool button whose icon is painted by DrawPicture, with the given tool tip.
QToolButton* PictureButton(const char* name, Picture picture, const char* toolTip) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(DrawPicture(picture));
    button->setToolTip(toolTip);
    return button;
}

QCheckBox* CheckBox(const char* name, const char* caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

QLineEdit* TextBox(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// Ticks or clears the box with its signals blocked. Only clicked is connected, and that signal
// comes from the user.
void ShowCheck(QCheckBox* box, bool ticked) {
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

}  // namespace

// Creates and lays out every widget of the page and stores each in its frmProperties member.
// ConnectPerfIDPage and ShowPerfIDView use those members, so this must run first. Nested layouts
// become the page's once the outer layout is installed on it.
QWidget* frmProperties::BuildPerfIDPage() {
    auto* page = new QWidget;

    List1 = new QListWidget;
    List1->setObjectName("List1");
    // With single selection, the current row names the one PerfID whose fields the editors show.
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    Command5 = PictureButton("Command5", Picture::Add, "Add New Performance ID");
    Command6 = PictureButton("Command6", Picture::Delete, "Delete Performance ID");
    Command7 = PictureButton("Command7", Picture::Up, "Move Performance ID Up");
    Command8 = PictureButton("Command8", Picture::Down, "Move Performance ID Down");

    Text1 = TextBox("Text1");
    Text2 = TextBox("Text2");
    Text3 = TextBox("Text3");
    Label3 = Caption("Label3", "Exit:");
    Picture1 = new QFrame;
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::Box);
    // A fixed 40 by 20 box. With auto-fill on, its palette's Window colour paints it, and
    // ShowPerfIDView sets that colour from the view. The pointing cursor marks it as clickable.
    // Its events are routed through this dialog below.
    Picture1->setFixedSize(40, 20);
    Picture1->setAutoFillBackground(true);
    Picture1->setCursor(Qt::PointingHandCursor);
    Check1 = CheckBox("Check1", "Include in CPU Calculations");
    Check2 = CheckBox("Check2", "Hide");
    Check5 = CheckBox("Check5", "Auto Hide");
    Check3 = CheckBox("Check3", "Auto Set Bit For Exit");
    Combo3 = new QComboBox;
    Combo3->setObjectName("Combo3");
    // Items 0 to 31, so an item's index equals the bit number it shows: index 5 is "5". The lists
    // on the 16700 page are offset by one instead.
    for (int bit = 0; bit < 32; ++bit) Combo3->addItem(QString::number(bit));
    Command1 = Button("Command1", "Hide All");
    Command2 = Button("Command2", "Show All");
    Command16 = Button("Command16", "Reset");
    Command11 = Button("Command11", "Save Setup");
    Command12 = Button("Command12", "Load Setup");

    auto* listButtons = new QHBoxLayout;
    for (QToolButton* button : {Command5, Command6, Command7, Command8}) listButtons->addWidget(button);
    listButtons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(List1);
    left->addLayout(listButtons);

    auto* editors = new QGridLayout;
    editors->addWidget(Caption("Label1", "Name:"), 0, 0);
    // The text fields span columns 1 and 2, so they line up over the colour box and its caption.
    editors->addWidget(Text1, 0, 1, 1, 2);
    editors->addWidget(Caption("Label2", "Entry:"), 1, 0);
    editors->addWidget(Text2, 1, 1, 1, 2);
    editors->addWidget(Label3, 2, 0);
    editors->addWidget(Text3, 2, 1, 1, 2);
    editors->addWidget(Picture1, 3, 1);
    editors->addWidget(Caption("Label4", " Color"), 3, 2);
    editors->addWidget(Check1, 4, 0, 1, 3);
    editors->addWidget(Check2, 5, 0, 1, 3);

    auto* options = new QGridLayout;
    options->addWidget(Check5, 0, 0);
    options->addWidget(Check3, 1, 0);
    options->addWidget(Combo3, 1, 1);
    options->addWidget(Command1, 2, 0);
    options->addWidget(Command2, 2, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(editors);
    right->addSpacing(8);
    right->addLayout(options);
    right->addStretch();

    auto* setup = new QHBoxLayout;
    setup->addWidget(Command16);
    setup->addStretch();
    setup->addWidget(Command11);
    setup->addWidget(Command12);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addLayout(setup);

    // Events of the three edits and of Picture1 pass through this dialog's eventFilter before
    // reaching them.
    for (QLineEdit* edit : {Text1, Text2, Text3}) edit->installEventFilter(this);
    for (QLineEdit* edit : {Text2, Text3}) {
        // The Entry and Exit fields check each typed key with AcceptsHexKey. They pass the field's
        // current length and whether a selection would be replaced. A key it refuses beeps, and
        // the filter is told false.
        TypedKeyFilter::Install(edit, [](char32_t typed, const QLineEdit& field) {
            if (PerfIDSetupPage::AcceptsHexKey(typed, static_cast<int>(field.text().size()), field.hasSelectedText()))
                return true;
            QApplication::beep();
            return false;
        });
    }
    Picture1->installEventFilter(this);
    return page;
}

// Each adapter turns a PerfIDSetupPage member function into a slot that hands OnPerfIDPage a
// callable invoking it. onText converts the text to std::string, and onCheck passes the box's new
// state from clicked(bool).
void frmProperties::ConnectPerfIDPage() {
    using Page = PerfIDSetupPage;
    const auto on = [this](auto handler) {
        return [this, handler] { OnPerfIDPage([handler](Page& page) { (page.*handler)(); }); };
    };
    const auto onText = [this](auto handler) {
        return [this, handler](const QString& text) {
            OnPerfIDPage([handler, text](Page& page) { (page.*handler)(text.toStdString()); });
        };
    };
    const auto onCheck = [this](auto handler) {
        return [this, handler](bool ticked) {
            OnPerfIDPage([handler, ticked](Page& page) { (page.*handler)(ticked); });
        };
    };

    // currentRowChanged is also emitted for changes made by code, and gives -1 when there is no
    // current row. ShowPerfIDView blocks the list while it rebuilds, so only user selections reach
    // SelectRow.
    connect(List1, &QListWidget::currentRowChanged, this,
            [this](int row) { OnPerfIDPage([row](Page& page) { page.SelectRow(row); }); });
    connect(Text1, &QLineEdit::textEdited, this, onText(&Page::NameChanged));
    connect(Text2, &QLineEdit::textEdited, this, onText(&Page::EntryChanged));
    connect(Text3, &QLineEdit::textEdited, this, onText(&Page::ExitChanged));
    // clicked carries the state the user just gave the box. Updates made by ShowCheck emit
    // nothing.
    connect(Check1, &QCheckBox::clicked, this, onCheck(&Page::CalcCpuClicked));
    connect(Check2, &QCheckBox::clicked, this, onCheck(&Page::HideClicked));
    connect(Check5, &QCheckBox::clicked, this, onCheck(&Page::AutoHideClicked));
    connect(Check3, &QCheckBox::clicked, this, onCheck(&Page::AutoSetBitClicked));
    connect(Combo3, &QComboBox::activated, this,
            [this](int item) { OnPerfIDPage([item](Page& page) { page.BitChosen(item); }); });
    connect(Command1, &QPushButton::clicked, this, on(&Page::HideAllClicked));
    connect(Command2, &QPushButton::clicked, this, on(&Page::ShowAllClicked));
    connect(Command16, &QPushButton::clicked, this, on(&Page::ResetClicked));
    // The page handles the add first. Then focus moves to Name with its text selected, so the user
    // types over it.
    connect(Command5, &QToolButton::clicked, this, [this] {
        OnPerfIDPage([](Page& page) { page.AddClicked(); });
        Text1->setFocus(Qt::OtherFocusReason);  // "New PerfID" selected for typing over
        Text1->selectAll();
    });
    connect(Command6, &QToolButton::clicked, this, on(&Page::DeleteClicked));
    connect(Command7, &QToolButton::clicked, this, on(&Page::MoveUpClicked));
    connect(Command8, &QToolButton::clicked, this, on(&Page::MoveDownClicked));
    connect(Command11, &QPushButton::clicked, this, on(&Page::SaveSetupClicked));
    connect(Command12, &QPushButton::clicked, this, on(&Page::LoadSetupClicked));
}

// Does nothing until the page object exists. The list is brought in line with view.Rows in place
// instead of being cleared. For example, with 5 items and 3 rows, items 4 and 3 are removed from
// the end. Then rows 0 to 2 are renamed only where their text differs, and missing rows are
// appended.
void frmProperties::ShowPerfIDView() {
    if (!m_PerfIDPage) return;
    const PerfIDPageView& view = m_PerfIDPage->View();
    {
        const QSignalBlocker block(List1);
        const int rows = static_cast<int>(view.Rows.size());
        while (List1->count() > rows) delete List1->takeItem(List1->count() - 1);
        for (int row = 0; row < rows; ++row) {
            const QString name = QString::fromStdString(view.Rows[static_cast<std::size_t>(row)]);
            if (row >= List1->count())
                List1->addItem(name);
            else if (List1->item(row)->text() != name)
                List1->item(row)->setText(name);
        }
        // The selected row is set while signals are still blocked, so setting it does not call
        // SelectRow back.
        List1->setCurrentRow(view.Selected);
    }
    ShowText(Text1, view.NameText);
    ShowText(Text2, view.EntryText);
    ShowText(Text3, view.ExitText);
    ShowCheck(Check1, view.CalcCpu);
    ShowCheck(Check2, view.Hidden);
    ShowCheck(Check5, view.AutoHide);
    ShowCheck(Check3, view.AutoSetBitForExit);
    {
        const QSignalBlocker block(Combo3);
        Combo3->setCurrentIndex(view.BitItem);
    }
    // The swatch colour goes into the Window role, which auto-fill paints.
    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window, RgbToQColor(view.Color));
    Picture1->setPalette(palette);

    Command5->setEnabled(view.AddEnabled);
    Command6->setEnabled(view.DeleteEnabled);
    Command7->setEnabled(view.UpEnabled);
    Command8->setEnabled(view.DownEnabled);
    // Hide, Hide All and Show All share one flag. The Exit field and its caption share another.
    Check2->setEnabled(view.HideEnabled);
    Command1->setEnabled(view.HideEnabled);
    Command2->setEnabled(view.HideEnabled);
    Text3->setEnabled(view.ExitEnabled);
    Label3->setEnabled(view.ExitEnabled);
}
