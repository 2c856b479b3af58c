/*
 * Tests the analyzer setup page by calling its event handlers (the Changed, Chosen and Clicked
 * methods) and then reading both the page's view struct and the cAgt16700IF object the page edits
 * in place. Each test gets its own temporary program folder and a SimulatedAnalyzer server that it
 * shares with the interface object. It also gets a scripted desktop, a dialog host and a module or
 * label picker. Scripted answers are queued before the click that consumes them and are taken in
 * the order the page asks for them.
 */
#include "ui/dialogs/Agt16700SetupPage.h"

#include "acquisition/cAgt16700IF.h"
#include "platform/ProgramFolder.h"
#include "services/ScriptedDialogHost.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedAnalyzerWindows.h"
#include "support/SimulatedAnalyzer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The page on an analyzer interface reset to its defaults, over a simulated
// instrument with the modules "A" (analyzer, labels Time, DATA, SYNC),
// "B" (analyzer) and "S" (scope).
class AnalyzerPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so tests never share files. Removing it
        // first clears anything left by an earlier run that did not reach TearDown.
        m_Folder = fs::temp_directory_path() /
                   ("zvr_analyzerpage_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "setup");
        // The page's file dialogs open in the setup subfolder of this path, as
        // LoadSetupAsksOnlyAfterAChange checks through InitDir.
        ProgramFolder::SetPath(m_Folder);

        // The label order Time, DATA, SYNC is the order in which the label picker lists them, as
        // BrowseLabelsFillTheirOwnField expects.
        m_Server->AddModule("A").SetLabels(
            {{"Time", 8, true}, {"DATA", 4, false}, {"SYNC", 1, false}});
        m_Server->AddModule("B");
        // Module S is added with the second argument "Scope". The module picker later lists only
        // A|B, so S is left out.
        m_Server->AddModule("S", "Scope");
        // Reset gives the defaults that DisplayShowsTheDefaults expects and leaves the interface
        // not dirty.
        m_Analyzer.Reset();
    }
    void TearDown() override {
        // Clearing the path keeps later tests from writing into a folder that is about to be
        // removed.
        ProgramFolder::SetPath({});
        fs::remove_all(m_Folder);
    }

    std::string SetupPath(const std::string& name) const { return (m_Folder / "setup" / name).string(); }

    fs::path m_Folder;
    ScriptedDialogHost m_Dialogs;
    RecordingDesktop m_Desktop;
    ScriptedAnalyzerWindows m_Windows;
    // Members are built in declaration order. The server must exist before m_Analyzer takes it,
    // and m_Analyzer, m_Desktop and m_Windows must exist before the page binds to them.
    std::shared_ptr<SimulatedAnalyzer> m_Server = std::make_shared<SimulatedAnalyzer>();
    cAgt16700IF m_Analyzer{m_Server};
    Agt16700SetupPage m_Page{m_Analyzer, m_Desktop, m_Windows, nullptr};
    // This is a reference, so each check reads the view as the page last left it.
    const Agt16700PageView& m_View = m_Page.View();
};

}  // namespace

// Showing the page fills the view from the interface but marks nothing dirty. No browse button is
// enabled, because the name and module are still empty.
TEST_F(AnalyzerPage, DisplayShowsTheDefaults) {
    m_Page.DisplayAgt16700Setup();
    EXPECT_EQ(m_View.NameText, "");
    EXPECT_EQ(m_View.ModuleText, "");
    EXPECT_EQ(m_View.DataLabelText, "");
    EXPECT_EQ(m_View.TimeLabelText, "Time");
    EXPECT_EQ(m_View.ConfigText, "/hplogic/");
    EXPECT_EQ(m_View.SyncLabelText, "");
    EXPECT_EQ(m_View.StatesItem, 0);
    EXPECT_EQ(m_View.BitsItem, 31);
    EXPECT_FALSE(m_View.Multiple);
    EXPECT_FALSE(m_View.ModuleBrowseEnabled);
    EXPECT_FALSE(m_View.LabelBrowseEnabled);
    EXPECT_FALSE(m_View.SyncBrowseEnabled);
    EXPECT_FALSE(m_View.MultipleConfigEnabled);
    EXPECT_FALSE(m_Analyzer.IsDirty());
}

// Each handler writes into the interface at once. The number lists use item indexes one below the
// value, so StatesChosen(3) stores 4 and BitsChosen(7) stores 8.
TEST_F(AnalyzerPage, TheFieldsEditTheCopy) {
    m_Page.DisplayAgt16700Setup();
    m_Page.NameChanged("lab");
    m_Page.ModuleChanged("A");
    m_Page.DataLabelChanged("DATA");
    m_Page.TimeLabelChanged("T");
    m_Page.SyncLabelChanged("SYNC");
    m_Page.ConfigChanged("/hplogic/x.config");
    m_Page.StatesChosen(3);
    m_Page.BitsChosen(7);
    m_Page.MultipleClicked();
    EXPECT_EQ(m_Analyzer.Name(), "lab");
    EXPECT_EQ(m_Analyzer.Module(), "A");
    EXPECT_EQ(m_Analyzer.DataLabel(), "DATA");
    EXPECT_EQ(m_Analyzer.TimeLabel(), "T");
    EXPECT_EQ(m_Analyzer.SyncLabel(), "SYNC");
    EXPECT_EQ(m_Analyzer.Configuration(), "/hplogic/x.config");
    EXPECT_EQ(m_Analyzer.StatesPerID(), 4);
    EXPECT_EQ(m_Analyzer.BitsPerState(), 8);
    EXPECT_EQ(m_Analyzer.CollectionMode(), MultipleStatesPerID);
    EXPECT_TRUE(m_Analyzer.IsDirty());
    m_Page.SingleClicked();
    EXPECT_EQ(m_Analyzer.CollectionMode(), SingleStatePerID);
}

// Module browse needs a name and label browse needs a module. Sync browse needs both a module and
// multiple mode, and the multiple configuration is enabled only in multiple mode.
TEST_F(AnalyzerPage, BrowseButtonsFollowNameModuleAndMode) {
    m_Page.DisplayAgt16700Setup();
    m_Page.NameChanged("l");
    EXPECT_TRUE(m_View.ModuleBrowseEnabled);
    m_Page.NameChanged("");
    EXPECT_FALSE(m_View.ModuleBrowseEnabled);

    m_Page.ModuleChanged("A");  // single state per ID
    EXPECT_TRUE(m_View.LabelBrowseEnabled);
    EXPECT_FALSE(m_View.SyncBrowseEnabled);
    m_Page.ModuleChanged("");
    m_Page.MultipleClicked();
    EXPECT_TRUE(m_View.MultipleConfigEnabled);
    EXPECT_FALSE(m_View.SyncBrowseEnabled);  // no module yet
    m_Page.ModuleChanged("A");
    EXPECT_TRUE(m_View.SyncBrowseEnabled);
    m_Page.ModuleChanged("");
    EXPECT_FALSE(m_View.LabelBrowseEnabled);
    EXPECT_FALSE(m_View.SyncBrowseEnabled);
    m_Page.ModuleChanged("A");
    m_Page.SingleClicked();
    EXPECT_FALSE(m_View.SyncBrowseEnabled);
    EXPECT_FALSE(m_View.MultipleConfigEnabled);
}

// A value from 1 to 32 shows as the item one below it. Anything else, such as 0, 33 or -2, selects
// no item (-1) and is kept as stored rather than corrected. The case 32,1 shows items 31 and 0.
TEST_F(AnalyzerPage, NumbersWithoutAnItemSelectNoneAndStay) {
    struct Case {
        std::int16_t States, Bits;
        int StatesItem, BitsItem;
    };
    for (const Case& c : {Case{0, 0, -1, -1}, Case{33, -2, -1, -1}, Case{32, 1, 31, 0}}) {
        m_Analyzer.SetStatesPerID(c.States);
        m_Analyzer.SetBitsPerState(c.Bits);
        m_Page.DisplayAgt16700Setup();
        EXPECT_EQ(m_View.StatesItem, c.StatesItem) << c.States;
        EXPECT_EQ(m_View.BitsItem, c.BitsItem) << c.Bits;
        EXPECT_EQ(m_Analyzer.StatesPerID(), c.States);
        EXPECT_EQ(m_Analyzer.BitsPerState(), c.Bits);
    }
    // A choice made after an unlisted value still stores the item plus one, so item 1 gives 2.
    m_Page.StatesChosen(1);
    EXPECT_EQ(m_Analyzer.StatesPerID(), 2);
}

// A mode value of 5 shows as multiple, and displaying it writes MultipleStatesPerID back into the
// interface.
TEST_F(AnalyzerPage, AnUnknownModeShowsMultipleAndStoresIt) {
    m_Analyzer.SetCollectionMode(5);
    m_Page.DisplayAgt16700Setup();
    EXPECT_TRUE(m_View.Multiple);
    EXPECT_EQ(m_Analyzer.CollectionMode(), MultipleStatesPerID);
}

// The picker lists only the analyzer modules A and B, not the scope S. The page connects under the
// typed name and is not left connected afterwards. The answer goes to both the view and the
// interface and enables label browse.
TEST_F(AnalyzerPage, BrowseModulePicksAnActiveAnalyzerModule) {
    m_Page.DisplayAgt16700Setup();
    m_Page.NameChanged("lab");
    m_Windows.Answer("B");
    m_Page.BrowseModuleClicked();
    EXPECT_EQ(m_View.ModuleText, "B");
    EXPECT_EQ(m_Analyzer.Module(), "B");
    EXPECT_TRUE(m_View.LabelBrowseEnabled);
    EXPECT_EQ(m_Windows.Calls, std::vector<std::string>{"ShowList Select Module: A|B"});
    EXPECT_EQ(m_Server->ConnectedName, "lab");
    EXPECT_FALSE(m_Server->Connected());

    m_Windows.Answer("");  // Cancel
    m_Page.BrowseModuleClicked();
    // An empty answer leaves the module field as it was.
    EXPECT_EQ(m_View.ModuleText, "B");

    // A failing connect shows one "Error Message" box and leaves the module field unchanged.
    m_Server->FailOn("Connect", "Host unreachable");
    m_Page.BrowseModuleClicked();
    EXPECT_EQ(m_View.ModuleText, "B");
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Error Message");
}

// The three answers are taken in order, so each browse button receives its own answer and fills
// only its own field. Multiple mode and module A are set first so that sync browse applies.
TEST_F(AnalyzerPage, BrowseLabelsFillTheirOwnField) {
    m_Page.DisplayAgt16700Setup();
    m_Page.NameChanged("lab");
    m_Page.ModuleChanged("A");
    m_Page.MultipleClicked();
    m_Page.TimeLabelChanged("");
    m_Windows.Answer("DATA");
    m_Windows.Answer("Time");
    m_Windows.Answer("SYNC");
    m_Page.BrowseDataLabelClicked();
    m_Page.BrowseTimeLabelClicked();
    m_Page.BrowseSyncLabelClicked();
    EXPECT_EQ(m_Analyzer.DataLabel(), "DATA");
    EXPECT_EQ(m_Analyzer.TimeLabel(), "Time");
    EXPECT_EQ(m_Analyzer.SyncLabel(), "SYNC");
    EXPECT_EQ(m_View.SyncLabelText, "SYNC");
    EXPECT_EQ(m_Windows.Calls.front(), "ShowList Select Label: Time|DATA|SYNC");

    // Without acquisition data on module A, browsing labels shows the error box and leaves the
    // field with its previous text.
    m_Server->Module("A").ClearAcquisition();
    m_Page.BrowseDataLabelClicked();
    EXPECT_EQ(m_View.DataLabelText, "DATA");
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text,
              "ERROR: Can't Get Label Information Without Some Acquisition Data!     ");
}

// The busy pointer is nested at most one deep and is back to zero after the load, whether the load
// succeeds or the connect fails with an error box.
TEST_F(AnalyzerPage, LoadConfigEndsWithTheNormalPointerWhateverHappens) {
    m_Page.DisplayAgt16700Setup();
    m_Page.NameChanged("lab");
    m_Page.ConfigChanged("/hplogic/run.config");
    m_Page.LoadConfigClicked();
    EXPECT_EQ(m_Server->LoadedConfiguration, "/hplogic/run.config");
    EXPECT_EQ(m_Desktop.MaxBusyDepth, 1);
    EXPECT_EQ(m_Desktop.BusyDepth, 0);

    m_Server->FailOn("Connect", "Host unreachable");
    m_Page.LoadConfigClicked();
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
    EXPECT_EQ(m_Desktop.Boxes.size(), 1u);
}

// Saving writes whatever is in the interface: StatesChosen(7) and BitsChosen(7) give 8 states of 8
// bits. The saved path becomes the setup filename and the dirty flag is cleared.
TEST_F(AnalyzerPage, SaveSetupWritesWithoutValidating) {
    m_Page.DisplayAgt16700Setup();
    m_Page.MultipleClicked();
    m_Page.StatesChosen(7);
    m_Page.BitsChosen(7);  // 64 bits: OK would refuse it
    const std::string path = SetupPath("wide.Agt16700Setup");
    m_Dialogs.ChooseFile(path);
    m_Page.SaveSetupClicked();
    EXPECT_TRUE(m_Desktop.Boxes.empty());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(m_Analyzer.SetupFilename(), path);
    EXPECT_FALSE(m_Analyzer.IsDirty());

    // The second Save request proposes the file saved last, even though the user then cancels.
    m_Dialogs.CancelFile();
    m_Page.SaveSetupClicked();
    ASSERT_EQ(m_Dialogs.FileRequests.size(), 2u);
    EXPECT_EQ(m_Dialogs.FileRequests[1].Filename, path);  // the file last saved
}

// The file is written by another interface that has no server, so only the page's load path is
// under test. A freshly shown page is not dirty, so no question comes before the load dialog.
TEST_F(AnalyzerPage, LoadSetupAsksOnlyAfterAChange) {
    cAgt16700IF other(nullptr);
    other.Reset();
    other.SetName("far");
    other.SetModule("B");
    other.SetStatesPerID(4);
    other.SetBitsPerState(8);
    other.SetCollectionMode(MultipleStatesPerID);
    const std::string path = SetupPath("far.Agt16700Setup");
    ASSERT_TRUE(other.SaveSetup(path));

    m_Page.DisplayAgt16700Setup();
    m_Dialogs.ChooseFile(path);
    m_Page.LoadSetupClicked();
    EXPECT_TRUE(m_Desktop.Boxes.empty());
    ASSERT_EQ(m_Dialogs.FileRequests.size(), 1u);
    const FileDialogRequest& request = m_Dialogs.FileRequests[0];
    EXPECT_FALSE(request.Save);
    EXPECT_EQ(request.Title, "Load AGT16700 Setup");
    EXPECT_EQ(request.InitDir, (m_Folder / "setup").string());
    EXPECT_EQ(request.NameFilters,
              (std::vector<std::string>{"All Files (*.*) (*)", "Agt 16700 Setup Files (*.Agt16700Setup)"}));
    EXPECT_EQ(request.SelectedFilter, 1);
    EXPECT_EQ(request.DefaultExt, "Agt16700Setup");
    EXPECT_EQ(request.Flags, FileDialogFlag::FileMustExist | FileDialogFlag::HideReadOnly);
    EXPECT_EQ(m_View.NameText, "far");
    EXPECT_EQ(m_View.ModuleText, "B");
    // States 4 and bits 8 show as items 3 and 7. Multiple mode together with module B enables sync
    // browse.
    EXPECT_EQ(m_View.StatesItem, 3);
    EXPECT_EQ(m_View.BitsItem, 7);
    EXPECT_TRUE(m_View.Multiple);
    EXPECT_TRUE(m_View.SyncBrowseEnabled);
    // Loading runs DoEvents once and holds the busy pointer one level deep, releasing it at the
    // end.
    EXPECT_EQ(m_Desktop.DoEventsCalls, 1);
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
    EXPECT_EQ(m_Desktop.MaxBusyDepth, 1);

    // After a change the page asks Yes/No/Cancel first. Cancel stops before any file dialog and
    // keeps the edit.
    m_Page.NameChanged("near");
    m_Desktop.Answer(MsgResult::Cancel);
    m_Page.LoadSetupClicked();
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text, "Save Changes to Logic Analyzer Setup?    ");
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Save Changes");
    EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(m_Desktop.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(m_Dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(m_Analyzer.Name(), "near");

    // Yes saves (cancelled here) and loads all the same.
    m_Desktop.Answer(MsgResult::Yes);
    // The save dialog comes before the load dialog, so the cancel answer is queued first and the
    // chosen file second.
    m_Dialogs.CancelFile();
    m_Dialogs.ChooseFile(path);
    m_Page.LoadSetupClicked();
    // The requests are the first load, the save and the second load, in that order. After the load
    // the interface is no longer dirty.
    ASSERT_EQ(m_Dialogs.FileRequests.size(), 3u);
    EXPECT_TRUE(m_Dialogs.FileRequests[1].Save);
    EXPECT_FALSE(m_Dialogs.FileRequests[2].Save);
    EXPECT_EQ(m_View.NameText, "far");
    EXPECT_FALSE(m_Analyzer.IsDirty());
}

// Reset puts the number lists back at items 0 and 31 and clears multiple mode and the dirty flag,
// even when the stored states value was 0.
TEST_F(AnalyzerPage, ResetAndLoadRefillTheNumberLists) {
    m_Analyzer.SetStatesPerID(0);
    m_Page.DisplayAgt16700Setup();
    m_Page.MultipleClicked();
    m_Page.ResetClicked();
    EXPECT_EQ(m_View.StatesItem, 0);
    EXPECT_EQ(m_View.BitsItem, 31);
    EXPECT_FALSE(m_View.Multiple);
    EXPECT_FALSE(m_Analyzer.IsDirty());

    // A file that is not there changes nothing; the page is filled again.
    m_Page.NameChanged("x");
    // No skips saving. Loading a missing file then leaves the edited name and the dirty flag in
    // place.
    m_Desktop.Answer(MsgResult::No);
    m_Dialogs.ChooseFile(SetupPath("missing.Agt16700Setup"));
    m_Page.LoadSetupClicked();
    EXPECT_EQ(m_View.NameText, "x");
    EXPECT_TRUE(m_Analyzer.IsDirty());
}
