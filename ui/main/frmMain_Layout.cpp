// The main window's controls and the layout rules applied at every size change.
#include "ui/main/frmMain.h"

#include "model/Module1.h"
#include "platform/Desktop.h"
#include "platform/qt/ScreenFit.h"
#include "ui/main/MainMenu.h"
#include "ui/main/MainToolbar.h"
#include "ui/main/MenuKeyboard.h"
#include "ui/main/RasterWidget.h"
#include "ui/main/RulerWidget.h"
#include "ui/main/StatusTabs.h"
#include "ui/main/WholeRowScrollBar.h"

#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int InitialClientWidthTwips = 10935;
constexpr int InitialClientHeightTwips = 7950;
constexpr int ToolbarBandTwips = 570;
constexpr int StatusBandTwips = 975;
constexpr int RulerLabels = 10;
// The widest ruler label of views up to 1000 minutes, with a blank to keep
// it apart from the next.
constexpr double WidestRulerLabelUs = 999.999 * 60e6;

// Sets a geometry unless the platform would refuse it (a negative size).
void Place(QWidget* widget, int left, int top, int width, int height) {
    if (width < 0 || height < 0) return;
    widget->setGeometry(left, top, width, height);
}

}  // namespace

void frmMain::CreateControls() {
    setWindowIcon(QIcon(":/app.png"));
    BuildMainMenu(menuBar(), this);
    EnableMenuKeyboard(this);

    m_Client = new QWidget(this);
    m_Client->setObjectName("frmMainClient");
    setCentralWidget(m_Client);

    // Cool bar: the toolbar band, then the status band on a row of its own.
    CoolBar1 = new QWidget(m_Client);
    CoolBar1->setObjectName("CoolBar1");
    auto* bands = new QVBoxLayout(CoolBar1);
    bands->setContentsMargins(2, 2, 2, 2);
    bands->setSpacing(2);
    Toolbar1 = new QToolBar(CoolBar1);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMinimumHeight(m_Scale.Px(ToolbarBandTwips));
    BuildMainToolbar(Toolbar1);
    bands->addWidget(Toolbar1);
    SSTab1 = new QTabWidget(CoolBar1);
    SSTab1->setObjectName("SSTab1");
    SSTab1->setMinimumHeight(m_Scale.Px(StatusBandTwips));
    SSTab1->setFixedHeight(m_Scale.Px(StatusBandTwips));
    // The status fields fit the widest window the screen holds.
    const int statusFrame = 2 * bands->contentsMargins().left() +
                            2 * SSTab1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int statusWidth =
        BuildStatusTabs(SSTab1, m_Scale, ScreenFit::LargestSize(this).width() - statusFrame) + statusFrame;
    bands->addWidget(SSTab1);

    Ruler = new RulerWidget(m_Scale, m_Client);
    Ruler->setObjectName("Ruler");
    Ruler->installEventFilter(this);

    ScrollBarContainer = new QWidget(m_Client);
    ScrollBarContainer->setObjectName("ScrollBarContainer");
    ViewPortContainer = new QWidget(ScrollBarContainer);
    ViewPortContainer->setObjectName("ViewPortContainer");

    for (int i = 0; i < MaxRows; ++i) {
        QLabel* label = new QLabel(ViewPortContainer);
        label->setObjectName(QString("Label1_%1").arg(i));
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Window);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Label1[i] = label;
    }

    // The trace surface: black, measured in pixels, shown by this widget.
    Picture1 = new RasterWidget(m_Surface, ViewPortContainer);
    // A new size clears the surface, and the ruler's labels follow its width.
    connect(Picture1, &RasterWidget::Resized, this, &frmMain::RequestRedraw);
    Picture1->setObjectName("Picture1");
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);  // the mouse goes to the timeline controller
    m_Surface.SetBackColor(0x000000);
    // One row of the surface is one label.
    Picture1->SetVerticalScale(m_Pitch.Pixels(), TimelineRows::RowHeightTwips);

    VScroll1 = new WholeRowScrollBar(ScrollBarContainer);
    VScroll1->setObjectName("VScroll1");
    HScroll1 = new QScrollBar(Qt::Horizontal, ScrollBarContainer);
    HScroll1->setObjectName("HScroll1");
    // The view follows the thumb only when it is released.
    HScroll1->setTracking(false);
    VScroll1->setFixedWidth(m_Scale.Px(ScrollBarTwips));
    HScroll1->setFixedHeight(m_Scale.Px(ScrollBarTwips));
    // The pointer on the surface's edges may go to them.
    VScroll1->installEventFilter(this);
    HScroll1->installEventFilter(this);

    m_Client->installEventFilter(this);
    CoolBar1->installEventFilter(this);
    ScrollBarContainer->installEventFilter(this);
    ViewPortContainer->installEventFilter(this);

    const int label = Ruler->fontMetrics().horizontalAdvance(
        " " + QString::fromStdString(FormatTime(WidestRulerLabelUs)) + " ");
    // Wide enough for the ruler's ten labels side by side and for every
    // status field.
    const int clientWidth =
        std::max({m_Scale.Px(InitialClientWidthTwips),
                  m_Scale.Px(NameWidthTwips) + m_Scale.Px(ScrollBarTwips) + RulerLabels * label, statusWidth});
    ScreenFit::Resize(this, QSize(clientWidth, m_Scale.Px(InitialClientHeightTwips) + menuBar()->sizeHint().height()));
    // The smallest window shows the toolbar (the buttons that do not fit
    // behind its extension button), the status tabs side by side, the name
    // column, the ruler, a row and the time scroll bar.
    const int minimumWidth = std::max(SSTab1->tabBar()->sizeHint().width() + statusFrame,
                                      m_Scale.Px(NameWidthTwips) + m_Scale.Px(ScrollBarTwips));
    const int minimumHeight = menuBar()->sizeHint().height() + CoolBar1->sizeHint().height() +
                              m_Scale.Px(RulerHeightTwips) + m_Pitch.Pixels() + m_Scale.Px(ScrollBarTwips);
    ScreenFit::SetMinimumSize(this, QSize(minimumWidth, minimumHeight));
}

// Start-up steps 1 to 6: the name column, the trace surface, the containers
// and the scroll bars.
void frmMain::PlaceRowsAndScrollBars() {
    const int rowHeight = m_Pitch.Pixels();
    const int nameWidth = m_Scale.Px(NameWidthTwips);
    for (int i = 0; i < MaxRows; ++i) {
        Label1[i]->setGeometry(0, i * rowHeight, nameWidth, rowHeight);
        Label1[i]->show();
    }
    const int surfaceHeight = MaxRows * rowHeight;
    Picture1->setGeometry(nameWidth, 0, Picture1->width(), surfaceHeight);
    ViewPortContainer->setGeometry(0, 0, ViewPortContainer->width(), surfaceHeight);
    VScroll1->raise();
    HScroll1->raise();

    VScroll1->setEnabled(true);
    VScroll1->setSingleStep(RowTwips);
    SetRowPage();
    VScroll1->setRange(0, RowScrollMaximum(ScrollBarContainer->height()));

    HScroll1->setEnabled(false);
    HScroll1->setRange(0, 32767);
}

// A page of rows is 16 rows, or the whole rows in view above the time scroll
// bar where fewer fit, so that paging never skips a row.
void frmMain::SetRowPage() {
    const int inView = (ScrollBarContainer->height() - HScroll1->height()) / m_Pitch.Pixels();
    VScroll1->setPageStep(std::clamp(inView, 1, RowsPerPage) * RowTwips);
}

// The row scroll bar's maximum for rows shown RowsHeight pixels high: the
// top of the page that shows the last row whole, a whole row, so that every
// position the keys, the track and the arrows reach has a whole row at the
// top; below the last row the rest of the page stays blank.
int frmMain::RowScrollMaximum(int RowsHeight) const {
    const int inView = std::max(RowsHeight, 0) / m_Pitch.Pixels();
    return std::max(MaxRows - inView, 0) * RowTwips;
}

void frmMain::Form_Resize() {
    if (isMinimized()) return;
    CoolBar1->setGeometry(0, 0, m_Client->width(), CoolBar1->sizeHint().height());
    PlaceRulerAndScrollContainer();
    m_Desktop.DoEvents();

    const QSize outer = frameGeometry().size();
    if (outer.width() == LastWidth && outer.height() == LastHeight) return;
    if (m_Loaded) Redraw();
    LastWidth = outer.width();
    LastHeight = outer.height();
}

// The ruler lines up with the trace surface: right of the name column, as
// wide as the surface.
void frmMain::PlaceRulerAndScrollContainer() {
    const int scaleWidth = m_Client->width();
    const int scaleHeight = m_Client->height();
    const int nameWidth = Label1[0]->width();
    const int rulerTop = CoolBar1->y() + CoolBar1->height();
    const int rulerHeight = m_Scale.Px(RulerHeightTwips);
    Place(Ruler, nameWidth, rulerTop, scaleWidth - nameWidth - VScroll1->width(), rulerHeight);
    const int containerTop = rulerTop + rulerHeight;
    Place(ScrollBarContainer, 0, containerTop, scaleWidth, scaleHeight - containerTop);
}

void frmMain::ScrollBarContainer_Resize() {
    const int sw = ScrollBarContainer->width();
    const int sh = ScrollBarContainer->height();
    const int vsw = VScroll1->width();
    const int hsh = HScroll1->height();
    Place(ViewPortContainer, 0, -m_Pitch.Px(VScroll1->value()), sw - vsw,
          ViewPortContainer->height());
    Place(VScroll1, sw - vsw, 0, vsw, sh - hsh);
    Place(HScroll1, 0, sh - hsh, sw - vsw, hsh);
    SetRowPage();
    // The last row can be scrolled up to above the time scroll bar.
    VScroll1->setRange(0, RowScrollMaximum(sh - hsh));
}

void frmMain::ViewPortContainer_Resize() {
    const int left = Picture1->x();
    Place(Picture1, left, Picture1->y(), ViewPortContainer->width() - left,
          Picture1->height());
}

void frmMain::OnCoolBarResize() { PlaceRulerAndScrollContainer(); }

// The surface and the ruler lose their drawing when their size changes; one
// redraw, once the pending layout has run, paints both again.
void frmMain::RequestRedraw() {
    if (!m_Loaded || m_RedrawRequested) return;
    m_RedrawRequested = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_RedrawRequested = false;
            Redraw();
        },
        Qt::QueuedConnection);
}

void frmMain::VScroll1_Change(int Value) {
    ViewPortContainer->move(0, -m_Pitch.Px(Value));
}

// The rows follow the thumb while it is dragged; let go, it settles on the
// nearest whole row.
void frmMain::VScroll1_Release() {
    const int rows = static_cast<int>(std::lround(static_cast<double>(VScroll1->value()) / RowTwips));
    VScroll1->setValue(rows * RowTwips);
}
