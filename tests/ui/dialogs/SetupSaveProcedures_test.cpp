/*
 * Tests the two setup save procedures, one for the analyzer interface and one for the PerfID
 * table. Each asks the scripted dialog host for a file name in the setup folder below the program
 * folder, proposing the current file when there is one. It then writes the setup as a whole new
 * file, inside one busy section with one DoEvents call. On success the object records the file
 * name and turns clean, and a PerfID table also becomes the default setup. A cancel changes
 * nothing, while a failed save shows one critical "Open File" box and keeps the object dirty with
 * its old file name.
 */
#include "ui/dialogs/SetupSaveProcedures.h"

#include "acquisition/cAgt16700IF.h"
#include "model/cPerfIDData.h"
#include "platform/ProgramFolder.h"
#include "services/ScriptedDialogHost.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class SetupSave : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the test keeps tests apart, and removing it first clears
        // anything left by an earlier run.
        m_Folder = fs::temp_directory_path() /
                   ("zvr_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "setup");
        ProgramFolder::SetPath(m_Folder);
    }
    void TearDown() override {
        // The program folder is reset before the folder is removed, so nothing afterwards points
        // at a deleted path.
        ProgramFolder::SetPath({});
        fs::remove_all(m_Folder);
    }

    std::string SetupPath(const std::string& name) const { return (m_Folder / "setup" / name).string(); }

    // Binary mode keeps the \r\n line ends that the checks look for.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream flushes and closes at the end of the statement, before any save
        // runs.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path m_Folder;
    ScriptedDialogHost m_Dialogs;
    RecordingDesktop m_Desktop;
};

}  // namespace

TEST_F(SetupSave, AnalyzerSaveAsksInTheSetupFolderAndWritesTheFile) {
    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    analyzer.SetName("lab");
    const std::string path = SetupPath("lab.Agt16700Setup");
    // The next file dialog answers with this path.
    m_Dialogs.ChooseFile(path);

    EXPECT_TRUE(SaveAgt16700IFSetup(analyzer, nullptr, m_Desktop));
    ASSERT_EQ(m_Dialogs.FileRequests.size(), 1u);
    const FileDialogRequest& request = m_Dialogs.FileRequests[0];
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Filename, "");  // nothing saved or loaded since Reset
    EXPECT_EQ(request.Title, "Save AGT16700 Setup");
    EXPECT_EQ(request.NameFilters,
              (std::vector<std::string>{"All Files (*.*) (*)", "Agt 16700 Setup Files (*.Agt16700Setup)"}));
    EXPECT_EQ(request.SelectedFilter, 1);
    EXPECT_EQ(request.InitDir, (m_Folder / "setup").string());
    EXPECT_EQ(request.DefaultExt, "Agt16700Setup");
    EXPECT_EQ(request.Flags, 0x8806);

    EXPECT_EQ(analyzer.SetupFilename(), path);
    EXPECT_FALSE(analyzer.IsDirty());
    // The section header, Version and Name appear in that order, with \r\n line ends.
    EXPECT_NE(Read(path).find("[Agt16700]\r\nVersion=1\r\nName=lab\r\n"), std::string::npos);
    // One DoEvents call and a busy depth that peaks at 1 and returns to 0 mean a single busy
    // section around the write.
    EXPECT_EQ(m_Desktop.DoEventsCalls, 1);
    EXPECT_EQ(m_Desktop.MaxBusyDepth, 1);
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
    EXPECT_TRUE(m_Desktop.Boxes.empty());

    // The next save proposes the file just written.
    m_Dialogs.CancelFile();
    // Cancelling still records the request, whose proposed name is now the file just written.
    EXPECT_FALSE(SaveAgt16700IFSetup(analyzer, nullptr, m_Desktop));
    EXPECT_EQ(m_Dialogs.FileRequests[1].Filename, path);
}

TEST_F(SetupSave, AnalyzerCancelLeavesEverything) {
    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    analyzer.SetName("lab");
    m_Dialogs.CancelFile();
    EXPECT_FALSE(SaveAgt16700IFSetup(analyzer, nullptr, m_Desktop));
    EXPECT_TRUE(analyzer.IsDirty());
    EXPECT_EQ(analyzer.SetupFilename(), "");
    // A cancel writes nothing, so there is no busy section and no DoEvents call.
    EXPECT_EQ(m_Desktop.DoEventsCalls, 0);
    EXPECT_EQ(m_Desktop.MaxBusyDepth, 0);
    EXPECT_TRUE(fs::is_empty(m_Folder / "setup"));
}

TEST_F(SetupSave, AnalyzerSaveReplacesAnExistingFileWholly) {
    const std::string path = SetupPath("old.Agt16700Setup");
    // The old file holds a PerfID section and a key the analyzer never writes.
    Write(path, "[PerfID Table]\r\nVersion=1\r\n[Agt16700]\r\nName=old\r\nLegacy=1\r\n");
    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    m_Dialogs.ChooseFile(SetupPath("old"));  // the default extension is added
    EXPECT_TRUE(SaveAgt16700IFSetup(analyzer, nullptr, m_Desktop));
    EXPECT_EQ(analyzer.SetupFilename(), path);
    const std::string bytes = Read(path);
    // Neither the foreign section nor the old analyzer keys survive, so the file is replaced, not
    // merged.
    EXPECT_EQ(bytes.find("PerfID Table"), std::string::npos);
    EXPECT_EQ(bytes.find("Legacy"), std::string::npos);
    EXPECT_EQ(bytes.find("Name=old"), std::string::npos);
}

// A file that cannot be created, and one whose content cannot be written
// whole (as on a full disk), each with its own message.
TEST_F(SetupSave, AnalyzerSaveThatFailsSaysSoAndKeepsTheChanges) {
    const std::string kept = SetupPath("kept.Agt16700Setup");
    // A path below a regular file cannot be opened, and the system reports "Not a directory".
    const std::string below = kept + "/below.Agt16700Setup";  // below a regular file
    const struct {
        std::string Path;
        rlim_t SizeLimit;  // 0: none
        std::string Text;
    } cases[] = {
        {below, 0, "Error Opening File " + below + ", Not a directory     "},
        {kept, 64, "Error Writing File " + kept + ", File too large     "},
    };
    cAgt16700IF analyzer(nullptr);
    analyzer.Reset();
    // The first save makes kept the setup file, so both failures must leave it as the file name.
    ASSERT_TRUE(analyzer.SaveSetup(kept));
    const std::string old = Read(kept);
    // Makes the analyzer dirty, so the check that a failure keeps the changes means something.
    analyzer.SetName("edited");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        m_Desktop.Boxes.clear();
        m_Dialogs.ChooseFile(c.Path);
        bool saved = true;
        {
            // The limit lives only inside this block, so it holds for the save alone and is gone
            // before the checks and the next case.
            std::optional<FileSizeLimit> limit;
            if (c.SizeLimit) limit.emplace(c.SizeLimit);
            saved = SaveAgt16700IFSetup(analyzer, nullptr, m_Desktop);
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
        EXPECT_EQ(m_Desktop.Boxes[0].Text, c.Text);
        EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
        EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Critical);
        EXPECT_TRUE(analyzer.IsDirty());
        // Neither failure records the chosen path.
        EXPECT_EQ(analyzer.SetupFilename(), kept);
        EXPECT_EQ(m_Desktop.BusyDepth, 0);
    }
    // The failed write to kept, limited to 64 bytes, leaves the content of the first save in
    // place.
    EXPECT_EQ(Read(kept), old);
}

TEST_F(SetupSave, PerfIDSaveMakesTheFileTheDefaultSetup) {
    cPerfIDData table(m_Desktop);
    table.Reset();
    table.Add(0);
    table.SetName(0, "Idle Task");
    ASSERT_TRUE(table.IsDirty());
    // Reset and Add leave the table dirty and not the default setup, so the save must change both.
    ASSERT_FALSE(table.IsDefaultSetup());
    const std::string path = SetupPath("board.PerfIDSetup");
    m_Dialogs.ChooseFile(path);

    EXPECT_TRUE(SavePerfIDSetup(table, nullptr, m_Desktop));
    const FileDialogRequest& request = m_Dialogs.FileRequests[0];
    EXPECT_EQ(request.Filename, "");  // not the default setup: no name proposed
    EXPECT_EQ(request.Title, "Save PerfID Setup");
    EXPECT_EQ(request.NameFilters,
              (std::vector<std::string>{"All Files (*.*) (*)", "PerfID Setup Files (*.PerfIDSetup)"}));
    EXPECT_EQ(request.SelectedFilter, 1);
    EXPECT_EQ(request.InitDir, (m_Folder / "setup").string());
    EXPECT_EQ(request.DefaultExt, "PerfIDSetup");
    EXPECT_EQ(request.Flags, 0x8806);

    // A successful save makes the table the default setup, and that is why the next save proposes
    // its file.
    EXPECT_TRUE(table.IsDefaultSetup());
    EXPECT_EQ(table.SetupFilename(), path);
    EXPECT_FALSE(table.IsDirty());
    EXPECT_NE(Read(path).find("Name=Idle Task"), std::string::npos);
    EXPECT_EQ(m_Desktop.DoEventsCalls, 1);
    EXPECT_EQ(m_Desktop.BusyDepth, 0);

    // Now the default setup: its file is proposed.
    m_Dialogs.CancelFile();
    EXPECT_FALSE(SavePerfIDSetup(table, nullptr, m_Desktop));
    EXPECT_EQ(m_Dialogs.FileRequests[1].Filename, path);
}

TEST_F(SetupSave, PerfIDCancelAndReplacement) {
    cPerfIDData table(m_Desktop);
    table.Reset();
    table.Add(0);
    m_Dialogs.CancelFile();
    EXPECT_FALSE(SavePerfIDSetup(table, nullptr, m_Desktop));
    EXPECT_TRUE(table.IsDirty());
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_TRUE(fs::is_empty(m_Folder / "setup"));

    // Saving over an existing setup keeps none of its sections.
    const std::string path = SetupPath("old.PerfIDSetup");
    // The old file claims three PerfIDs and holds a PerfID 2 section and an analyzer section.
    // After the save, only the one PerfID is described.
    Write(path, "[PerfID Table]\r\nNumber Of PerfIDs=3\r\n[PerfID 2]\r\nName=Gone\r\n[Agt16700]\r\nName=x\r\n");
    m_Dialogs.ChooseFile(path);
    EXPECT_TRUE(SavePerfIDSetup(table, nullptr, m_Desktop));
    const std::string bytes = Read(path);
    EXPECT_EQ(bytes.find("PerfID 2"), std::string::npos);
    EXPECT_EQ(bytes.find("Agt16700"), std::string::npos);
    EXPECT_NE(bytes.find("Number Of PerfIDs=1"), std::string::npos);
}

TEST_F(SetupSave, PerfIDSaveThatFailsSaysSoOnce) {
    cPerfIDData table(m_Desktop);
    table.Reset();
    table.Add(0);
    // The folder "missing" does not exist, so opening the file fails.
    m_Dialogs.ChooseFile((m_Folder / "missing" / "x.PerfIDSetup").string());
    EXPECT_FALSE(SavePerfIDSetup(table, nullptr, m_Desktop));
    // Exactly one box, titled as for the analyzer's open failure.
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Open File");
    EXPECT_TRUE(table.IsDirty());
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
}
