#pragma once

#include "support/PerfLogWriter.h"
#include "support/RecordingDesktop.h"
#include "acquisition/cTextIF.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// An importer with its own trace, PerfID table, notes and recording desktop,
// and a temporary program folder that receives "ImportError.log".
class ImportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_Folder = std::filesystem::temp_directory_path() / ("zvr_import_" + name);
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        ProgramFolder::SetPath(m_Folder);
    }

    void TearDown() override {
        ProgramFolder::SetPath({});
        std::filesystem::remove_all(m_Folder);
    }

    std::string Save(const PerfLogWriter& log, const std::string& name = "trace.dat") {
        const auto path = m_Folder / name;
        log.Save(path);
        return path.string();
    }

    std::string SaveBytes(const std::vector<unsigned char>& bytes,
                          const std::string& name = "trace.dat") {
        const auto path = m_Folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path LogPath() const { return m_Folder / "ImportError.log"; }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The lines of "ImportError.log", without their CR LF.
    std::vector<std::string> LogLines() const {
        const std::string text = ReadFile(LogPath());
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
        return lines;
    }

    // The messages of the log's entry lines (after the seven summary lines).
    std::vector<std::string> LogMessages() const {
        std::vector<std::string> messages;
        const auto lines = LogLines();
        for (std::size_t i = 7; i < lines.size(); ++i) messages.push_back(lines[i].substr(19));
        return messages;
    }

    std::vector<double> Times() const {
        std::vector<double> times;
        for (std::int32_t i = 0; i < m_Trace.NumberOfStates(); ++i) times.push_back(m_Trace.Time(i));
        return times;
    }

    std::vector<std::uint32_t> Markers() const {
        std::vector<std::uint32_t> markers;
        for (std::int32_t i = 0; i < m_Trace.NumberOfStates(); ++i)
            markers.push_back(static_cast<std::uint32_t>(m_Trace.data(i)));
        return markers;
    }

    std::vector<RecordingDesktop::Box> BoxesTitled(const std::string& title) const {
        std::vector<RecordingDesktop::Box> boxes;
        for (const auto& box : m_Desktop.Boxes)
            if (box.Title == title) boxes.push_back(box);
        return boxes;
    }

    static std::string ImportErrorText(int errors) {
        return "WARNING: " + std::to_string(errors) +
               " Errors Detected, See File ImportError.log for more information!     ";
    }

    // Imports Path with an importer of its own that Prepare sets up first (a
    // test's reader between it and the file), after the boxes shown before
    // are dropped.
    void ImportWith(void (cTextIF::*Import)(const std::string&), const std::string& Path,
                    const std::function<void(cTextIF&)>& Prepare) {
        m_Desktop.Boxes.clear();
        cTextIF importer(m_Trace, m_Notes, m_Desktop);
        Prepare(importer);
        (importer.*Import)(Path);
    }

    // An import that could not read its file: no state, a log that ends in
    // "Error Reading File" and one "Import Error" box for that one error.
    void ExpectReadFailure() const {
        EXPECT_EQ(m_Trace.NumberOfStates(), 0);
        const auto messages = LogMessages();
        EXPECT_TRUE(!messages.empty() && messages.back() == "Error Reading File");
        const auto boxes = BoxesTitled("Import Error");
        EXPECT_EQ(boxes.size(), 1u);
        for (const auto& box : boxes) EXPECT_EQ(box.Text, ImportErrorText(1));
    }

    std::filesystem::path m_Folder;
    RecordingDesktop m_Desktop;
    cPerfIDData m_Table{m_Desktop};
    cTimingData m_Trace{m_Table, m_Desktop};
    cNotes m_Notes{m_Desktop};
    cTextIF m_Importer{m_Trace, m_Notes, m_Desktop};
};
