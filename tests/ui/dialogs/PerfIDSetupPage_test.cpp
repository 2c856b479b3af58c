/*
 * Tests the PerfID setup page, which edits a cPerfIDData table in place. Each test fills the
 * table, calls the page's event handlers, and checks the view struct, the table, and the boxes and
 * file or colour requests that the desktop and dialog host recorded. While the table's exit rule
 * is on, each exit ID is its entry ID with bit BitToSetForExit set, so the default bit 31 turns
 * entry 1 into exit 80000001. IDs show as eight upper-case hex digits, except while they are being
 * typed.
 */
#include "ui/dialogs/PerfIDSetupPage.h"

#include "model/cPerfIDData.h"
#include "platform/ProgramFolder.h"
#include "services/ScriptedDialogHost.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// This is compared exactly with the box text, including the padding spaces and the CRLF.
const std::string kAskAutoSetBit =
    "    This will set the selected bit for all Exit ID's and clear the       \r\n"
    "selected bit for all Entry ID's, are you sure you want to do this?       ";

class PerfIDPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test and emptied first, so no test sees another
        // test's setup files.
        m_Folder = fs::temp_directory_path() /
                   ("zvr_perfidpage_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "setup");
        // The page's load and save dialogs start in the setup subfolder of this folder.
        ProgramFolder::SetPath(m_Folder);
    }
    void TearDown() override {
        ProgramFolder::SetPath({});
        fs::remove_all(m_Folder);
    }

    // A table of `names` with entry IDs 1, 2, 3... and the default exit-bit rule.
    void Fill(const std::vector<std::string>& names) {
        // Each name is appended at the end with entry ID index + 1. Exit IDs come from the table's
        // own rule, which stays on unless a test turned it off before calling Fill.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            m_Table.Add(index);
            m_Table.SetName(index, names[i]);
            m_Table.SetEntryID(index, index + 1);
        }
    }

    // Reads the table in its own order so tests can check that the list rows match it.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < m_Table.NumberOfPerfIDs(); ++i) names.push_back(m_Table.Name(i));
        return names;
    }

    std::string SetupPath(const std::string& name) const { return (m_Folder / "setup" / name).string(); }

    fs::path m_Folder;
    ScriptedDialogHost m_Dialogs;
    RecordingDesktop m_Desktop;
    cPerfIDData m_Table{m_Desktop};
    // The page is built after the table so that it can bind to it. m_View refers into the page and
    // shows its latest state.
    PerfIDSetupPage m_Page{m_Table, m_Desktop, nullptr};
    const PerfIDPageView& m_View = m_Page.View();
};

}  // namespace

// Displaying an empty table adds one "New PerfID" to the table itself. Entry 0 with bit 31 gives
// exit 80000000. The exit field is locked while the rule is on, and the hide box is locked while
// AutoHide is on. Delete stays enabled with one row, while Up and Down are off.
TEST_F(PerfIDPage, AnEmptyTableShowsOneNewPerfIDSelected) {
    m_Page.DisplayPerfIDSetup();

    EXPECT_EQ(m_View.Rows, std::vector<std::string>{"New PerfID"});
    EXPECT_EQ(m_View.Selected, 0);
    EXPECT_EQ(m_View.NameText, "New PerfID");
    EXPECT_EQ(m_View.EntryText, "00000000");
    EXPECT_EQ(m_View.ExitText, "80000000");
    EXPECT_TRUE(m_View.CalcCpu);
    EXPECT_FALSE(m_View.Hidden);
    EXPECT_EQ(m_View.Color, 65280);
    EXPECT_TRUE(m_View.AutoHide);
    EXPECT_FALSE(m_View.HideEnabled);
    EXPECT_TRUE(m_View.AutoSetBitForExit);
    EXPECT_FALSE(m_View.ExitEnabled);
    EXPECT_EQ(m_View.BitItem, 31);
    EXPECT_TRUE(m_View.AddEnabled);
    EXPECT_TRUE(m_View.DeleteEnabled);
    EXPECT_FALSE(m_View.UpEnabled);
    EXPECT_FALSE(m_View.DownEnabled);
    EXPECT_EQ(m_Table.NumberOfPerfIDs(), 1);
    EXPECT_TRUE(m_Desktop.Boxes.empty());
}

TEST_F(PerfIDPage, SelectingLoadsTheEditorsAndChangesNothing) {
    Fill({"a", "b", "c"});
    m_Table.SetColor(1, 0x123456);
    m_Table.SetCalcCpu(1, false);
    m_Table.SetAutoHide(false);
    m_Table.Hide(1);
    m_Page.DisplayPerfIDSetup();
    // This copy shows that merely selecting rows changes neither the dirty flag nor any colour.
    const cPerfIDData before = m_Table;

    struct Case {
        int Row;
        bool Up, Down;
    };
    // Up is enabled for every row except the first, and Down for every row except the last.
    for (const Case& c : {Case{1, true, true}, Case{2, true, false}, Case{0, false, true}}) {
        m_Page.SelectRow(c.Row);
        EXPECT_EQ(m_View.Selected, c.Row);
        EXPECT_EQ(m_View.UpEnabled, c.Up) << c.Row;
        EXPECT_EQ(m_View.DownEnabled, c.Down) << c.Row;
    }
    m_Page.SelectRow(1);
    EXPECT_EQ(m_View.NameText, "b");
    EXPECT_EQ(m_View.EntryText, "00000002");
    EXPECT_EQ(m_View.ExitText, "80000002");
    EXPECT_FALSE(m_View.CalcCpu);
    EXPECT_TRUE(m_View.Hidden);
    EXPECT_EQ(m_View.Color, 0x123456);
    EXPECT_TRUE(m_View.HideEnabled);

    // A row outside the list is ignored and the selection stays where it was.
    m_Page.SelectRow(3);  // outside the list
    EXPECT_EQ(m_View.Selected, 1);
    EXPECT_EQ(m_Table.IsDirty(), before.IsDirty());
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(m_Table.Color(i), before.Color(i));
}

// The typed digits are parsed as hex and stored at once, while the field keeps the text as typed.
// Leaving the field rewrites it as eight upper-case digits. With the rule on, the exit follows
// immediately: 0x1F gives 8000001F. Empty text stores 0.
TEST_F(PerfIDPage, EntryDigitsAreStoredAsTypedAndShownInUpperCaseOnLeaving) {
    Fill({"a"});
    m_Page.DisplayPerfIDSetup();
    m_Page.EntryChanged("1f");
    EXPECT_EQ(m_Table.EntryID(0), 0x1F);
    EXPECT_EQ(m_View.EntryText, "1f");
    EXPECT_EQ(m_View.ExitText, "8000001F");  // the exit follows at once
    m_Page.EntryLeft();
    EXPECT_EQ(m_View.EntryText, "0000001F");

    m_Page.EntryChanged("");
    EXPECT_EQ(m_Table.EntryID(0), 0);
    EXPECT_EQ(m_View.ExitText, "80000000");
}

// With the rule off, the exit field is enabled and its digits are stored. A new entry ID then no
// longer changes the exit.
TEST_F(PerfIDPage, ExitDigitsAreStoredWhenTheRuleIsOff) {
    m_Table.SetAutoSetBitForExit(false);
    Fill({"a"});
    m_Page.DisplayPerfIDSetup();
    EXPECT_TRUE(m_View.ExitEnabled);
    m_Page.ExitChanged("abc");
    EXPECT_EQ(m_Table.ExitID(0), 0xABC);
    m_Page.ExitLeft();
    EXPECT_EQ(m_View.ExitText, "00000ABC");

    m_Page.EntryChanged("5");
    EXPECT_EQ(m_Table.ExitID(0), 0xABC);  // no rule
    EXPECT_EQ(m_View.ExitText, "00000ABC");
}

// Text such as non-hex letters, nine digits, a minus sign or a 0x prefix is not stored and raises
// no error. On leaving the field, the stored value is shown again.
TEST_F(PerfIDPage, PastedTextThatIsNoIDIsNotStoredAndIsReplacedOnLeaving) {
    Fill({"a"});
    m_Page.DisplayPerfIDSetup();
    for (const char* text : {"xyz", "123456789", "-1", "0x10"}) {
        m_Page.EntryChanged(text);
        EXPECT_EQ(m_Table.EntryID(0), 1) << text;
        EXPECT_EQ(m_View.ExitText, "80000001") << text;
        m_Page.EntryLeft();
        EXPECT_EQ(m_View.EntryText, "00000001") << text;

        m_Page.ExitChanged(text);
        EXPECT_EQ(m_Table.ExitID(0), static_cast<std::int32_t>(0x80000001)) << text;
        m_Page.ExitLeft();
        EXPECT_EQ(m_View.ExitText, "80000001") << text;
    }
    EXPECT_TRUE(m_Desktop.Boxes.empty());
}

// Every keystroke renames both the list row and the table entry.
TEST_F(PerfIDPage, TheListFollowsEveryKeystrokeOfTheName) {
    Fill({"a", "b"});
    m_Page.DisplayPerfIDSetup();
    m_Page.SelectRow(1);
    m_Page.NameChanged("bu");
    m_Page.NameChanged("bus");
    EXPECT_EQ(m_View.Rows, (std::vector<std::string>{"a", "bus"}));
    EXPECT_EQ(m_Table.Name(1), "bus");
    EXPECT_EQ(m_View.NameText, "bus");
}

// AcceptsHexKey takes the key, the current text length and whether text is selected. A hex digit
// in either case is accepted below eight characters, or at eight when a selection will be
// replaced. Keys such as g, space, x and ä are refused, and G is refused even with a selection.
// Backspace and Ctrl+V (0x16) pass at length eight.
TEST_F(PerfIDPage, HexKeyFilter) {
    struct Case {
        char32_t Key;
        int Length;
        bool Selection;
        bool Accepted;
    };
    const Case cases[] = {
        {U'0', 0, false, true},  {U'9', 7, false, true},  {U'a', 3, false, true},
        {U'F', 3, false, true},  {U'f', 8, false, false},  // a ninth digit
        {U'f', 8, true, true},                              // replaces the selection
        {U'g', 0, false, false}, {U' ', 0, false, false},  {U'x', 2, false, false},
        {U'G', 8, true, false},  {U'\b', 8, false, true},  // Backspace
        {0x16, 8, false, true},                             // Ctrl+V
        {U'\u00e4', 0, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PerfIDSetupPage::AcceptsHexKey(c.Key, c.Length, c.Selection), c.Accepted)
            << static_cast<unsigned>(c.Key) << " " << c.Length << " " << c.Selection;
}

// Ticking the box asks Yes/No first. No leaves the box unticked and the table untouched. Yes turns
// the rule on, locks the exit field and rewrites the IDs: entry 0x80000005 loses bit 31 and
// becomes 5, and the exit becomes 5 with bit 31 set, which is 0x80000005.
TEST_F(PerfIDPage, TickingAutoSetBitAsksOnceAndNoLeavesTheTableAsItWas) {
    m_Table.SetAutoSetBitForExit(false);
    Fill({"a"});
    m_Table.SetEntryID(0, static_cast<std::int32_t>(0x80000005));
    m_Table.SetExitID(0, 7);
    m_Page.DisplayPerfIDSetup();
    EXPECT_TRUE(m_Desktop.Boxes.empty());

    m_Desktop.Answer(MsgResult::No);
    m_Page.AutoSetBitClicked(true);
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text, kAskAutoSetBit);
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Enable Use MSB For Exit");
    EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(m_Desktop.Boxes[0].Buttons, MsgButtons::YesNo);
    EXPECT_FALSE(m_View.AutoSetBitForExit);
    EXPECT_TRUE(m_View.ExitEnabled);
    EXPECT_FALSE(m_Table.AutoSetBitForExit());
    EXPECT_EQ(m_Table.EntryID(0), static_cast<std::int32_t>(0x80000005));
    EXPECT_EQ(m_Table.ExitID(0), 7);

    m_Desktop.Answer(MsgResult::Yes);
    m_Page.AutoSetBitClicked(true);
    EXPECT_EQ(m_Desktop.Boxes.size(), 2u);
    EXPECT_TRUE(m_Table.AutoSetBitForExit());
    EXPECT_FALSE(m_View.ExitEnabled);
    EXPECT_EQ(m_View.EntryText, "00000005");
    EXPECT_EQ(m_View.ExitText, "80000005");

    m_Page.AutoSetBitClicked(false);  // no question to switch it off
    EXPECT_EQ(m_Desktop.Boxes.size(), 2u);
    EXPECT_TRUE(m_View.ExitEnabled);
    // The exit ID that the rule produced is kept after the rule is switched off.
    EXPECT_EQ(m_Table.ExitID(0), static_cast<std::int32_t>(0x80000005));
}

// With the rule on, choosing a bit recomputes the exit from the entry: 0x12 with bit 7 gives 0x92.
// With the rule off, the bit is stored and its item shown, but the typed exit 0x44 and its text
// stay as they are.
TEST_F(PerfIDPage, ChoosingABitMovesTheExitIDsOnlyWhileTheRuleIsOn) {
    Fill({"a"});
    m_Table.SetEntryID(0, 0x12);
    m_Page.DisplayPerfIDSetup();
    m_Page.BitChosen(7);
    EXPECT_EQ(m_Table.BitToSetForExit(), 7);
    EXPECT_EQ(m_Table.ExitID(0), 0x92);
    EXPECT_EQ(m_View.ExitText, "00000092");

    m_Page.AutoSetBitClicked(false);
    m_Page.ExitChanged("44");
    m_Page.BitChosen(3);
    EXPECT_EQ(m_Table.BitToSetForExit(), 3);
    EXPECT_EQ(m_Table.ExitID(0), 0x44);
    EXPECT_EQ(m_View.ExitText, "44");
    EXPECT_EQ(m_View.BitItem, 3);
}

// A negative bit selects no item (-1) and is kept as stored, not corrected.
TEST_F(PerfIDPage, ABitWithoutAnItemSelectsNoneAndStays) {
    for (const std::int16_t bit : {std::int16_t{-1}, std::int16_t{-5}}) {
        m_Table.SetBitToSetForExit(bit);
        m_Page.DisplayPerfIDSetup();
        EXPECT_EQ(m_View.BitItem, -1) << bit;
        EXPECT_EQ(m_Table.BitToSetForExit(), bit);
    }
}

// Add inserts after the selected row, selects the new row and keeps the table in the same order as
// the list. At 64 PerfIDs Add is disabled, and deleting one enables it again.
TEST_F(PerfIDPage, AddInsertsAfterTheSelectionUpToSixtyFour) {
    Fill({"a", "b"});
    m_Page.DisplayPerfIDSetup();
    m_Page.AddClicked();
    EXPECT_EQ(m_View.Rows, (std::vector<std::string>{"a", "New PerfID", "b"}));
    EXPECT_EQ(Names(), m_View.Rows);
    EXPECT_EQ(m_View.Selected, 1);
    EXPECT_EQ(m_View.NameText, "New PerfID");

    while (m_Table.NumberOfPerfIDs() < 63) m_Page.AddClicked();
    EXPECT_TRUE(m_View.AddEnabled);
    // This is the 64th PerfID, so the button turns off.
    m_Page.AddClicked();
    EXPECT_EQ(m_Table.NumberOfPerfIDs(), 64);
    EXPECT_FALSE(m_View.AddEnabled);
    EXPECT_EQ(m_View.Rows.size(), 64u);

    m_Page.DeleteClicked();
    EXPECT_TRUE(m_View.AddEnabled);
    EXPECT_EQ(m_View.Rows.size(), 63u);
}

// Delete selects the row that moves into the gap, or the new last row when the last one was
// deleted. Deleting the only row leaves a fresh "New PerfID", so the list is not left empty and
// Delete stays enabled.
TEST_F(PerfIDPage, DeleteSelectsTheRowThatTookThePlaceOrTheNewLastRow) {
    Fill({"a", "b", "c"});
    m_Page.DisplayPerfIDSetup();
    m_Page.SelectRow(1);
    m_Page.DeleteClicked();
    EXPECT_EQ(m_View.Rows, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(m_View.Selected, 1);
    EXPECT_EQ(m_View.NameText, "c");

    m_Page.DeleteClicked();  // the last row
    EXPECT_EQ(m_View.Rows, std::vector<std::string>{"a"});
    EXPECT_EQ(m_View.Selected, 0);
    EXPECT_EQ(m_View.NameText, "a");

    m_Page.DeleteClicked();  // the only one
    EXPECT_EQ(m_View.Rows, std::vector<std::string>{"New PerfID"});
    EXPECT_EQ(Names(), m_View.Rows);
    EXPECT_EQ(m_View.Selected, 0);
    EXPECT_TRUE(m_View.DeleteEnabled);
}

// Moving swaps the row with its neighbour in both the list and the table and keeps the same PerfID
// selected with all its data. After b goes up and then down twice, the order is a, c, b and the
// selected row still has b's entry ID 2.
TEST_F(PerfIDPage, AMovedPerfIDStaysSelected) {
    Fill({"a", "b", "c"});
    m_Page.DisplayPerfIDSetup();
    m_Page.SelectRow(1);
    m_Page.MoveUpClicked();
    EXPECT_EQ(m_View.Rows, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(m_View.Selected, 0);
    EXPECT_EQ(m_View.NameText, "b");
    EXPECT_FALSE(m_View.UpEnabled);

    m_Page.MoveDownClicked();
    m_Page.MoveDownClicked();
    EXPECT_EQ(m_View.Rows, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(Names(), m_View.Rows);
    EXPECT_EQ(m_View.Selected, 2);
    EXPECT_EQ(m_View.EntryText, "00000002");
    EXPECT_FALSE(m_View.DownEnabled);
}

// With AutoHide off, the hide box is enabled and acts on the selected row. Show All and Hide All
// act on every row and update the box. Turning AutoHide back on locks the box again.
TEST_F(PerfIDPage, HidingFollowsTheBoxesAndAutoHideLocksThem) {
    Fill({"a", "b"});
    m_Page.DisplayPerfIDSetup();
    m_Page.AutoHideClicked(false);
    EXPECT_FALSE(m_Table.AutoHide());
    EXPECT_TRUE(m_View.HideEnabled);

    m_Page.HideClicked(true);
    EXPECT_TRUE(m_Table.IsHidden(0));
    m_Page.ShowAllClicked();
    EXPECT_FALSE(m_View.Hidden);
    m_Page.HideAllClicked();
    EXPECT_TRUE(m_View.Hidden);
    EXPECT_TRUE(m_Table.IsHidden(1));
    m_Page.HideClicked(false);
    EXPECT_FALSE(m_Table.IsHidden(0));

    m_Page.CalcCpuClicked(false);
    EXPECT_FALSE(m_Table.CalcCpu(0));
    m_Page.AutoHideClicked(true);
    EXPECT_FALSE(m_View.HideEnabled);
}

// The colour dialog opens on the row's colour with the AnyColor, RgbInit and FullOpen flags.
// Cancel keeps the colour, and a chosen colour goes to both the table and the swatch.
TEST_F(PerfIDPage, TheSwatchOpensTheColourDialogOnTheColour) {
    Fill({"a"});
    m_Table.SetColor(0, 0x0000FF);
    m_Page.DisplayPerfIDSetup();

    m_Dialogs.CancelColor();
    m_Page.ColorClicked();
    EXPECT_EQ(m_Table.Color(0), 0x0000FF);
    EXPECT_EQ(m_View.Color, 0x0000FF);

    m_Dialogs.ChooseColor(0x336699);
    m_Page.ColorClicked();
    EXPECT_EQ(m_Table.Color(0), 0x336699);
    EXPECT_EQ(m_View.Color, 0x336699);

    ASSERT_EQ(m_Dialogs.ColorRequests.size(), 2u);
    EXPECT_EQ(m_Dialogs.ColorRequests[0].Color, 0x0000FF);
    EXPECT_EQ(m_Dialogs.ColorRequests[0].Flags,
              ColorDialogFlag::AnyColor | ColorDialogFlag::RgbInit | ColorDialogFlag::FullOpen);
}

// Saving validates first. Two rows with entry ID 1 give a "Validation Error" box naming both, and
// no file dialog opens. Once fixed, the saved file becomes the setup filename and the default
// setup, and the table is no longer dirty.
TEST_F(PerfIDPage, SaveSetupValidatesFirst) {
    Fill({"a", "b"});
    m_Table.SetEntryID(1, 1);  // the entry ID of "a"
    m_Page.DisplayPerfIDSetup();
    m_Page.SaveSetupClicked();
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text, "ERROR: Duplicate Entry ID's for a and b!       ");
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Validation Error");
    EXPECT_TRUE(m_Dialogs.FileRequests.empty());

    m_Page.SelectRow(1);
    m_Page.EntryChanged("2");
    const std::string path = SetupPath("two.PerfIDSetup");
    m_Dialogs.ChooseFile(path);
    m_Page.SaveSetupClicked();
    ASSERT_EQ(m_Dialogs.FileRequests.size(), 1u);
    EXPECT_TRUE(m_Dialogs.FileRequests[0].Save);
    EXPECT_EQ(m_Dialogs.FileRequests[0].Title, "Save PerfID Setup");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(m_Table.SetupFilename(), path);
    EXPECT_TRUE(m_Table.IsDefaultSetup());
    EXPECT_FALSE(m_Table.IsDirty());
}

// The file dialog opens in the setup folder with an empty filename. Loading refills the list from
// the file with the first row selected, makes the file the default setup and clears the dirty
// flag. It also runs DoEvents once and holds the busy pointer one level deep.
TEST_F(PerfIDPage, LoadSetupAsksInTheSetupFolderAndShowsTheFile) {
    cPerfIDData other(m_Desktop);
    other.Add(0);
    other.SetName(0, "loaded");
    other.Add(1);
    other.SetName(1, "second");
    other.SetEntryID(1, 9);
    other.SetAutoHide(false);
    const std::string path = SetupPath("other.PerfIDSetup");
    // The file is written by a second table, so the page loads rows it has not seen.
    ASSERT_TRUE(other.SaveSetup(path, true));

    Fill({"a"});
    m_Page.DisplayPerfIDSetup();
    m_Dialogs.ChooseFile(path);
    m_Page.LoadSetupClicked();

    EXPECT_TRUE(m_Desktop.Boxes.empty());  // dirty, but not the default setup
    ASSERT_EQ(m_Dialogs.FileRequests.size(), 1u);
    const FileDialogRequest& request = m_Dialogs.FileRequests[0];
    EXPECT_FALSE(request.Save);
    EXPECT_EQ(request.Title, "Load PerfID Setup");
    EXPECT_EQ(request.Filename, "");
    EXPECT_EQ(request.InitDir, (m_Folder / "setup").string());
    EXPECT_EQ(request.NameFilters,
              (std::vector<std::string>{"All Files (*.*) (*)", "PerfID Setup Files (*.PerfIDSetup)"}));
    EXPECT_EQ(request.SelectedFilter, 1);
    EXPECT_EQ(request.DefaultExt, "PerfIDSetup");
    EXPECT_EQ(request.Flags, FileDialogFlag::FileMustExist | FileDialogFlag::HideReadOnly);

    EXPECT_EQ(m_View.Rows, (std::vector<std::string>{"loaded", "second"}));
    EXPECT_EQ(m_View.Selected, 0);
    EXPECT_FALSE(m_View.AutoHide);
    EXPECT_TRUE(m_Table.IsDefaultSetup());
    EXPECT_EQ(m_Table.SetupFilename(), path);
    EXPECT_FALSE(m_Table.IsDirty());
    EXPECT_EQ(m_Desktop.DoEventsCalls, 1);
    EXPECT_EQ(m_Desktop.MaxBusyDepth, 1);
    EXPECT_EQ(m_Desktop.BusyDepth, 0);
}

// Loading asks Yes/No/Cancel here because the table is dirty and is the default setup. Cancel
// stops before any dialog and keeps the edit.
TEST_F(PerfIDPage, LoadSetupOffersToSaveADirtyDefaultSetup) {
    const std::string mine = SetupPath("mine.PerfIDSetup");
    Fill({"a"});
    ASSERT_TRUE(m_Table.SaveSetup(mine, true));
    m_Page.DisplayPerfIDSetup();
    m_Page.NameChanged("changed");

    m_Desktop.Answer(MsgResult::Cancel);
    m_Page.LoadSetupClicked();
    ASSERT_EQ(m_Desktop.Boxes.size(), 1u);
    EXPECT_EQ(m_Desktop.Boxes[0].Text, "Save Changes to PerfID Setup?    ");
    EXPECT_EQ(m_Desktop.Boxes[0].Title, "Save Changes");
    EXPECT_EQ(m_Desktop.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(m_Desktop.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(m_Dialogs.FileRequests.empty());
    EXPECT_EQ(m_Table.Name(0), "changed");

    // Yes saves first (the save dialog proposes the default setup), then loads.
    m_Desktop.Answer(MsgResult::Yes);
    // Two answers are queued: the save dialog takes the first and the load dialog the second. Both
    // name the same file, so the loaded table holds the saved rename.
    m_Dialogs.ChooseFile(mine);
    m_Dialogs.ChooseFile(mine);
    m_Page.LoadSetupClicked();
    ASSERT_EQ(m_Dialogs.FileRequests.size(), 2u);
    EXPECT_TRUE(m_Dialogs.FileRequests[0].Save);
    EXPECT_EQ(m_Dialogs.FileRequests[0].Filename, mine);
    EXPECT_FALSE(m_Dialogs.FileRequests[1].Save);
    EXPECT_EQ(m_View.Rows, std::vector<std::string>{"changed"});
    EXPECT_FALSE(m_Table.IsDirty());

    // No loads without saving; a file that is not there changes nothing but
    // the page is filled again all the same.
    m_Page.NameChanged("again");
    m_Desktop.Answer(MsgResult::No);
    m_Dialogs.ChooseFile(SetupPath("missing.PerfIDSetup"));
    m_Page.LoadSetupClicked();
    // Only the load dialog is requested this time, making three requests in all.
    EXPECT_EQ(m_Dialogs.FileRequests.size(), 3u);
    EXPECT_EQ(m_Table.Name(0), "again");
    EXPECT_TRUE(m_Table.IsDirty());
    EXPECT_EQ(m_View.Rows, std::vector<std::string>{"again"});
}

// Cancelling the dialog stops before DoEvents and leaves the list as it was.
TEST_F(PerfIDPage, ACancelledLoadChangesNothing) {
    Fill({"a"});
    m_Page.DisplayPerfIDSetup();
    m_Dialogs.CancelFile();
    m_Page.LoadSetupClicked();
    EXPECT_EQ(m_Desktop.DoEventsCalls, 0);
    EXPECT_EQ(m_View.Rows, std::vector<std::string>{"a"});
}

// Reset leaves one selected "New PerfID" but keeps table-wide settings such as AutoHide.
TEST_F(PerfIDPage, ResetEmptiesTheCopyAndShowsOneNewPerfID) {
    Fill({"a", "b"});
    m_Table.SetAutoHide(false);
    m_Page.DisplayPerfIDSetup();
    m_Page.SelectRow(1);
    m_Page.ResetClicked();
    EXPECT_EQ(m_View.Rows, std::vector<std::string>{"New PerfID"});
    EXPECT_EQ(m_View.Selected, 0);
    EXPECT_FALSE(m_View.AutoHide);  // the settings stay
    EXPECT_EQ(m_Table.NumberOfPerfIDs(), 1);
}
