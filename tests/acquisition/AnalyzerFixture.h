/*
 * Gives each test a fresh temporary program folder, a simulated instrument with module "A", and an
 * EventDesktop that records message boxes. A cAgt16700IF is wired to these, along with a trace,
 * notes and a PerfID table. Helpers fill rows, preload an old trace, run collect or download, and
 * read back markers, times, boxes, server calls and the import log's entries. The members are
 * declared so that each one's constructor arguments (desktop, table, server) are already built.
 */
#pragma once

#include "acquisition/cAgt16700IF.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/ProgramFolder.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedAnalyzerWindows.h"
#include "support/SimulatedAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A desktop whose DoEvents can deliver a click, and that notes for every box
// whether "ImportError.log" was already on disk.
class EventDesktop : public RecordingDesktop {
public:
    // Runs after every DoEvents, letting a test act, such as pressing a scripted button, while the
    // interface waits.
    std::function<void()> OnDoEvents;
    std::filesystem::path LogPath;
    // One entry per MessageBox, in call order. It lets a test tell whether the log was written
    // before the user was told.
    std::vector<bool> LogExistedAtBox;

    void DoEvents() override {
        RecordingDesktop::DoEvents();
        if (OnDoEvents) OnDoEvents();
    }
    MsgResult MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override {
        // An empty LogPath counts as no log without touching the disk.
        LogExistedAtBox.push_back(!LogPath.empty() && std::filesystem::exists(LogPath));
        return RecordingDesktop::MessageBox(text, title, icon, buttons);
    }
};

// The analyzer interface on a simulated instrument with one analyzer module
// "A" (labels Time, DATA of 4 bytes and SYNC of 1 byte), its own trace,
// notes and PerfID table, scripted windows and a temporary program folder.
class AnalyzerFixture : public ::testing::Test {
protected:
    // One row of the module, in the order SetLabelWidths gives the labels: Time, DATA, SYNC.
    struct Sample {
        double Seconds;
        double Data;
        double Sync;
    };

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Keeps parameterized names to one path component: "Inst/Suite" and "Case/0" become
        // "Inst_Suite_Case_0".
        std::replace(name.begin(), name.end(), '/', '_');
        m_Folder = std::filesystem::temp_directory_path() / ("zvr_analyzer_" + name);
        // Clears leftovers of an earlier run that stopped before TearDown.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        ProgramFolder::SetPath(m_Folder);
        m_Desktop.LogPath = LogPath();

        // m_Module points into the server and stays valid as long as m_Server holds it.
        m_Module = &m_Server->AddModule("A");
        SetLabelWidths(4, 1);
        // Reset comes first, so the settings below are the only ones in effect.
        m_Analyzer.Reset();
        m_Analyzer.SetName("lab16700");
        m_Analyzer.SetModule("A");
        m_Analyzer.SetDataLabel("DATA");
        m_Analyzer.SetSyncLabel("SYNC");
    }

    void TearDown() override {
        // Cleared before the folder is removed, so nothing later writes into a deleted folder.
        ProgramFolder::SetPath({});
        std::filesystem::remove_all(m_Folder);
    }

    void SetLabelWidths(int data, int sync) {
        // data and sync are the byte widths of DATA and SYNC; Time stays fixed at 8.
        m_Module->SetLabels({{"Time", 8, true}, {"DATA", data, false}, {"SYNC", sync, false}});
    }

    void AddSamples(const std::vector<Sample>& samples) {
        for (const Sample& s : samples) m_Module->AddRow({s.Seconds, s.Data, s.Sync});
    }

    // One state already in the trace and notes, to see what a failure leaves.
    void LoadOldTrace() {
        m_Trace.Clear();
        // A single known state that Markers can find, showing whether the old trace survived a
        // failed import.
        m_Trace.Add(0x0BAD, 5, 0);
        m_Trace.Refresh();
        m_Notes.SetData("old notes");
        // Clears earlier boxes so that BoxTexts, BoxTitles and LogExistedAtBox show only the next
        // call's boxes.
        m_Desktop.Boxes.clear();
        m_Desktop.LogExistedAtBox.clear();
    }

    void Collect() { m_Analyzer.CollectData(m_Trace, m_Notes, m_Desktop, m_Windows); }
    void Download() { m_Analyzer.DownloadData(m_Trace, m_Notes, m_Desktop, m_Windows); }

    std::vector<std::uint32_t> Markers() const {
        std::vector<std::uint32_t> markers;
        for (std::int32_t i = 0; i < m_Trace.NumberOfStates(); ++i)
            markers.push_back(static_cast<std::uint32_t>(m_Trace.data(i)));
        return markers;
    }

    std::vector<double> Times() const {
        std::vector<double> times;
        for (std::int32_t i = 0; i < m_Trace.NumberOfStates(); ++i) times.push_back(m_Trace.Time(i));
        return times;
    }

    std::vector<std::string> BoxTexts(const std::string& title) const {
        std::vector<std::string> texts;
        for (const auto& box : m_Desktop.Boxes)
            if (box.Title == title) texts.push_back(box.Text);
        return texts;
    }

    std::vector<std::string> BoxTitles() const {
        std::vector<std::string> titles;
        for (const auto& box : m_Desktop.Boxes) titles.push_back(box.Title);
        return titles;
    }

    // The server calls from the first one equal to `from` on.
    std::vector<std::string> CallsFrom(const std::string& from) const {
        const auto& calls = m_Server->Calls;
        // When no call equals `from`, find returns end and the result is empty.
        return {std::find(calls.begin(), calls.end(), from), calls.end()};
    }

    std::filesystem::path LogPath() const { return m_Folder / "ImportError.log"; }

    // The messages of the log's entry lines (after its seven summary lines).
    std::vector<std::string> LogMessages() const {
        // Read in binary so "\r\n" reaches the splitter unchanged.
        std::ifstream in(LogPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        std::vector<std::string> messages;
        std::size_t start = 0;
        for (int line = 0; start < text.size(); ++line) {
            const std::size_t end = text.find("\r\n", start);
            // A final line without "\r\n" is not counted.
            if (end == std::string::npos) break;
            // Drops the first 19 characters of each entry line and keeps the rest up to the line
            // break.
            if (line >= 7) messages.push_back(text.substr(start + 19, end - start - 19));
            start = end + 2;
        }
        return messages;
    }

    std::filesystem::path m_Folder;
    EventDesktop m_Desktop;
    cPerfIDData m_Table{m_Desktop};
    cTimingData m_Trace{m_Table, m_Desktop};
    cNotes m_Notes{m_Desktop};
    std::shared_ptr<SimulatedAnalyzer> m_Server = std::make_shared<SimulatedAnalyzer>();
    SimulatedModule* m_Module = nullptr;
    // Shares m_Server, so tests can inspect the calls the interface made on it.
    cAgt16700IF m_Analyzer{m_Server};
    ScriptedAnalyzerWindows m_Windows;
};
