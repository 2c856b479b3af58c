// Every loader and every writer of the program's files, given what is not a
// plain file they may use: each refuses it at once with its own box (or, for
// the readers that report nothing, its defaults) and changes nothing.
#include "acquisition/cAgt16700IF.h"
#include "acquisition/cTextIF.h"
#include "model/FileMessages.h"
#include "model/cDataFile.h"
#include "model/cErrorLog.h"
#include "model/cInifile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/ProgramFolder.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string NotRegular = "Not a regular file";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A piece of work already loaded, which a refused file must leave alone.
struct Work {
    Work() {
        Table.Add(0);
        Table.SetName(0, "Kept");
        Table.SetEntryID(0, 0x10);
        Table.SetExitID(0, 0x11);
        Trace.Add(0x10, 1, 0);
        Trace.Add(0x11, 2, 0);
        Trace.Refresh();
        Notes.SetData("kept notes");
        Analyzer.Reset();
        Analyzer.SetName("kept analyzer");
    }
    // What the loaders may not change.
    std::string State() const {
        return Table.Name(0) + "|" + std::to_string(Trace.NumberOfStates()) + "|" + Notes.data() + "|" +
               Analyzer.Name() + "|" + Analyzer.SetupFilename() + "|" + (Table.IsDefaultSetup() ? "default" : "");
    }

    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cTimingData Trace{Table, Desktop};
    cNotes Notes{Desktop};
    cTextIF Importer{Trace, Notes, Desktop};
    cAgt16700IF Analyzer{nullptr};
};

class FilesOfEveryKind : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / "zvr_files_of_every_kind";
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        ProgramFolder::SetPath(m_Dir);
    }
    void TearDown() override {
        ProgramFolder::SetPath({});
        fs::remove_all(m_Dir);
    }

    fs::path m_Dir;
};

}  // namespace

TEST_F(FilesOfEveryKind, LoadersRefuseAFifoADeviceAndAFolderAtOnce) {
    const std::string open = FileMessages::Title;
    const auto openError = [](const std::string& file, const std::string& reason) {
        return FileMessages::OpenError(file, reason);
    };
    const auto importError = [](const std::string&, const std::string&) {
        return std::string("WARNING: 1 Errors Detected, See File ImportError.log for more information!     ");
    };
    struct Loader {
        const char* Name;
        void (*Load)(Work&, const std::string&);
        std::string Title;  // of its one box; empty: it shows none
        std::string (*Box)(const std::string& File, const std::string& Reason);
        bool KeepsTheWork;  // else the import failed after clearing, as its Part has it
        std::string Logged;  // the failure in "ImportError.log"; empty: the file's reason
    };
    const Loader loaders[] = {
        {"PerfID setup", [](Work& w, const std::string& f) { w.Table.LoadSetup(f, true); }, open, openError, true, ""},
        {"data file", [](Work& w, const std::string& f) { cDataFile::Load(f, w.Notes, w.Table, w.Trace); }, open,
         openError, true, ""},
        {"notes", [](Work& w, const std::string& f) { w.Notes.LoadData(f); }, open, openError, true, ""},
        {"text listing", [](Work& w, const std::string& f) { w.Importer.ImportSingleLinePerStateComma(f); }, open,
         openError, true, ""},
        {"four-line listing", [](Work& w, const std::string& f) { w.Importer.ImportMultiLinePerStateSpace(f); },
         open, openError, true, ""},
        {"MVK log", [](Work& w, const std::string& f) { w.Importer.ImportZULMVK(f); }, open, openError, true, ""},
        {"PLD 3.3 log", [](Work& w, const std::string& f) { w.Importer.ImportZULPLD33(f); }, open, openError, true,
         ""},
        {"PLD 4.1 log", [](Work& w, const std::string& f) { w.Importer.ImportZULPLD41(f); }, open, openError, true,
         ""},
        {"KRV file", [](Work& w, const std::string& f) { w.Importer.ImportKRVWBT(f); }, "Import Error", importError,
         false, ""},
        {"ZUL log", [](Work& w, const std::string& f) { w.Importer.ImportZUL(f); }, "Import Error", importError,
         false, "File not found"},
        {"analyzer setup", [](Work& w, const std::string& f) { w.Analyzer.LoadSetup(f, w.Desktop); }, open,
         openError, true, ""},
        {"INI file", [](Work& w, const std::string& f) {  // reads as its default
             cInifile ini;
             ini.SetPath(f);
             ini.SetSection("Quevra");
             ini.SetKey("PerfID Setup");
             ini.SetDefault(w.Notes.data());
             w.Notes.SetData(ini.Value());
         }, "", nullptr, true, ""},
    };
    const fs::path fifo = m_Dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const fs::path folder = m_Dir / "folder";
    fs::create_directory(folder);
    const std::pair<fs::path, std::string> inputs[] = {
        {fifo, NotRegular}, {"/dev/zero", NotRegular}, {folder, std::strerror(EISDIR)}};

    for (const Loader& loader : loaders) {
        for (const auto& [input, reason] : inputs) {
            const std::string file = input.string();
            const std::string row = std::string(loader.Name) + " from " + file;
            fs::remove(m_Dir / "ImportError.log");
            Work work;
            const std::string before = work.State();
            loader.Load(work, file);
            if (loader.Title.empty()) {
                EXPECT_TRUE(work.Desktop.Boxes.empty()) << row;
            } else {
                ASSERT_EQ(work.Desktop.Boxes.size(), 1u) << row;
                EXPECT_EQ(work.Desktop.Boxes[0].Title, loader.Title) << row;
                EXPECT_EQ(work.Desktop.Boxes[0].Text, loader.Box(file, reason)) << row;
            }
            if (loader.KeepsTheWork) {
                EXPECT_EQ(work.State(), before) << row;
            } else {
                const std::string logged = loader.Logged.empty() ? reason : loader.Logged;
                EXPECT_NE(ReadFile(m_Dir / "ImportError.log").find("ERROR    " + logged), std::string::npos) << row;
            }
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FilesOfEveryKind, WritersRefuseWhatTheyMayNotReplaceAndLeaveIt) {
    struct Writer {
        const char* Name;
        // Writes the file; the reason of a failure without a box of its own.
        bool (*Save)(Work&, const std::string& File, std::string& Reason);
    };
    const Writer writers[] = {
        {"listing export", [](Work& w, const std::string& f, std::string&) { return w.Importer.Export(f, ","); }},
        {"PerfID setup", [](Work& w, const std::string& f, std::string&) { return w.Table.SaveSetup(f, true); }},
        {"analyzer setup",  // its caller shows the box it describes
         [](Work& w, const std::string& f, std::string&) {
             std::string box;
             const bool saved = w.Analyzer.SaveSetup(f, &box);
             if (!saved) FileMessages::Show(w.Desktop, box);
             return saved;
         }},
        {"data file",
         [](Work& w, const std::string& f, std::string&) { return cDataFile::Save(f, w.Notes, w.Table, w.Trace); }},
        {"notes block", [](Work& w, const std::string& f, std::string&) { return w.Notes.SaveData(f); }},
        {"import log", [](Work& w, const std::string& f, std::string&) { return cErrorLog(w.Desktop).Export(f); }},
        {"INI file",
         [](Work&, const std::string& f, std::string& r) {
             cInifile ini;
             ini.SetPath(f);
             ini.SetSection("Quevra");
             ini.SetKey("PerfID Setup");
             ini.SetValue("x");
             r = ini.LastError();
             return ini.Success();
         }},
    };

    struct Target {
        const char* Name;
        std::string Reason;
        fs::path Path;      // empty: this system cannot make it
        fs::path Contents;  // the file whose bytes must stay
    };
    std::vector<Target> targets;
    const fs::path readOnly = m_Dir / "read-only.txt";
    std::ofstream(readOnly, std::ios::binary) << "old";
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    targets.push_back({"read-only file", std::strerror(EACCES), readOnly, readOnly});
    const fs::path fifo = m_Dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    targets.push_back({"FIFO", NotRegular, fifo, {}});
    // Only the superuser may make a device or give a link away.
    const fs::path device = m_Dir / "device";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
        targets.push_back({"device", NotRegular, device, {}});
    const fs::path shared = m_Dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), S_ISVTX | 0777), 0);
    const fs::path mine = m_Dir / "mine.txt";
    std::ofstream(mine, std::ios::binary) << "mine";
    const fs::path planted = shared / "export.txt";
    fs::create_symlink(mine, planted);
    if (::lchown(planted.c_str(), 4242, 4242) == 0)
        targets.push_back({"link planted in a shared folder", std::strerror(EACCES), planted, mine});

    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_Dir)) found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> made = names();

    for (const Writer& writer : writers) {
        for (const Target& target : targets) {
            const std::string file = target.Path.string();
            const std::string row = std::string(writer.Name) + " to " + target.Name;
            Work work;
            const std::string before = work.State();
            struct stat was {};
            ASSERT_EQ(::lstat(file.c_str(), &was), 0) << row;
            std::string reason;
            EXPECT_FALSE(writer.Save(work, file, reason)) << row;
            if (!reason.empty()) {
                EXPECT_EQ(reason, target.Reason) << row;
                EXPECT_TRUE(work.Desktop.Boxes.empty()) << row;
            } else {
                ASSERT_EQ(work.Desktop.Boxes.size(), 1u) << row;
                EXPECT_EQ(work.Desktop.Boxes[0].Title, FileMessages::Title) << row;
                EXPECT_EQ(work.Desktop.Boxes[0].Text, FileMessages::OpenError(file, target.Reason)) << row;
            }
            EXPECT_EQ(work.State(), before) << row;
            EXPECT_TRUE(work.Table.IsDirty() && work.Notes.IsDirty() && work.Trace.IsDirty() && work.Analyzer.IsDirty())
                << row;
            struct stat is {};
            ASSERT_EQ(::lstat(file.c_str(), &is), 0) << row;
            EXPECT_EQ(is.st_ino, was.st_ino) << row;
            EXPECT_EQ(is.st_mode, was.st_mode) << row;
        }
    }
    EXPECT_EQ(ReadFile(readOnly), "old");
    EXPECT_EQ(ReadFile(mine), "mine");
    EXPECT_EQ(names(), made);  // nothing left behind
}
