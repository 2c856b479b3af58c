/*
 * Unit tests for cPerfIDData, a table of up to 64 PerfID records, each with a name, entry and exit
 * ID, CalcCpu flag, colour and hidden flag, plus table-wide auto-hide and exit-bit settings. Each
 * test builds a table on a RecordingDesktop through the fixture helpers and edits it with Add,
 * Delete, MoveUp, MoveDown and the indexed setters. It then checks the records, the IsDirty flag
 * and the message boxes the desktop recorded. Indexed members accept slots 0 to 64, one more than
 * the capacity, while the editing calls ignore indexes they cannot use.
 */
#include "model/Errors.h"
#include "model/cPerfIDData.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

namespace {

// Suffix that ValidatePerfIDs appends to each message text; the expected strings add it so the
// comparison is exact.
const std::string kSeven = "       ";

class PerfIDDataTest : public ::testing::Test {
protected:
    // n PerfIDs "A", "B", ... with entry IDs 1, 2, ... and the default exit bit.
    void Make(std::int32_t n) {
        // Reset first so Make can be called again mid-test; it clears the count and the slot
        // records but keeps the settings.
        table.Reset();
        for (std::int32_t i = 0; i < n; ++i) {
            // Adding at an index equal to the count appends; with the default exit bit 31, entry 2
            // gives exit 0x80000002.
            table.Add(i);
            table.SetName(i, std::string(1, static_cast<char>('A' + i)));
            table.SetEntryID(i, i + 1);
        }
    }
    // A clean table with the default settings: copying an empty table sets the
    // count to 0 and clears IsDirty, while the slots keep their records, which
    // the indexed members still reach.
    void MakeClean(std::int32_t n) {
        Make(n);
        // Copying a fresh table also brings back the default settings, so each DirtyRules case
        // starts from auto-hide on and exit bit 31.
        table.CopyFrom(cPerfIDData(desktop));
    }

    RecordingDesktop desktop;
    // Declared after desktop, so the desktop is built before the table that is given it.
    cPerfIDData table{desktop};
};

TEST_F(PerfIDDataTest, NewTable) {
    EXPECT_EQ(table.NumberOfPerfIDs(), 0);
    // Slots run 0..64, which is 64 usable records plus one spare that the indexed members still
    // accept.
    EXPECT_EQ(table.MaxNumberOfPerfIDs(), 64);
    EXPECT_TRUE(table.AutoHide());
    EXPECT_TRUE(table.AutoSetBitForExit());
    EXPECT_EQ(table.BitToSetForExit(), 31);
    EXPECT_EQ(table.SetupFilename(), "");
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_FALSE(table.IsDirty());
    // A lookup that finds nothing returns the count, here 0, so on an empty table that answer is
    // also the first index.
    EXPECT_EQ(table.FindPerfID(0), 0);
    EXPECT_EQ(table.FindPerfID(-1), 0);
    EXPECT_EQ(table.Name2PerfID("x"), 0);
    EXPECT_TRUE(table.ValidatePerfIDs());
    EXPECT_TRUE(desktop.Boxes.empty());
    EXPECT_EQ(table.Name(64), "");  // the spare slot is addressable
}

TEST_F(PerfIDDataTest, AddFillsANewRecord) {
    table.Add(0);
    EXPECT_EQ(table.NumberOfPerfIDs(), 1);
    EXPECT_EQ(table.Name(0), "New PerfID");
    EXPECT_EQ(table.EntryID(0), 0);
    // The new entry ID 0 with bit 31 set gives the exit 0x80000000.
    EXPECT_EQ(table.ExitID(0), static_cast<std::int32_t>(0x80000000u));
    EXPECT_TRUE(table.CalcCpu(0));
    EXPECT_EQ(table.Color(0), 65280);
    EXPECT_FALSE(table.IsHidden(0));
    EXPECT_TRUE(table.IsDirty());
}

TEST_F(PerfIDDataTest, AddWithoutExitBitGivesEqualIdsAndValidationSaysSo) {
    table.SetAutoSetBitForExit(false);
    table.Add(0);
    EXPECT_EQ(table.ExitID(0), 0);
    // With the rule off, the exit equals the entry (both 0), which is a validation failure.
    EXPECT_FALSE(table.ValidatePerfIDs());
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    EXPECT_EQ(desktop.Boxes[0].Text, "ERROR: Entry ID = Exit ID for New PerfID!" + kSeven);
    EXPECT_EQ(desktop.Boxes[0].Title, "Validation Error");
    EXPECT_EQ(desktop.Boxes[0].Icon, MsgIcon::Critical);
    EXPECT_EQ(desktop.Boxes[0].Buttons, MsgButtons::OK);
}

TEST_F(PerfIDDataTest, AddInsertsAndMovesTheRest) {
    Make(3);
    // Inserting at 1 shifts B and C up one slot; C keeps entry 3, so records move whole.
    table.Add(1);
    ASSERT_EQ(table.NumberOfPerfIDs(), 4);
    EXPECT_EQ(table.Name(0), "A");
    EXPECT_EQ(table.Name(1), "New PerfID");
    EXPECT_EQ(table.Name(2), "B");
    EXPECT_EQ(table.Name(3), "C");
    EXPECT_EQ(table.EntryID(3), 3);
}

TEST_F(PerfIDDataTest, FullTableAddsNothingButIsDirty) {
    // 64 appends fill the table; full takes a copy so that table itself can be made clean again.
    for (int i = 0; i < 64; ++i) table.Add(i);
    cPerfIDData full(desktop);
    full.CopyFrom(table);
    table.CopyFrom(cPerfIDData(desktop));
    EXPECT_FALSE(table.IsDirty());
    // Add on a full table leaves the count at 64 and does not spill into slot 64.
    full.Add(0);
    EXPECT_EQ(full.NumberOfPerfIDs(), 64);
    EXPECT_TRUE(full.IsDirty());
    EXPECT_EQ(full.Name(64), "");  // the spare slot stays unused
}

TEST_F(PerfIDDataTest, EditingOutOfRangeIndexesIsIgnored) {
    Make(2);
    // Add takes 0..count, so 5 with a count of 2 is out of range, as is -1.
    table.Add(5);
    table.Add(-1);
    // Delete, MoveUp and MoveDown take 0..count-1, so 2 is already past the end.
    table.Delete(2);
    table.Delete(-1);
    table.MoveUp(70);
    table.MoveDown(-2);
    EXPECT_EQ(table.NumberOfPerfIDs(), 2);
    EXPECT_EQ(table.Name(0), "A");
    EXPECT_EQ(table.Name(1), "B");
    EXPECT_TRUE(table.IsDirty());

    // The slot after the last in use still holds a deleted record.
    Make(3);
    table.Delete(2);
    // Index 2 now equals the count, so MoveUp ignores it instead of swapping the stale C back into
    // slot 1.
    table.MoveUp(2);
    ASSERT_EQ(table.NumberOfPerfIDs(), 2);
    EXPECT_EQ(table.Name(0), "A");
    EXPECT_EQ(table.Name(1), "B");
}

TEST_F(PerfIDDataTest, IndexedMembersCheckTheSubscript) {
    // -1 and 65 are the first subscripts outside 0..64; 1000 is a far value.
    for (std::int32_t bad : {-1, 65, 1000}) {
        EXPECT_THROW(table.Name(bad), SubscriptError);
        EXPECT_THROW(table.SetName(bad, "x"), SubscriptError);
        EXPECT_THROW(table.EntryID(bad), SubscriptError);
        EXPECT_THROW(table.SetEntryID(bad, 1), SubscriptError);
        EXPECT_THROW(table.ExitID(bad), SubscriptError);
        EXPECT_THROW(table.SetExitID(bad, 1), SubscriptError);
        EXPECT_THROW(table.IsEntry(bad, 1), SubscriptError);
        EXPECT_THROW(table.CalcCpu(bad), SubscriptError);
        EXPECT_THROW(table.SetCalcCpu(bad, true), SubscriptError);
        EXPECT_THROW(table.Color(bad), SubscriptError);
        EXPECT_THROW(table.SetColor(bad, 1), SubscriptError);
        EXPECT_THROW(table.IsHidden(bad), SubscriptError);
        EXPECT_THROW(table.Hide(bad), SubscriptError);
        EXPECT_THROW(table.Show(bad), SubscriptError);
    }
    // Calls that throw leave IsDirty as it was.
    EXPECT_FALSE(table.IsDirty());
}

TEST_F(PerfIDDataTest, DeleteMovesTheRestDown) {
    Make(3);
    table.Delete(0);
    ASSERT_EQ(table.NumberOfPerfIDs(), 2);
    EXPECT_EQ(table.Name(0), "B");
    EXPECT_EQ(table.Name(1), "C");
    EXPECT_TRUE(table.IsDirty());

    cPerfIDData empty(desktop);
    // Deleting from an empty table changes no record but still marks IsDirty.
    empty.Delete(0);
    EXPECT_EQ(empty.NumberOfPerfIDs(), 0);
    EXPECT_TRUE(empty.IsDirty());
}

TEST_F(PerfIDDataTest, MoveUpAndDownSwapOrOnlyMarkDirty) {
    MakeClean(3);
    // On a table with a count of 0, MoveUp(0) moves nothing yet marks IsDirty.
    table.MoveUp(0);
    EXPECT_TRUE(table.IsDirty());
    MakeClean(3);
    table.MoveDown(0);  // the last in use of an empty table
    EXPECT_TRUE(table.IsDirty());

    Make(3);
    // The first record cannot move up and the last cannot move down; both calls keep the order A,
    // B, C.
    table.MoveUp(0);
    table.MoveDown(2);
    EXPECT_EQ(table.Name(0), "A");
    EXPECT_EQ(table.Name(2), "C");
    // MoveUp(2) swaps slots 1 and 2, giving A, C, B; then MoveDown(0) swaps slots 0 and 1, giving
    // C, A, B.
    table.MoveUp(2);
    EXPECT_EQ(table.Name(1), "C");
    EXPECT_EQ(table.Name(2), "B");
    table.MoveDown(0);
    EXPECT_EQ(table.Name(0), "C");
    EXPECT_EQ(table.Name(1), "A");
}

TEST_F(PerfIDDataTest, ExitBitRule) {
    Make(1);
    // Exit = entry | (1 << BitToSetForExit): 0x12 with bit 31 gives 0x80000012, and with bit 7
    // gives 0x92.
    table.SetEntryID(0, 0x12);
    EXPECT_EQ(table.ExitID(0), static_cast<std::int32_t>(0x80000012u));
    table.SetBitToSetForExit(7);
    EXPECT_EQ(table.ExitID(0), 0x92);
    table.SetBitToSetForExit(40);
    EXPECT_EQ(table.BitToSetForExit(), 31);
    EXPECT_EQ(table.ExitID(0), static_cast<std::int32_t>(0x80000012u));
    table.SetBitToSetForExit(-3);  // stored as is; the shift then sets bit 0
    EXPECT_EQ(table.BitToSetForExit(), -3);
    EXPECT_EQ(table.ExitID(0), 0x13);
}

TEST_F(PerfIDDataTest, BitNumberIsComparedBeforeTheLimit) {
    MakeClean(1);
    table.SetBitToSetForExit(31);  // equal: nothing changes
    EXPECT_FALSE(table.IsDirty());
    // IsDirty follows the raw argument, so it is set even though 40 is then stored as the same 31.
    table.SetBitToSetForExit(40);  // differs from 31 before the limit
    EXPECT_TRUE(table.IsDirty());
    EXPECT_EQ(table.BitToSetForExit(), 31);
}

TEST_F(PerfIDDataTest, EqualEntryIDChangesNothingEvenWhenTheExitDoesNotFollow) {
    Make(1);
    table.SetExitID(0, 7);
    table.CopyFrom(cPerfIDData(desktop));
    // An entry equal to the one already held changes nothing, so the exit rule is not reapplied
    // and the hand-set exit 7 survives.
    table.SetEntryID(0, 1);
    EXPECT_EQ(table.ExitID(0), 7);
    EXPECT_FALSE(table.IsDirty());
}

TEST_F(PerfIDDataTest, TurningTheExitBitOnRewritesEveryId) {
    table.SetAutoSetBitForExit(false);
    table.Add(0);
    table.SetEntryID(0, static_cast<std::int32_t>(0x80000005u));
    table.SetExitID(0, 7);
    // Turning the rule on rewrites each record: entry 0x80000005 loses bit 31 and becomes 5, and
    // exit becomes 5 | 0x80000000 in place of 7.
    table.SetAutoSetBitForExit(true);
    EXPECT_EQ(table.EntryID(0), 5);
    EXPECT_EQ(table.ExitID(0), static_cast<std::int32_t>(0x80000005u));
    // Turning the rule off rewrites nothing.
    table.SetAutoSetBitForExit(false);
    EXPECT_EQ(table.EntryID(0), 5);
    EXPECT_EQ(table.ExitID(0), static_cast<std::int32_t>(0x80000005u));
}

// One edit applied to a clean two-record table, and whether it should set IsDirty.
struct DirtyCase {
    const char* What;
    void (*Change)(cPerfIDData&);
    bool Dirty;
};

TEST_F(PerfIDDataTest, DirtyRules) {
    // Setters compare against the held value first; names compare case-sensitively, and with
    // auto-hide on Hide, HideAll and ShowAll do not mark dirty.
    const DirtyCase cases[] = {
        {"same name", [](cPerfIDData& t) { t.SetName(0, "A"); }, false},
        {"name differing in case", [](cPerfIDData& t) { t.SetName(0, "a"); }, true},
        {"same entry", [](cPerfIDData& t) { t.SetEntryID(0, 1); }, false},
        {"new entry", [](cPerfIDData& t) { t.SetEntryID(0, 9); }, true},
        {"same exit", [](cPerfIDData& t) { t.SetExitID(0, t.ExitID(0)); }, false},
        {"new exit", [](cPerfIDData& t) { t.SetExitID(0, 9); }, true},
        {"same CalcCpu", [](cPerfIDData& t) { t.SetCalcCpu(0, true); }, false},
        {"new CalcCpu", [](cPerfIDData& t) { t.SetCalcCpu(0, false); }, true},
        {"same colour", [](cPerfIDData& t) { t.SetColor(0, 65280); }, false},
        {"new colour", [](cPerfIDData& t) { t.SetColor(0, 255); }, true},
        {"same auto-hide", [](cPerfIDData& t) { t.SetAutoHide(true); }, false},
        {"new auto-hide", [](cPerfIDData& t) { t.SetAutoHide(false); }, true},
        {"same exit rule", [](cPerfIDData& t) { t.SetAutoSetBitForExit(true); }, false},
        {"exit rule off", [](cPerfIDData& t) { t.SetAutoSetBitForExit(false); }, true},
        {"hide, auto-hide on", [](cPerfIDData& t) { t.Hide(0); }, false},
        {"hide all, auto-hide on", [](cPerfIDData& t) { t.HideAll(); }, false},
        {"show all, auto-hide on", [](cPerfIDData& t) { t.ShowAll(); }, false},
    };
    for (const DirtyCase& c : cases) {
        // Rebuilt for each case, so every edit starts from record A with entry 1, CalcCpu true and
        // colour 65280.
        MakeClean(2);
        ASSERT_FALSE(table.IsDirty());
        c.Change(table);
        EXPECT_EQ(table.IsDirty(), c.Dirty) << c.What;
    }
}

TEST_F(PerfIDDataTest, HideAndShowMarkDirtyOnlyWithAutoHideOff) {
    table.SetAutoHide(false);
    table.Reset();  // keeps the setting, clears IsDirty; slot 0 stays addressable
    table.Show(0);  // already shown: no change
    EXPECT_FALSE(table.IsDirty());
    // With auto-hide off, a real change of the hidden flag marks IsDirty.
    table.Hide(0);
    EXPECT_TRUE(table.IsDirty());
    EXPECT_TRUE(table.IsHidden(0));

    table.Reset();
    table.ShowAll();  // nothing in use, yet a change while auto-hide is off
    EXPECT_TRUE(table.IsDirty());
    table.Reset();
    table.HideAll();
    EXPECT_TRUE(table.IsDirty());
}

TEST_F(PerfIDDataTest, HideAndShow) {
    Make(2);
    // HideAll and ShowAll set every record in use, while Show acts on one index.
    table.HideAll();
    EXPECT_TRUE(table.IsHidden(0));
    EXPECT_TRUE(table.IsHidden(1));
    table.Show(1);
    EXPECT_FALSE(table.IsHidden(1));
    table.ShowAll();
    EXPECT_FALSE(table.IsHidden(0));
}

TEST_F(PerfIDDataTest, ResetKeepsTheSettings) {
    Make(2);
    table.SetAutoHide(false);
    table.SetBitToSetForExit(7);
    table.SetAutoSetBitForExit(false);
    // Reset clears the count, the records and IsDirty, but keeps auto-hide, the exit rule and bit
    // 7.
    table.Reset();
    EXPECT_EQ(table.NumberOfPerfIDs(), 0);
    EXPECT_FALSE(table.IsDirty());
    EXPECT_FALSE(table.IsDefaultSetup());
    EXPECT_FALSE(table.AutoHide());
    EXPECT_FALSE(table.AutoSetBitForExit());
    EXPECT_EQ(table.BitToSetForExit(), 7);
    // Unlike CopyFrom, Reset blanks the slots: the name is empty and the entry is 0.
    EXPECT_EQ(table.Name(0), "");
    EXPECT_EQ(table.EntryID(1), 0);
}

TEST_F(PerfIDDataTest, CopyFromCopiesRecordsAndSettingsWithoutRules) {
    cPerfIDData source(desktop);
    source.SetAutoSetBitForExit(false);
    source.Add(0);
    source.SetName(0, "X");
    source.SetEntryID(0, 0x10);
    source.SetExitID(0, 0x20);
    source.SetCalcCpu(0, false);
    source.SetColor(0, 0x123456);
    source.SetAutoHide(false);
    source.Hide(0);
    source.SetBitToSetForExit(5);

    Make(3);
    // CopyFrom takes the records as stored, exit 0x20 included, without reapplying the exit rule,
    // and takes the three settings too.
    table.CopyFrom(source);
    EXPECT_EQ(table.NumberOfPerfIDs(), 1);
    EXPECT_EQ(table.Name(0), "X");
    EXPECT_EQ(table.EntryID(0), 0x10);
    EXPECT_EQ(table.ExitID(0), 0x20);
    EXPECT_FALSE(table.CalcCpu(0));
    EXPECT_EQ(table.Color(0), 0x123456);
    EXPECT_TRUE(table.IsHidden(0));
    EXPECT_FALSE(table.AutoHide());
    EXPECT_FALSE(table.AutoSetBitForExit());
    EXPECT_EQ(table.BitToSetForExit(), 5);
    EXPECT_TRUE(table.IsDirty());
    EXPECT_EQ(table.Name(1), "B");  // slots beyond the count keep their content
}

TEST_F(PerfIDDataTest, FindPerfIDLowestIndexWins) {
    table.SetAutoSetBitForExit(false);
    for (int i = 0; i < 6; ++i) {
        table.Add(i);
        table.SetEntryID(i, 100 + i);
        table.SetExitID(i, 200 + i);
    }
    table.SetExitID(2, 55);
    table.SetEntryID(5, 55);
    // FindPerfID matches entry or exit IDs and returns the lowest index: 55 is the exit of 2 and
    // the entry of 5, so 2; an unknown ID returns the count, 6.
    EXPECT_EQ(table.FindPerfID(55), 2);
    EXPECT_EQ(table.FindPerfID(103), 3);
    EXPECT_EQ(table.FindPerfID(204), 4);
    EXPECT_EQ(table.FindPerfID(999), 6);
    // IsEntry tells which side matched: 55 is the entry of record 5 only.
    EXPECT_TRUE(table.IsEntry(5, 55));
    EXPECT_FALSE(table.IsEntry(2, 55));
}

TEST_F(PerfIDDataTest, Name2PerfIDIgnoresCase) {
    Make(4);
    table.SetName(2, "Idle Task");
    table.SetName(3, "\xC3\x89t\xC3\xA9");  // Été
    // Name2PerfID compares whole names ignoring case; a prefix such as "Idle" matches nothing and
    // returns the count, 4.
    EXPECT_EQ(table.Name2PerfID("IDLE task"), 2);
    EXPECT_EQ(table.Name2PerfID("b"), 1);
    EXPECT_EQ(table.Name2PerfID("Idle"), 4);
    EXPECT_EQ(table.Name2PerfID("\xC3\xA9T\xC3\x89"), 3) << "as the setup file's names fold";
}

// Entry and exit IDs of records A, B and C, and the message the first problem should produce.
struct ValidationCase {
    const char* What;
    std::int32_t Entry[3];
    std::int32_t Exit[3];
    const char* Message;  // nullptr: valid
};

TEST_F(PerfIDDataTest, ValidationShowsTheFirstProblem) {
    // The cases fix the order of checks: an entry equal to its own exit comes before any
    // duplicate, and duplicate entries come before duplicate exits, each pair named lower index
    // first.
    const ValidationCase cases[] = {
        {"distinct", {1, 2, 3}, {11, 12, 13}, nullptr},
        {"entry of one is exit of another", {1, 2, 3}, {2, 12, 13}, nullptr},
        {"entry = exit", {1, 2, 3}, {11, 2, 13}, "ERROR: Entry ID = Exit ID for B!"},
        {"duplicate entries", {1, 1, 3}, {11, 12, 13}, "ERROR: Duplicate Entry ID's for A and B!"},
        {"duplicate exits", {1, 2, 3}, {11, 13, 13}, "ERROR: Duplicate Exit ID's for B and C!"},
        {"both duplicates: entries first", {1, 1, 3}, {12, 12, 13},
         "ERROR: Duplicate Entry ID's for A and B!"},
        {"pairs i<k, i first", {5, 7, 5}, {1, 7, 1}, "ERROR: Entry ID = Exit ID for B!"},
        {"entries A,C before exits", {5, 6, 5}, {1, 1, 2}, "ERROR: Duplicate Entry ID's for A and C!"},
    };
    for (const ValidationCase& c : cases) {
        cPerfIDData t(desktop);
        // Rule off so the exit IDs are stored exactly as given.
        t.SetAutoSetBitForExit(false);
        for (int i = 0; i < 3; ++i) {
            t.Add(i);
            t.SetName(i, std::string(1, static_cast<char>('A' + i)));
            t.SetEntryID(i, c.Entry[i]);
            t.SetExitID(i, c.Exit[i]);
        }
        // Every table here shares the one desktop, so the boxes are cleared before each case.
        desktop.Boxes.clear();
        const bool valid = t.ValidatePerfIDs();
        EXPECT_EQ(valid, c.Message == nullptr) << c.What;
        if (c.Message) {
            ASSERT_EQ(desktop.Boxes.size(), 1u) << c.What;
            EXPECT_EQ(desktop.Boxes[0].Text, c.Message + kSeven) << c.What;
        } else {
            EXPECT_TRUE(desktop.Boxes.empty()) << c.What;
        }
    }
}

TEST_F(PerfIDDataTest, CopiesShareTheDesktop) {
    table.SetAutoSetBitForExit(false);
    table.Add(0);
    // The copy refers to the same desktop, so its validation box lands in desktop.Boxes.
    cPerfIDData copy = table;
    EXPECT_FALSE(copy.ValidatePerfIDs());
    EXPECT_EQ(desktop.Boxes.size(), 1u);
}

}  // namespace
