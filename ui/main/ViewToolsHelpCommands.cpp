/*
 * Carries out the main window's View, Tools and Help menu commands. The constructor ties each
 * named menu action to a member handler that runs inside the command guard. The handlers either
 * open secondary windows through Lazy, which makes each window once and keeps it in its unique_ptr
 * member, or act directly on the search, timing data, viewport and analyzer interface held by the
 * context. The statistics and CPU utilization windows share the plot window, which is made only
 * when one of them asks for it.
 */
#include "ui/main/ViewToolsHelpCommands.h"

#include "acquisition/cAgt16700IF.h"
#include "model/Module1.h"
#include "model/cFind.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"
#include "platform/qt/ReopenPlace.h"
#include "ui/dialogs/frmCPUUtilization.h"
#include "ui/dialogs/frmErrorLog.h"
#include "ui/dialogs/frmPlot.h"
#include "ui/dialogs/frmProperties.h"
#include "ui/dialogs/frmStatistics.h"
#include "ui/main/CommandGuard.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmFind.h"
#include "ui/main/frmNotes.h"
#include "ui/main/frmZoomTo.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#include <system_error>

namespace {

const char* const TimingDataErrorText =
    "WARNING: The Timing Data contains Errors that will effect the accuracy of the CPU Utilization "
    "Numbers, See the Error Log for more information!     ";
const char* const HelpErrorText = "Acrobat Reader is required to view the documentation!     ";

// A window made on first use and kept; it reopens where it was closed.
template <class Window, class... Args>
Window& Lazy(std::unique_ptr<Window>& Slot, Args&&... args) {
    // Arguments count only on the first call; later calls return the kept window and ignore them.
    if (!Slot) {
        Slot = std::make_unique<Window>(std::forward<Args>(args)...);
        // Registered once, at creation, so the window keeps its place across later shows.
        ReopenPlace::Keep(*Slot);
    }
    return *Slot;
}

}  // namespace

// m_Context is declared before m_AnalyzerWindows, so it is built first and m_Context.Window is
// already set when it is used here.
ViewToolsHelpCommands::ViewToolsHelpCommands(ViewToolsHelpContext Context)
    : m_Context(std::move(Context)), m_AnalyzerWindows(m_Context.Window) {
    Connect("mnuViewZoomTo", &ViewToolsHelpCommands::mnuViewZoomTo);
    Connect("mnuViewErrorLog", &ViewToolsHelpCommands::mnuViewErrorLog);
    Connect("mnuViewNotes", &ViewToolsHelpCommands::mnuViewNotes);
    Connect("mnuViewProperties", &ViewToolsHelpCommands::mnuViewProperties);
    Connect("mnuToolsFind", &ViewToolsHelpCommands::mnuToolsFind);
    Connect("mnuToolsFindNext", &ViewToolsHelpCommands::mnuToolsFindNext);
    Connect("mnuToolsFindPrev", &ViewToolsHelpCommands::mnuToolsFindPrev);
    Connect("mnuToolsCollectData", &ViewToolsHelpCommands::mnuToolsCollectData);
    Connect("mnuToolsDownloadData", &ViewToolsHelpCommands::mnuToolsDownloadData);
    Connect("mnuToolsCPUUtilization", &ViewToolsHelpCommands::mnuToolsCPUUtilization);
    Connect("mnuToolsStatistics", &ViewToolsHelpCommands::mnuToolsStatistics);
    Connect("mnuToolsStatisticsM2M", &ViewToolsHelpCommands::mnuToolsStatisticsM2M);
    Connect("mnuHelpContents", &ViewToolsHelpCommands::mnuHelpContents);
    Connect("mnuHelpAbout", &ViewToolsHelpCommands::mnuHelpAbout);
}

ViewToolsHelpCommands::~ViewToolsHelpCommands() = default;

void ViewToolsHelpCommands::Connect(const char* MenuItem, void (ViewToolsHelpCommands::*Handler)()) {
    QAction* item = m_Context.Window->findChild<QAction*>(MenuItem);
    // A menu item not found by name is skipped, which leaves that command unreachable from the
    // menu.
    if (!item) return;
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(item, &QAction::triggered, m_Context.Window, [this, Handler] {
        RunGuarded(m_Context.desktop, [this, Handler] { (this->*Handler)(); });
    });
}

FindDialog& ViewToolsHelpCommands::FindWindow() {
    return Lazy(m_frmFind, m_Context.PerfIDData, m_Context.TimingData, m_Context.desktop, m_Context.Scale);
}

frmPlot& ViewToolsHelpCommands::PlotWindow() { return Lazy(m_frmPlot, m_Context.desktop, m_Context.Scale); }

PlotWindowSource ViewToolsHelpCommands::PlotWindowWhenNeeded() {
    // The lambda captures this, so the source stays valid only while these commands exist.
    return [this]() -> frmPlot& { return PlotWindow(); };
}

frmStatistics& ViewToolsHelpCommands::StatisticsWindow() {
    return Lazy(m_frmStatistics, m_Context.desktop, m_Context.TimingData, PlotWindowWhenNeeded(), m_Context.Window,
                m_Context.Scale);
}

std::filesystem::path ViewToolsHelpCommands::HelpDocumentPath() {
    // Resolved against the program folder, not against the working directory.
    return ProgramFolder::Path() / HelpFolder / HelpDocument;
}

void ViewToolsHelpCommands::mnuViewZoomTo() {
    Lazy(m_frmZoomTo, m_Context.Scale).ShowZoomTo(m_Context.ViewPort);
}

void ViewToolsHelpCommands::mnuViewErrorLog() {
    Lazy(m_frmErrorLog, m_Context.TimingData, m_Context.Scale).ShowErrorLog(m_Context.ViewPort);
}

void ViewToolsHelpCommands::mnuViewNotes() { Lazy(m_frmNotes, m_Context.Notes, m_Context.Scale).ShowNotes(); }

void ViewToolsHelpCommands::mnuViewProperties() {
    frmProperties& properties =
        Lazy(m_frmProperties, m_Context.PerfIDData, m_Context.desktop, m_AnalyzerWindows);
    properties.ShowProperties(m_Context.Agt16700IF, General, 0);
    if (!properties.OKSelected()) return;
    // The table may have changed: validate the trace again; the view keeps its window.
    m_Context.Find.Clear();
    m_Context.TimingData.Refresh();
    m_Context.ViewPort.Draw();
}

void ViewToolsHelpCommands::mnuToolsFind() { m_Context.Find.ShowFind(); }

void ViewToolsHelpCommands::mnuToolsFindNext() {
    // Without a valid search there is nothing to step from, so the Find dialog opens instead.
    if (m_Context.Find.Valid())
        m_Context.Find.FindNext();
    else
        m_Context.Find.ShowFind();
}

void ViewToolsHelpCommands::mnuToolsFindPrev() {
    if (m_Context.Find.Valid())
        m_Context.Find.FindPrev();
    else
        m_Context.Find.ShowFind();
}

void ViewToolsHelpCommands::mnuToolsCollectData() {
    // The analyzer interface reports its own failures; the view follows whatever arrived.
    m_Context.Agt16700IF.CollectData(m_Context.TimingData, m_Context.Notes, m_Context.desktop, m_AnalyzerWindows);
    // Whatever arrived replaces the loaded data, so the title becomes Untitled and the view resets
    // to the new trace.
    m_Context.SetTitle("Untitled");
    m_Context.ViewPort.Reset();
}

void ViewToolsHelpCommands::mnuToolsDownloadData() {
    m_Context.Agt16700IF.DownloadData(m_Context.TimingData, m_Context.Notes, m_Context.desktop, m_AnalyzerWindows);
    m_Context.SetTitle("Untitled");
    m_Context.ViewPort.Reset();
}

void ViewToolsHelpCommands::mnuToolsCPUUtilization() {
    // The warning does not stop the command; the CPU utilization window opens after it either way.
    if (m_Context.TimingData.ErrorLog().ErrorCount() > 0)
        m_Context.desktop.MessageBox(TimingDataErrorText, "Timing Data Error", MsgIcon::Critical, MsgButtons::OK);
    Lazy(m_frmCPUUtilization, m_Context.desktop, m_Context.TimingData, PlotWindowWhenNeeded(), m_Context.Window,
         m_Context.Scale)
        .ShowCPUUtilization();
}

void ViewToolsHelpCommands::mnuToolsStatistics() { StatisticsWindow().ShowStatistics(); }

void ViewToolsHelpCommands::mnuToolsStatisticsM2M() {
    const double marker1 = m_Context.ViewPort.Marker1.Time();
    const double marker2 = m_Context.ViewPort.Marker2.Time();
    // Ordering the two times lets either marker come first: markers at 7.5 and 2.0 ask for
    // statistics from 2.0 to 7.5.
    StatisticsWindow().ShowStatisticsM2M(MinDouble(marker1, marker2), MaxDouble(marker1, marker2));
}

void ViewToolsHelpCommands::mnuHelpContents() {
    // Opened by the viewer the desktop associates with the document's kind.
    std::error_code error;
    // The error_code overloads report failures instead of throwing, and each test short-circuits,
    // so any failure or a missing file ends in the same message box.
    const std::filesystem::path document = std::filesystem::absolute(HelpDocumentPath(), error);
    const bool opened = !error && std::filesystem::is_regular_file(document, error) &&
                        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(document.string())));
    if (!opened) m_Context.desktop.MessageBox(HelpErrorText, "Help Error", MsgIcon::Critical, MsgButtons::OK);
}

void ViewToolsHelpCommands::mnuHelpAbout() { Lazy(m_frmAbout, m_Context.Scale).ShowAbout(); }
