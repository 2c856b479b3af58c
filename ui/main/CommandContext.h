#pragma once

#include <functional>
#include <string>

class Desktop;
class QWidget;
class cFind;
class cNotes;
class cPerfIDData;
class cTimingData;
class cViewPort;

// What the main window's file commands work on: the window, its desktop, the
// model, the view and the search, the two remembered dialog paths, and the
// window's title and setup-saving procedures.
struct CommandContext {
    QWidget* Window;  // owner of the dialogs; the picture of the Screen commands
    Desktop& desktop;
    cPerfIDData& PerfIDData;
    cTimingData& TimingData;
    cNotes& Notes;
    cViewPort& ViewPort;
    cFind& Find;
    // The paths last chosen: data files and pictures; imports and exports.
    std::string& DataFolder;
    std::string& ImportFolder;
    // Sets the window's title to "Quevra - " and the name.
    std::function<void(const std::string& Name)> SetTitle;
    // Saves the PerfID table under a name the user chooses.
    std::function<bool(cPerfIDData&)> SavePerfIDSetup;
};

// The folder a file dialog starts in for a remembered path: the folder of
// the file last chosen, or the path itself when it is a folder.
std::string DialogFolder(const std::string& RememberedPath);
