// The main window: start-up, settings file, title, exit questions and the
// dispatch of its commands.
#include "ui/main/frmMain.h"

#include "acquisition/cAgt16700IF.h"
#include "model/Module1.h"
#include "model/cFind.h"
#include "model/FileMessages.h"
#include "model/cInifile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/Desktop.h"
#include "platform/IniDocument.h"
#include "platform/ProgramFolder.h"
#include "ui/dialogs/SetupSaveProcedures.h"
#include "ui/main/CommandContext.h"
#include "ui/main/CommandGuard.h"
#include "ui/main/DataFileCommands.h"
#include "ui/main/FileCommands.h"
#include "ui/main/KeyPreview.h"
#include "ui/main/RulerWidget.h"
#include "ui/main/SettingsPath.h"
#include "ui/main/TimelineController.h"
#include "ui/main/ViewPortBinding.h"
#include "ui/main/ViewToolsHelpCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QScrollBar>
#include <QToolBar>

namespace {

// The toolbar keys and the menu items whose commands they run.
struct ToolbarCommand {
    // Compared with the text of each toolbar action's data.
    const char* Key;
    // The object name of the menu QAction that MenuItem looks up.
    const char* MenuItem;
};

// Every toolbar click triggers the named menu item, so both reach a command through the same
// handler and guard; a key not listed here does nothing.
constexpr ToolbarCommand ToolbarCommands[] = {
    {"Open", "mnuFileOpen"},
    {"Save", "mnuFileSave"},
    {"Zoom100", "mnuViewZoom100"},
    {"ZoomIn", "mnuViewZoomIn"},
    {"ZoomOut", "mnuViewZoomOut"},
    {"Notes", "mnuViewNotes"},
    {"Find", "mnuToolsFind"},
    {"FindNext", "mnuToolsFindNext"},
    {"FindPrev", "mnuToolsFindPrev"},
    {"CollectData", "mnuToolsCollectData"},
    {"DownloadData", "mnuToolsDownloadData"},
    {"CPUUtilization", "mnuToolsCPUUtilization"},
    {"Statistics", "mnuToolsStatistics"},
    {"Properties", "mnuViewProperties"},
    {"Help", "mnuHelpContents"},
};

// Read by Load and written by Form_Unload, both in the program folder.
const char* const SettingsFile = "ZVR.ini";
const char* const SettingsSection = "Quevra";
// These keys hold setup file paths, passed through SettingsPath.
const char* const PerfIDSetupKey = "PerfID Setup";
const char* const Agt16700SetupKey = "Agt16700 Setup";

}  // namespace

// The window's pictures live in a resource file of a static library.
static void InitResources() { Q_INIT_RESOURCE(zvr); }

// m_Pitch combines twips per pixel with the screen's device pixel ratio. ConnectControls needs the
// toolbar, scroll bars and menu items that CreateControls makes, so it runs second.
frmMain::frmMain(Desktop& desktop, cPerfIDData& PerfIDData, cTimingData& TimingData, cNotes& Notes,
                 TwipScale Scale, QWidget* parent)
    : QMainWindow(parent),
      m_Desktop(desktop),
      m_PerfIDData(PerfIDData),
      m_TimingData(TimingData),
      m_Notes(Notes),
      m_Scale(Scale),
      m_Pitch(Scale.TwipsPerPixel(), devicePixelRatioF()) {
    InitResources();
    setWindowTitle("Quevra - Untitled");
    CreateControls();
    ConnectControls();
    // By default both savers open the save-procedure dialogs with this window as parent;
    // SetSetupSavers can replace them.
    m_SavePerfIDSetup = [this](cPerfIDData& table) { return SavePerfIDSetup(table, this, m_Desktop); };
    m_SaveAgt16700IFSetup = [this](cAgt16700IF& analyzer) {
        return SaveAgt16700IFSetup(analyzer, this, m_Desktop);
    };
}

frmMain::~frmMain() {
    // The viewport and its binding go before the controls they draw on.
    if (m_ViewPort) m_ViewPort->SetEvents(nullptr);
    // The trace widget refers to m_Surface, which goes before the children do.
    delete Picture1;
}

// findChild searches all descendants by object name and returns null when none matches; callers
// here use the result unchecked, so every name used in this file must exist.
QAction* frmMain::MenuItem(const char* Name) const { return findChild<QAction*>(Name); }

// A linear search over the toolbar's actions; the result is null when no action's data matches
// Key.
QAction* frmMain::ToolbarButton(const QString& Key) const {
    for (QAction* action : Toolbar1->actions()) {
        if (action->data().toString() == Key) return action;
    }
    return nullptr;
}

void frmMain::Run(const std::function<void()>& Command) { RunGuarded(m_Desktop, Command); }

void frmMain::SetTitle(const std::string& Name) {
    setWindowTitle(QString::fromStdString("Quevra - " + Name));
}

void frmMain::ConnectControls() {
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* button) { Toolbar1_ButtonClick(button); });

    // The context is built afresh for each command through the lambda, because FileCommandContext
    // dereferences m_ViewPort and m_Find, which exist only after Load.
    ConnectFileCommands(this, m_Desktop, [this] { return FileCommandContext(); });
    OnMenu("mnuFileExit", &frmMain::mnuFileExit);
    OnMenu("mnuViewZoomIn", &frmMain::mnuViewZoomIn);
    OnMenu("mnuViewZoomOut", &frmMain::mnuViewZoomOut);
    OnMenu("mnuViewZoom100", &frmMain::mnuViewZoom100);
    OnMenu("mnuViewShowExecThread", &frmMain::mnuViewShowExecThread);

    // The scroll bars exist before Load, so each handler checks m_Timeline first; value changes
    // run inside the guard, while slider moves and releases do not.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_Timeline) Run([this, value] { m_Timeline->HScrollChange(value); });
    });
    connect(HScroll1, &QScrollBar::sliderMoved, this, [this] {
        if (m_Timeline) m_Timeline->HScrollScroll();
    });
    connect(HScroll1, &QScrollBar::sliderReleased, this, [this] {
        if (m_Timeline) m_Timeline->HScrollRelease(HScroll1->sliderPosition());
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) { VScroll1_Change(value); });
    connect(VScroll1, &QScrollBar::sliderReleased, this, [this] { VScroll1_Release(); });

    new KeyPreview(this, [this](int key) { OnKeyPreview(key); });
}

// Valid only after Load, since it dereferences m_ViewPort and m_Find.
CommandContext frmMain::FileCommandContext() {
    return CommandContext{this, m_Desktop, m_PerfIDData, m_TimingData, m_Notes, *m_ViewPort, *m_Find,
                          m_DataFolder, m_ImportFolder,
                          [this](const std::string& name) { SetTitle(name); }, m_SavePerfIDSetup};
}

void frmMain::OnMenu(const char* Name, void (frmMain::*Handler)()) {
    // The member pointer is captured by value, so each connection calls its own handler inside the
    // command guard.
    connect(MenuItem(Name), &QAction::triggered, this, [this, Handler] { Run([this, Handler] { (this->*Handler)(); }); });
}

void frmMain::Toolbar1_ButtonClick(QAction* Button) {
    const QString key = Button->data().toString();
    for (const ToolbarCommand& command : ToolbarCommands) {
        if (key == QLatin1String(command.Key)) {
            MenuItem(command.MenuItem)->trigger();
            return;
        }
    }
}

// Layout comes first, so the viewport is initialized on controls that are already placed.
void frmMain::Load() {
    PlaceRowsAndScrollBars();  // the name column, the surface, the scroll bars
    InitBitTable();
    m_DataFolder = (ProgramFolder::Path() / "data").string();
    m_ImportFolder = m_DataFolder;
    m_PerfIDData.Reset();
    m_TimingData.Clear();

    // The chain is built in order: the viewport; the binding on the viewport and the data; the
    // controller on the binding, with this window as display; then the back-links from binding to
    // controller and from viewport to binding. Each link needs the object built before it.
    m_ViewPort = std::make_unique<cViewPort>(m_TimingData, m_PerfIDData, m_Desktop);
    m_ViewPort->Initialize(m_Surface, *this, *Ruler);
    m_Binding = std::make_unique<ViewPortBinding>(*m_ViewPort, m_TimingData);
    TimelineDisplay& display = *this;
    m_Timeline = std::make_unique<TimelineController>(*m_Binding, display);
    m_Timeline->SetGroupSeparator(QLocale().groupSeparator().toStdString());
    m_Binding->SetController(m_Timeline.get());
    m_ViewPort->SetEvents(m_Binding.get());

    m_Agt16700IF = std::make_unique<cAgt16700IF>();
    m_Agt16700IF->Reset();
    // Without the driver, collection and download are disabled on both the toolbar and the menu.
    if (!m_Agt16700IF->DriverInstalled()) {
        ToolbarButton("CollectData")->setEnabled(false);
        MenuItem("mnuToolsCollectData")->setEnabled(false);
        ToolbarButton("DownloadData")->setEnabled(false);
        MenuItem("mnuToolsDownloadData")->setEnabled(false);
    }

    // cFind must exist before the commands object, which takes a reference to it; cFind is then
    // given that object's find window.
    m_Find = std::make_unique<cFind>(m_TimingData, m_Desktop);
    m_ViewToolsHelp = std::make_unique<ViewToolsHelpCommands>(ViewToolsHelpContext{
        this, m_Desktop, m_PerfIDData, m_TimingData, m_Notes, *m_ViewPort, *m_Find, *m_Agt16700IF,
        [this](const std::string& name) { SetTitle(name); }, m_Scale});
    m_Find->Initialize(*m_ViewPort, &m_ViewToolsHelp->FindWindow());

    m_ViewPort->Reset();
    m_Notes.Clear();
    SetTitle("Untitled");
    // Runs after the reset and the title, so the loaded setups are not cleared again.
    LoadSetup((ProgramFolder::Path() / SettingsFile).string());

    // m_Loaded is set and pending events are handled before the window is shown and the surface
    // takes the focus.
    m_Loaded = true;
    m_Desktop.DoEvents();
    show();
    Picture1->setFocus();
}

void frmMain::LoadSetup(const std::string& Filename) {
    cInifile ini;
    ini.SetPath(Filename);
    ini.SetSection(SettingsSection);
    // A missing key gives an empty value, and an empty path skips that load. Example: with only
    // "PerfID Setup" present, only the PerfID table is loaded.
    ini.SetDefault("");

    ini.SetKey(PerfIDSetupKey);
    const std::string perfIDSetup = SettingsPath::FromValue(ini.Value());
    // A damaged setup must not keep the program from starting.
    if (!perfIDSetup.empty()) Run([&] { m_PerfIDData.LoadSetup(perfIDSetup, true); });

    ini.SetKey(Agt16700SetupKey);
    const std::string agt16700Setup = SettingsPath::FromValue(ini.Value());
    // Each load runs inside its own guard, so a failing PerfID setup does not stop the analyzer
    // setup from loading.
    if (!agt16700Setup.empty()) Run([&] { m_Agt16700IF->LoadSetup(agt16700Setup, m_Desktop); });
}

bool frmMain::SaveSetup(const std::string& Filename) {
    // Written whole in one step: the old file stays until the new one is complete.
    IniDocument settings;
    settings.Set(SettingsSection, PerfIDSetupKey, SettingsPath::ToValue(m_PerfIDData.SetupFilename()));
    // Before Load has made the analyzer, an empty path is written for it.
    settings.Set(SettingsSection, Agt16700SetupKey,
                 SettingsPath::ToValue(m_Agt16700IF ? m_Agt16700IF->SetupFilename() : std::string()));
    std::string failure;
    if (FileMessages::SaveIni(settings, Filename, failure)) return true;
    // failure holds the text that SaveIni reported, and that text is shown.
    FileMessages::Show(m_Desktop, failure);
    return false;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A collection or download keeps the window disabled: a close request
    // from the window manager waits until it has ended.
    if (m_ViewToolsHelp && m_ViewToolsHelp->AnalyzerBusy()) {
        event->ignore();
        return;
    }
    bool cancel = false;
    // A question step that failed keeps the window open: nothing is lost unasked.
    if (!RunGuarded(m_Desktop, [&] { cancel = Form_QueryUnload(); })) cancel = true;
    if (cancel) {
        event->ignore();
        return;
    }
    // The settings file is written inside the guard; the close is accepted even if that write
    // fails.
    Run([&] { Form_Unload(); });
    event->accept();
}

bool frmMain::Form_QueryUnload() {
    // An offer that returns false keeps the window open and skips the questions after it. The
    // order is the PerfID setup, then the analyzer setup, then the notes.
    if (!OfferToSavePerfIDSetup(m_Desktop, m_PerfIDData, [this] {
            // An empty saver saves nothing.
            if (m_SavePerfIDSetup) m_SavePerfIDSetup(m_PerfIDData);
        }))
        return true;
    if (m_Agt16700IF && !OfferToSaveAgt16700IFSetup(m_Desktop, *m_Agt16700IF, [this] {
            if (m_SaveAgt16700IFSetup) m_SaveAgt16700IFSetup(*m_Agt16700IF);
        }))
        return true;
    // After the setups: saving the notes makes the table the data file's.
    return !OfferToSaveNotes(FileCommandContext());
}

// The same path that Load reads.
void frmMain::Form_Unload() { SaveSetup((ProgramFolder::Path() / SettingsFile).string()); }

// close goes through closeEvent, so Exit asks the same questions as closing the window.
void frmMain::mnuFileExit() { close(); }

// The zoom commands act through the timeline controller, which exists only after Load.
void frmMain::mnuViewZoomIn() { m_Timeline->ZoomIn(); }

void frmMain::mnuViewZoomOut() { m_Timeline->ZoomOut(); }

void frmMain::mnuViewZoom100() { m_Timeline->Zoom100(); }

void frmMain::mnuViewShowExecThread() {
    // The item checks and unchecks itself before this runs.
    m_ViewPort->EnableDrawExecThread(MenuItem("mnuViewShowExecThread")->isChecked());
}

// Drawing runs inside the command guard, like the menu commands.
void frmMain::Redraw() {
    Run([this] { m_ViewPort->Draw(); });
}

// Both savers are taken by value and moved in; an empty function turns off that save at exit.
void frmMain::SetSetupSavers(PerfIDSetupSaver PerfIDSaver, Agt16700SetupSaver Agt16700Saver) {
    m_SavePerfIDSetup = std::move(PerfIDSaver);
    m_SaveAgt16700IFSetup = std::move(Agt16700Saver);
}
