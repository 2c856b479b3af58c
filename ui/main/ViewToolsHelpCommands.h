#pragma once

#include "acquisition/qt/QtAnalyzerWindows.h"
#include "platform/qt/TwipScale.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class Desktop;
class FindDialog;
class QWidget;
class cAgt16700IF;
class cFind;
class cNotes;
class cPerfIDData;
class cTimingData;
class cViewPort;
class frmAbout;
class frmCPUUtilization;
class frmErrorLog;
class frmFind;
class frmNotes;
class frmPlot;
class frmProperties;
class frmStatistics;
class frmZoomTo;

// What the View, Tools and Help commands work on: the main window, its
// desktop, the model, the view, the search and the analyzer interface.
struct ViewToolsHelpContext {
    QWidget* Window;  // owner of the statistics, CPU utilization and analyzer status windows
    Desktop& desktop;
    cPerfIDData& PerfIDData;
    cTimingData& TimingData;
    cNotes& Notes;
    cViewPort& ViewPort;
    cFind& Find;
    cAgt16700IF& Agt16700IF;
    // Sets the window's title to "Quevra - " and the name.
    std::function<void(const std::string& Name)> SetTitle;
    TwipScale Scale;
};

// The main window's View (Zoom To, error log, notes, properties), Tools and
// Help commands. The secondary windows they open are created on first use
// and kept; each is shown modally, so a command goes on only after its
// window has closed. Every command runs inside the command guard.
class ViewToolsHelpCommands {
public:
    static constexpr const char* HelpFolder = "help";
    static constexpr const char* HelpDocument = "Quevra Users Guide.pdf";

    // Connects the menu items, found by name among the window's children.
    explicit ViewToolsHelpCommands(ViewToolsHelpContext Context);
    ~ViewToolsHelpCommands();
    ViewToolsHelpCommands(const ViewToolsHelpCommands&) = delete;
    ViewToolsHelpCommands& operator=(const ViewToolsHelpCommands&) = delete;

    // The Find dialog that the search opens.
    FindDialog& FindWindow();

    // True while a collection or download runs (its status window shows).
    bool AnalyzerBusy() const { return m_AnalyzerWindows.ProgressShown(); }

    // The help document in the program folder.
    static std::filesystem::path HelpDocumentPath();

    void mnuViewZoomTo();
    void mnuViewErrorLog();
    void mnuViewNotes();
    void mnuViewProperties();
    void mnuToolsFind();
    void mnuToolsFindNext();
    void mnuToolsFindPrev();
    void mnuToolsCollectData();
    void mnuToolsDownloadData();
    void mnuToolsCPUUtilization();
    void mnuToolsStatistics();
    void mnuToolsStatisticsM2M();
    void mnuHelpContents();
    void mnuHelpAbout();

private:
    void Connect(const char* MenuItem, void (ViewToolsHelpCommands::*Handler)());
    frmPlot& PlotWindow();
    // The analysis windows make the plot window only when they plot.
    std::function<frmPlot&()> PlotWindowWhenNeeded();
    frmStatistics& StatisticsWindow();

    ViewToolsHelpContext m_Context;
    QtAnalyzerWindows m_AnalyzerWindows;

    std::unique_ptr<frmFind> m_frmFind;
    std::unique_ptr<frmZoomTo> m_frmZoomTo;
    std::unique_ptr<frmErrorLog> m_frmErrorLog;
    std::unique_ptr<frmNotes> m_frmNotes;
    std::unique_ptr<frmAbout> m_frmAbout;
    std::unique_ptr<frmProperties> m_frmProperties;
    std::unique_ptr<frmPlot> m_frmPlot;
    std::unique_ptr<frmStatistics> m_frmStatistics;
    std::unique_ptr<frmCPUUtilization> m_frmCPUUtilization;
};
