/*
 * Builds an isolated main-window fixture whose temporary directory serves as the program folder
 * for the session's lifetime. One recording desktop feeds the PerfID table, timing data, notes and
 * window. Start builds and loads the window with setup savers that only count their calls. The
 * writer helpers put an ini file and setup files into that folder, and Status reads a status label
 * back, so it needs Start first.
 */
#pragma once

// A program folder, model and main window of their own for one test.

#include "support/RecordingDesktop.h"
#include "acquisition/cAgt16700IF.h"
#include "model/cInifile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/ProgramFolder.h"
#include "ui/main/frmMain.h"

#include <QLabel>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace test_support {

// Reads the file's bytes unchanged; a file that cannot be opened yields an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One program folder, model and window per test.
struct Session {
    QTemporaryDir Folder;
    RecordingDesktop Desktop;
    // TimingData takes a reference to PerfIDData, so PerfIDData must stay declared above it to be
    // constructed first.
    cPerfIDData PerfIDData{Desktop};
    cTimingData TimingData{PerfIDData, Desktop};
    cNotes Notes{Desktop};
    std::unique_ptr<frmMain> Window;
    // Counts calls to the stub savers installed by Start.
    int PerfIDSaves = 0;
    int Agt16700Saves = 0;

    Session() { ProgramFolder::SetPath(Folder.path().toStdString()); }
    ~Session() {
        // Detaches the savers, whose lambdas capture this, before the window is destroyed.
        if (Window) Window->SetSetupSavers(nullptr, nullptr);
        Window.reset();
        // Clears the global program folder so later tests don't point at the deleted temporary
        // directory.
        ProgramFolder::SetPath({});
    }

    std::filesystem::path Path(const std::string& name) const {
        return std::filesystem::path(Folder.path().toStdString()) / name;
    }

    frmMain& Start(TwipScale Scale = TwipScale(15)) {
        Window = std::make_unique<frmMain>(Desktop, PerfIDData, TimingData, Notes, Scale);
        // Each stub reports success without writing anything.
        Window->SetSetupSavers([this](cPerfIDData&) { ++PerfIDSaves; return true; },
                               [this](cAgt16700IF&) { ++Agt16700Saves; return true; });
        Window->Load();
        return *Window;
    }

    // Both keys land in section "Quevra" of ZVR.ini inside the session folder.
    void WriteSettings(const std::string& perfIDSetup, const std::string& agt16700Setup) {
        cInifile ini;
        ini.SetPath(Path("ZVR.ini").string());
        ini.SetSection("Quevra");
        ini.SetKey("PerfID Setup");
        ini.SetValue(perfIDSetup);
        ini.SetKey("Agt16700 Setup");
        ini.SetValue(agt16700Setup);
    }

    // A PerfID setup file with two PerfIDs.
    std::string WritePerfIDSetup(const std::string& name) {
        // A separate desktop and table keep the session's own model and desktop record untouched.
        RecordingDesktop desktop;
        cPerfIDData table(desktop);
        table.Add(0);
        table.SetName(0, "Task A");
        table.SetEntryID(0, 0x10);
        table.SetExitID(0, 0x11);
        table.Add(1);
        table.SetName(1, "Task B");
        table.SetEntryID(1, 0x20);
        table.SetExitID(1, 0x21);
        const std::string file = Path(name).string();
        table.SaveSetup(file, false);
        return file;
    }

    // An analyzer setup file of the analyzer named "lab7".
    std::string WriteAgt16700Setup(const std::string& name) {
        cAgt16700IF analyzer(nullptr);
        analyzer.Reset();
        analyzer.SetName("lab7");
        const std::string file = Path(name).string();
        analyzer.SaveSetup(file);
        return file;
    }

    // Dereferences Window, so Start must have run.
    QString Status(StatusField field) const { return Window->StatusLabel(field)->text(); }
};

}  // namespace test_support
