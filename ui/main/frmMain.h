#pragma once

#include "model/TimelineRows.h"
#include "model/TimelineRuler.h"
#include "platform/RasterSurface.h"
#include "platform/qt/TwipScale.h"
#include "ui/main/RasterWidget.h"
#include "ui/main/RowPitch.h"
#include "ui/main/TimelineDisplay.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>

class Desktop;
class QAction;
class QLabel;
class QScrollBar;
class QTabWidget;
class QToolBar;
class RulerWidget;
struct CommandContext;
class TimelineController;
class ViewPortBinding;
class ViewToolsHelpCommands;
class cAgt16700IF;
class cFind;
class cNotes;
class cPerfIDData;
class cTimingData;
class cViewPort;

// The main window: menus, toolbar, status tabs, the ruler, the name column
// and the trace surface with their scroll bars. Load runs the start-up
// sequence and shows the window; closing it asks about unsaved setups and
// notes and rewrites the settings file "ZVR.ini".
class frmMain : public QMainWindow, private TimelineDisplay, private TimelineLabels {
    Q_OBJECT

public:
    static constexpr int MaxRows = 64;
    // The row scroll bar's steps: one row of 360 twips, and a page of 16
    // rows or of the whole rows in view where fewer fit.
    static constexpr int RowTwips = static_cast<int>(TimelineRows::RowHeightTwips);
    static constexpr int RowsPerPage = 16;
    static constexpr int NameWidthTwips = 2250;
    static constexpr int RulerHeightTwips = 300;
    static constexpr int ScrollBarTwips = 255;

    frmMain(Desktop& desktop, cPerfIDData& PerfIDData, cTimingData& TimingData, cNotes& Notes,
            TwipScale Scale = TwipScale::ForApplicationFont(), QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up sequence (Form_Load); ends by showing the window.
    void Load();

    // Writes and reads the settings file. A file that cannot be written is
    // reported in an "Open File" box (false); the old one then stays.
    bool SaveSetup(const std::string& Filename);
    void LoadSetup(const std::string& Filename);

    // Saves a setup under a name the user chooses (the exit questions' Yes).
    using PerfIDSetupSaver = std::function<bool(cPerfIDData&)>;
    using Agt16700SetupSaver = std::function<bool(cAgt16700IF&)>;
    void SetSetupSavers(PerfIDSetupSaver PerfIDSaver, Agt16700SetupSaver Agt16700Saver);

    cAgt16700IF& Agt16700IF() { return *m_Agt16700IF; }
    cViewPort& ViewPort() { return *m_ViewPort; }
    cFind& Find() { return *m_Find; }
    RasterSurface& Surface() { return m_Surface; }
    TimelineController& Timeline() { return *m_Timeline; }
    const std::string& DataFolder() const { return m_DataFolder; }
    const std::string& ImportFolder() const { return m_ImportFolder; }

    // A menu item or menu separator by name ("mnuFileOpen").
    QAction* MenuItem(const char* Name) const;
    // A toolbar button by key ("CollectData").
    QAction* ToolbarButton(const QString& Key) const;
    // The label of a status field.
    QLabel* StatusLabel(StatusField Field) const;
    QLabel* RowLabel(int Row) const { return Label1[Row]; }
    QScrollBar* TimeScrollBar() const { return HScroll1; }
    QScrollBar* RowScrollBar() const { return VScroll1; }
    QWidget* TraceSurface() const { return Picture1; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void SetTitle(const std::string& Name);
    void Redraw();
    // Runs a command of the window inside the command guard.
    void Run(const std::function<void()>& Command);
    // What the File menu's commands work on.
    CommandContext FileCommandContext();

    // Closing: true when the window is to stay open.
    bool Form_QueryUnload();
    void Form_Unload();

    // Layout.
    void PlaceRowsAndScrollBars();
    int RowScrollMaximum(int RowsHeight) const;
    void SetRowPage();
    void Form_Resize();
    void PlaceRulerAndScrollContainer();
    void ScrollBarContainer_Resize();
    void ViewPortContainer_Resize();
    void OnCoolBarResize();
    void RequestRedraw();
    void VScroll1_Change(int Value);
    void VScroll1_Release();

    // Commands.
    void OnMenu(const char* Name, void (frmMain::*Handler)());
    void Toolbar1_ButtonClick(QAction* Button);
    void mnuFileExit();
    void mnuViewZoomIn();
    void mnuViewZoomOut();
    void mnuViewZoom100();
    void mnuViewShowExecThread();
    void OnKeyPreview(int Key);
    bool OnTraceMouse(QEvent* event, const QWidget& Receiver);
    bool OnMouseBesideSurface(QEvent* event, const QWidget& Neighbour);

    // TimelineDisplay
    void SetStatusText(StatusField Field, const std::string& Text) override;
    void SetStatusColor(StatusField Field, std::int32_t Color) override;
    void EnableTimeScroll(bool Enabled) override;
    void SetTimeScrollChanges(int SmallChange, int LargeChange) override;
    void SetTimeScrollValue(int Value) override;
    RowScrollState RowScroll() const override;
    void SetRowScrollValue(int Value) override;

    // TimelineLabels
    void SetCaption(int Index, const std::string& Caption) override;
    double Top() const override;

    Desktop& m_Desktop;
    cPerfIDData& m_PerfIDData;
    cTimingData& m_TimingData;
    cNotes& m_Notes;
    TwipScale m_Scale;
    RowPitch m_Pitch;  // of the labels, the surface's rows and the row scroll bar

    RasterSurface m_Surface;
    std::unique_ptr<cViewPort> m_ViewPort;
    std::unique_ptr<ViewPortBinding> m_Binding;
    std::unique_ptr<TimelineController> m_Timeline;
    std::unique_ptr<cAgt16700IF> m_Agt16700IF;
    std::unique_ptr<cFind> m_Find;
    std::unique_ptr<ViewToolsHelpCommands> m_ViewToolsHelp;
    PerfIDSetupSaver m_SavePerfIDSetup;
    Agt16700SetupSaver m_SaveAgt16700IFSetup;

    std::string m_DataFolder;
    std::string m_ImportFolder;
    int LastWidth = 0;
    int LastHeight = 0;
    bool m_Loaded = false;
    bool m_RedrawRequested = false;
    bool m_SurfaceEdgePressed = false;  // a press on the surface went to a neighbour

    QWidget* m_Client = nullptr;
    QWidget* CoolBar1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    RulerWidget* Ruler = nullptr;
    QWidget* ScrollBarContainer = nullptr;
    QWidget* ViewPortContainer = nullptr;
    std::array<QLabel*, MaxRows> Label1{};
    RasterWidget* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
};
