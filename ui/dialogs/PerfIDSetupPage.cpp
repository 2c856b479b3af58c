/*
 * Edits the table of performance IDs through a view struct. Selected is the row index that every
 * per-row handler reads, and SelectRow reloads all of that row's fields from cPerfIDData and then
 * the button states. The entry and exit fields keep whatever text was typed, but only text that
 * parses as hex reaches the table. When focus leaves a field, its text is set back to the stored
 * ID. Add, delete and move keep Rows in step with the table, updating only the entries that
 * changed, and then reselect.
 */
#include "ui/dialogs/PerfIDSetupPage.h"

#include "model/Errors.h"
#include "model/Module1.h"
#include "model/cPerfIDData.h"
#include "platform/Desktop.h"
#include "services/cCommonDialog.h"
#include "ui/dialogs/SetupFileDialogs.h"
#include "ui/dialogs/SetupSaveProcedures.h"

#include <optional>

namespace {

// Items are bit numbers themselves (item 5 is bit 5), unlike the Agt page's value-minus-one lists.
constexpr int kBitItems = 32;  // the exit-bit list offers bits 0 to 31

// The ID of a field's text, or none when it is not a hexadecimal number of
// at most 32 bits (pasted text; typed text cannot get there).
std::optional<std::int32_t> IDOf(const std::string& text) {
    try {
        // Only ZvrError from HexToLong becomes "none"; any other exception passes to the caller.
        return HexToLong(text);
    } catch (const ZvrError&) {
        return std::nullopt;
    }
}

// Accepts only ASCII hex digits, in either case.
bool IsHexDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
}

}  // namespace

PerfIDSetupPage::PerfIDSetupPage(cPerfIDData& PerfIDData, Desktop& desktop, QWidget* Owner)
    : m_PerfIDData(PerfIDData), m_Desktop(desktop), m_Owner(Owner) {}

void PerfIDSetupPage::DisplayPerfIDSetup() {
    m_View.Rows.clear();
    // An empty table gets one row at 0, so row 0 always exists for the SelectRow call below.
    if (m_PerfIDData.NumberOfPerfIDs() == 0) m_PerfIDData.Add(0);
    for (std::int32_t i = 0; i < m_PerfIDData.NumberOfPerfIDs(); ++i)
        m_View.Rows.push_back(m_PerfIDData.Name(i));
    m_View.Selected = -1;
    SelectRow(0);

    m_View.AutoHide = m_PerfIDData.AutoHide();
    // Calling the handler with the stored value writes it back and sets whether the Hide box is
    // enabled.
    AutoHideClicked(m_View.AutoHide);
    m_View.AutoSetBitForExit = m_PerfIDData.AutoSetBitForExit();
    AutoSetBitClicked(m_View.AutoSetBitForExit);  // the option has the box's value: no question

    // A bit outside 0 to 31 (only from an edited file) has no item and stays.
    const int bit = m_PerfIDData.BitToSetForExit();
    if (bit >= 0 && bit < kBitItems)
        BitChosen(bit);
    else
        m_View.BitItem = -1;
}

void PerfIDSetupPage::SelectRow(int Row) {
    // An out-of-range row is ignored, and the previous selection and fields stay as they were.
    if (Row < 0 || Row >= static_cast<int>(m_View.Rows.size())) return;
    m_View.Selected = Row;
    m_View.NameText = m_PerfIDData.Name(Row);
    ShowIDs();
    m_View.CalcCpu = m_PerfIDData.CalcCpu(Row);
    m_View.Hidden = m_PerfIDData.IsHidden(Row);
    m_View.Color = m_PerfIDData.Color(Row);
    UpdateButtons();
}

void PerfIDSetupPage::ShowIDs() {
    m_View.EntryText = Hex8(m_PerfIDData.EntryID(m_View.Selected));
    m_View.ExitText = Hex8(m_PerfIDData.ExitID(m_View.Selected));
}

void PerfIDSetupPage::UpdateButtons() {
    const int count = m_PerfIDData.NumberOfPerfIDs();
    // With 3 rows and row 2 selected, Up is enabled and Down is disabled. Add stays enabled until
    // the count reaches cPerfIDData::MaxPerfIDs.
    m_View.UpEnabled = m_View.Selected != 0;
    m_View.DownEnabled = m_View.Selected != count - 1;
    m_View.DeleteEnabled = count > 0;
    m_View.AddEnabled = count < cPerfIDData::MaxPerfIDs;
}

void PerfIDSetupPage::NameChanged(const std::string& Text) {
    const int i = m_View.Selected;
    m_View.NameText = Text;
    m_PerfIDData.SetName(i, Text);
    // The list row follows the name as it is typed.
    m_View.Rows[static_cast<std::size_t>(i)] = Text;
}

void PerfIDSetupPage::EntryChanged(const std::string& Text) {
    const int i = m_View.Selected;
    m_View.EntryText = Text;
    const auto id = IDOf(Text);
    // Text that does not parse stays in the field but leaves the stored entry ID unchanged.
    if (!id) return;
    m_PerfIDData.SetEntryID(i, *id);
    m_View.ExitText = Hex8(m_PerfIDData.ExitID(i));  // follows the exit-bit rule
}

// On leaving the field, any text that differs from the stored ID is replaced by it. Going through
// EntryChanged also refreshes the exit text.
void PerfIDSetupPage::EntryLeft() {
    const std::string shown = Hex8(m_PerfIDData.EntryID(m_View.Selected));
    if (m_View.EntryText != shown) EntryChanged(shown);
}

void PerfIDSetupPage::ExitChanged(const std::string& Text) {
    m_View.ExitText = Text;
    if (const auto id = IDOf(Text)) m_PerfIDData.SetExitID(m_View.Selected, *id);
}

void PerfIDSetupPage::ExitLeft() {
    // The exit field always shows the stored ID afterwards, even if unparsable text was typed.
    m_View.ExitText = Hex8(m_PerfIDData.ExitID(m_View.Selected));
}

void PerfIDSetupPage::CalcCpuClicked(bool Ticked) {
    m_View.CalcCpu = Ticked;
    m_PerfIDData.SetCalcCpu(m_View.Selected, Ticked);
}

void PerfIDSetupPage::HideClicked(bool Ticked) {
    m_View.Hidden = Ticked;
    if (Ticked)
        m_PerfIDData.Hide(m_View.Selected);
    else
        m_PerfIDData.Show(m_View.Selected);
}

void PerfIDSetupPage::ColorClicked() {
    const int i = m_View.Selected;
    ChooseColorArgs args;
    args.Color = m_PerfIDData.Color(i);
    args.AnyColor = true;
    args.FullOpen = true;
    args.DisableFullOpen = false;
    args.Owner = m_Owner;
    args.flags = 1;
    cCommonDialog dialog;
    // A cancelled dialog leaves the colour unchanged in both the table and the view.
    if (!dialog.VBChooseColor(args)) return;
    m_PerfIDData.SetColor(i, args.Color);
    m_View.Color = args.Color;
}

void PerfIDSetupPage::AutoHideClicked(bool Ticked) {
    m_View.AutoHide = Ticked;
    m_PerfIDData.SetAutoHide(Ticked);
    // The per-row Hide box is disabled while automatic hiding is on.
    m_View.HideEnabled = !Ticked;
}

void PerfIDSetupPage::AutoSetBitClicked(bool Ticked) {
    m_View.AutoSetBitForExit = Ticked;
    // The question is asked only when the option is being turned on and the table has it off. That
    // is why DisplayPerfIDSetup, which passes the stored value, never asks.
    if (Ticked && !m_PerfIDData.AutoSetBitForExit()) {
        const MsgResult answer = m_Desktop.MessageBox(
            "    This will set the selected bit for all Exit ID's and clear the       \r\n"
            "selected bit for all Entry ID's, are you sure you want to do this?       ",
            "Enable Use MSB For Exit", MsgIcon::Information, MsgButtons::YesNo);
        if (answer == MsgResult::No) {
            // Calling the handler with false also stores false and enables the exit field again.
            AutoSetBitClicked(false);  // the box is unticked again
            return;
        }
    }
    m_PerfIDData.SetAutoSetBitForExit(Ticked);
    // While the bit is set automatically, the exit ID cannot be typed. The IDs are shown again
    // because the table applies the bit to them.
    m_View.ExitEnabled = !Ticked;
    if (Ticked) ShowIDs();
}

void PerfIDSetupPage::BitChosen(int Item) {
    if (Item < 0 || Item >= kBitItems) return;
    m_View.BitItem = Item;
    m_PerfIDData.SetBitToSetForExit(static_cast<std::int16_t>(Item));
    // Entry and exit texts are refreshed only when the chosen bit is actually applied.
    if (m_PerfIDData.AutoSetBitForExit()) ShowIDs();
}

void PerfIDSetupPage::HideAllClicked() {
    m_PerfIDData.HideAll();
    // Reselecting the same row refreshes its Hidden box from the table.
    SelectRow(m_View.Selected);
}

void PerfIDSetupPage::ShowAllClicked() {
    m_PerfIDData.ShowAll();
    SelectRow(m_View.Selected);
}

void PerfIDSetupPage::ResetClicked() {
    m_PerfIDData.Reset();
    DisplayPerfIDSetup();
}

void PerfIDSetupPage::AddClicked() {
    // The new row goes after the selected one: with row 2 selected, it is inserted at 3 and then
    // selected.
    const std::int32_t n = m_View.Selected + 1;
    const std::int32_t before = m_PerfIDData.NumberOfPerfIDs();
    m_PerfIDData.Add(n);
    if (m_PerfIDData.NumberOfPerfIDs() == before) return;  // the table is full
    m_View.Rows.insert(m_View.Rows.begin() + n, m_PerfIDData.Name(n));
    SelectRow(n);
}

void PerfIDSetupPage::DeleteClicked() {
    const std::int32_t i = m_View.Selected;
    m_PerfIDData.Delete(i);
    m_View.Rows.erase(m_View.Rows.begin() + i);
    m_View.Selected = -1;
    // With 3 rows, deleting row 2 leaves 2 rows and selects row 1. Deleting the only row adds a
    // fresh row 0.
    if (m_PerfIDData.NumberOfPerfIDs() < 1) {
        m_PerfIDData.Add(0);
        m_View.Rows.push_back(m_PerfIDData.Name(0));
        SelectRow(0);
    } else if (i < static_cast<int>(m_View.Rows.size())) {
        SelectRow(i);
    } else {
        SelectRow(static_cast<int>(m_View.Rows.size()) - 1);
    }
}

void PerfIDSetupPage::MoveUpClicked() {
    const std::int32_t i = m_View.Selected;
    if (i < 1) return;  // the button is disabled on the first row
    m_PerfIDData.MoveUp(i);
    // Only the two swapped rows change in the list.
    m_View.Rows[static_cast<std::size_t>(i)] = m_PerfIDData.Name(i);
    m_View.Rows[static_cast<std::size_t>(i - 1)] = m_PerfIDData.Name(i - 1);
    SelectRow(i - 1);
}

void PerfIDSetupPage::MoveDownClicked() {
    const std::int32_t i = m_View.Selected;
    if (i + 1 >= m_PerfIDData.NumberOfPerfIDs()) return;  // disabled on the last row
    m_PerfIDData.MoveDown(i);
    m_View.Rows[static_cast<std::size_t>(i)] = m_PerfIDData.Name(i);
    m_View.Rows[static_cast<std::size_t>(i + 1)] = m_PerfIDData.Name(i + 1);
    SelectRow(i + 1);
}

void PerfIDSetupPage::SaveSetupClicked() {
    // The table is saved only after its IDs pass validation.
    if (!m_PerfIDData.ValidatePerfIDs()) return;  // the table has shown its box
    SavePerfIDSetup(m_PerfIDData, m_Owner, m_Desktop);
}

void PerfIDSetupPage::LoadSetupClicked() {
    // A false result stops the load before any file is asked for.
    if (!OfferToSavePerfIDSetup(m_Desktop, m_PerfIDData, [this] { SaveSetupClicked(); })) return;

    const std::string filename =
        AskOpenSetupFile("All Files (*.*)|*.*|PerfID Setup Files|*.PerfIDSetup", "Load PerfID Setup", "PerfIDSetup", m_Owner);
    if (filename.empty()) return;

    m_Desktop.DoEvents();
    {
        // The block ends the busy pointer before the page is refilled from the loaded table.
        BusyPointer busy(m_Desktop);
        m_PerfIDData.LoadSetup(filename, true);  // reports a broken file itself
    }
    DisplayPerfIDSetup();
}

bool PerfIDSetupPage::AcceptsHexKey(char32_t Key, int Length, bool HasSelection) {
    // Control keys below 32, such as backspace, always pass. A hex digit is refused only when the
    // field already has 8 characters and no selection would be replaced, so "1234ABCD" plus '5' is
    // refused.
    if (Key < 32) return true;
    if (!IsHexDigit(Key)) return false;
    return Length != 8 || HasSelection;
}
