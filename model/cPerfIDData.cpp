/*
 * Keeps up to 64 PerfID records in a fixed array of 65 slots, the first NumberOfPerfIDs of them in
 * use, with an unsaved-changes flag. Setters go through the range-checked Record and mark the
 * table dirty only on a real change, except hidden flags while auto-hide is on. While the exit-bit
 * rule is on, each exit is derived from its entry, so changing an entry, the bit or the rule
 * rewrites exits.
 */
#include "model/cPerfIDData.h"

#include "model/Errors.h"
#include "model/Module1.h"
#include "platform/Cp1252.h"
#include "platform/Desktop.h"

#include <utility>

namespace {

// Appended to the text of every validation message before it is shown.
const std::string kSevenBlanks = "       ";

// Index 64, the spare slot, passes; -1 or 65 does not.
bool InRange(std::int32_t index) { return index >= 0 && index <= cPerfIDData::MaxPerfIDs; }

}  // namespace

cPerfIDData::cPerfIDData(Desktop& desktop) : m_Desktop(&desktop) {}

PerfIDRecord& cPerfIDData::Record(std::int32_t Index) {
    // Only the array bounds are checked, not the count, so a slot past NumberOfPerfIDs yields
    // whatever it last held.
    if (!InRange(Index))
        throw SubscriptError("Subscript out of range: PerfID " + std::to_string(Index));
    return m_Records[static_cast<std::size_t>(Index)];
}

const PerfIDRecord& cPerfIDData::Record(std::int32_t Index) const {
    return const_cast<cPerfIDData*>(this)->Record(Index);
}

void cPerfIDData::CopyFrom(const cPerfIDData& SourceClass) {
    if (&SourceClass == this) return;
    m_NumberOfPerfIDs = SourceClass.m_NumberOfPerfIDs;
    // Only records in use are copied; slots at or past the count keep this table's content, and
    // the desktop pointer stays this table's own.
    for (std::int32_t i = 0; i < m_NumberOfPerfIDs; ++i) m_Records[i] = SourceClass.m_Records[i];
    m_AutoHide = SourceClass.m_AutoHide;
    m_AutoSetBitForExit = SourceClass.m_AutoSetBitForExit;
    m_BitToSetForExit = SourceClass.m_BitToSetForExit;
    m_SetupFilename = SourceClass.m_SetupFilename;
    m_IsDefaultSetup = SourceClass.m_IsDefaultSetup;
    m_IsDirty = SourceClass.m_IsDirty;
}

void cPerfIDData::Reset() {
    m_NumberOfPerfIDs = 0;
    m_Records.fill(PerfIDRecord{});
    m_IsDefaultSetup = false;
    m_IsDirty = false;
}

const std::string& cPerfIDData::Name(std::int32_t Index) const { return Record(Index).Name; }

void cPerfIDData::SetName(std::int32_t Index, const std::string& Value) {
    PerfIDRecord& record = Record(Index);
    // An unchanged value leaves the dirty flag alone; every setter below follows this pattern.
    if (record.Name == Value) return;
    record.Name = Value;
    m_IsDirty = true;
}

std::int32_t cPerfIDData::EntryID(std::int32_t Index) const { return Record(Index).EntryID; }

std::int32_t cPerfIDData::ExitFor(std::int32_t EntryID) const {
    // Sets the exit bit on the entry; an entry that already has that bit yields itself, which
    // validation then rejects as Entry ID = Exit ID.
    return EntryID | ShiftLeft(1, m_BitToSetForExit);
}

void cPerfIDData::SetEntryID(std::int32_t Index, std::int32_t Value) {
    PerfIDRecord& record = Record(Index);
    if (record.EntryID == Value) return;
    record.EntryID = Value;
    // With the rule off, the exit keeps its value and must be set on its own.
    if (m_AutoSetBitForExit) record.ExitID = ExitFor(Value);
    m_IsDirty = true;
}

std::int32_t cPerfIDData::ExitID(std::int32_t Index) const { return Record(Index).ExitID; }

void cPerfIDData::SetExitID(std::int32_t Index, std::int32_t Value) {
    PerfIDRecord& record = Record(Index);
    if (record.ExitID == Value) return;
    record.ExitID = Value;
    m_IsDirty = true;
}

bool cPerfIDData::IsEntry(std::int32_t Index, std::int32_t data) const {
    return Record(Index).EntryID == data;
}

bool cPerfIDData::CalcCpu(std::int32_t Index) const { return Record(Index).CalcCpu; }

void cPerfIDData::SetCalcCpu(std::int32_t Index, bool Value) {
    PerfIDRecord& record = Record(Index);
    if (record.CalcCpu == Value) return;
    record.CalcCpu = Value;
    m_IsDirty = true;
}

std::int32_t cPerfIDData::Color(std::int32_t Index) const { return Record(Index).Color; }

void cPerfIDData::SetColor(std::int32_t Index, std::int32_t Value) {
    PerfIDRecord& record = Record(Index);
    if (record.Color == Value) return;
    record.Color = Value;
    m_IsDirty = true;
}

bool cPerfIDData::IsHidden(std::int32_t Index) const { return Record(Index).Hidden; }

// While auto-hide is on, validation rewrites the hidden flags of every trace,
// so they are no change of the table.
void cPerfIDData::MarkDirtyUnlessAutoHide() {
    if (!m_AutoHide) m_IsDirty = true;
}

void cPerfIDData::Hide(std::int32_t Index) {
    PerfIDRecord& record = Record(Index);
    // Hiding an already hidden PerfID changes nothing and never marks dirty.
    if (record.Hidden) return;
    record.Hidden = true;
    MarkDirtyUnlessAutoHide();
}

void cPerfIDData::Show(std::int32_t Index) {
    PerfIDRecord& record = Record(Index);
    if (!record.Hidden) return;
    record.Hidden = false;
    MarkDirtyUnlessAutoHide();
}

void cPerfIDData::ApplyExitBitRule() {
    // Overwrites every exit in use, including exits set by hand.
    for (std::int32_t i = 0; i < m_NumberOfPerfIDs; ++i)
        m_Records[i].ExitID = ExitFor(m_Records[i].EntryID);
}

void cPerfIDData::SetAutoSetBitForExit(bool Value) {
    if (m_AutoSetBitForExit == Value) return;
    m_AutoSetBitForExit = Value;
    if (Value) {
        // Turning the rule on first clears the bit from each entry so the derived exit differs
        // from it; two entries differing only in that bit then become duplicates for validation to
        // report. Turning it off leaves all IDs as they are.
        const std::int32_t bit = ShiftLeft(1, m_BitToSetForExit);
        for (std::int32_t i = 0; i < m_NumberOfPerfIDs; ++i) m_Records[i].EntryID &= ~bit;
        ApplyExitBitRule();
    }
    m_IsDirty = true;
}

void cPerfIDData::SetBitToSetForExit(std::int16_t Value) {
    if (m_BitToSetForExit == Value) return;
    // Values above 31 are stored as 31; negative values are stored as given.
    m_BitToSetForExit = Value > 31 ? std::int16_t{31} : Value;
    if (m_AutoSetBitForExit) ApplyExitBitRule();
    m_IsDirty = true;
}

void cPerfIDData::SetAutoHide(bool Value) {
    if (m_AutoHide == Value) return;
    m_AutoHide = Value;
    m_IsDirty = true;
}

void cPerfIDData::HideAll() {
    // Marks dirty once even when every flag already matched.
    for (std::int32_t i = 0; i < m_NumberOfPerfIDs; ++i) m_Records[i].Hidden = true;
    MarkDirtyUnlessAutoHide();
}

void cPerfIDData::ShowAll() {
    for (std::int32_t i = 0; i < m_NumberOfPerfIDs; ++i) m_Records[i].Hidden = false;
    MarkDirtyUnlessAutoHide();
}

void cPerfIDData::Add(std::int32_t Index) {
    m_IsDirty = true;
    // Index may equal the count to append; with 64 in use nothing is inserted, so the spare slot
    // is never filled this way.
    if (m_NumberOfPerfIDs >= MaxPerfIDs || Index < 0 || Index > m_NumberOfPerfIDs) return;
    // Moves from the end down so no record is overwritten before it moves; with 3 in use and Index
    // 1, slot 2 goes to 3, then 1 to 2.
    for (std::int32_t i = m_NumberOfPerfIDs; i > Index; --i)
        m_Records[i] = std::move(m_Records[i - 1]);
    PerfIDRecord& record = m_Records[Index];
    record.Name = "New PerfID";
    record.EntryID = 0;
    // Entry 0 under the rule gets the bit alone as exit, so the two differ.
    record.ExitID = m_AutoSetBitForExit ? ShiftLeft(1, m_BitToSetForExit) : 0;
    record.CalcCpu = true;
    record.Color = 65280;
    record.Hidden = false;
    ++m_NumberOfPerfIDs;
}

void cPerfIDData::Delete(std::int32_t Index) {
    m_IsDirty = true;
    if (m_NumberOfPerfIDs == 0 || Index < 0 || Index >= m_NumberOfPerfIDs) return;
    // Each later record moves down one; the old last slot is left moved-from, outside the count.
    for (std::int32_t i = Index; i < m_NumberOfPerfIDs - 1; ++i)
        m_Records[i] = std::move(m_Records[i + 1]);
    --m_NumberOfPerfIDs;
}

void cPerfIDData::MoveUp(std::int32_t Index) {
    m_IsDirty = true;
    if (Index <= 0 || Index >= m_NumberOfPerfIDs) return;
    std::swap(m_Records[Index - 1], m_Records[Index]);
}

void cPerfIDData::MoveDown(std::int32_t Index) {
    m_IsDirty = true;
    // With no PerfIDs the upper bound is -1, so every index is ignored; the last PerfID cannot
    // move down.
    if (Index < 0 || Index >= m_NumberOfPerfIDs - 1) return;
    std::swap(m_Records[Index], m_Records[Index + 1]);
}

bool cPerfIDData::ValidatePerfIDs() {
    // Shows one critical box and returns false, so only the first problem found is reported.
    const auto fail = [this](const std::string& text) {
        m_Desktop->MessageBox(text + kSevenBlanks, "Validation Error", MsgIcon::Critical,
                              MsgButtons::OK);
        return false;
    };
    const std::int32_t n = m_NumberOfPerfIDs;
    // An equal entry and exit anywhere is reported before any duplicate, and duplicate entries
    // before duplicate exits.
    for (std::int32_t i = 0; i < n; ++i)
        if (m_Records[i].EntryID == m_Records[i].ExitID)
            return fail("ERROR: Entry ID = Exit ID for " + m_Records[i].Name + "!");
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t k = i + 1; k < n; ++k)
            if (m_Records[i].EntryID == m_Records[k].EntryID)
                return fail("ERROR: Duplicate Entry ID's for " + m_Records[i].Name + " and " +
                            m_Records[k].Name + "!");
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t k = i + 1; k < n; ++k)
            if (m_Records[i].ExitID == m_Records[k].ExitID)
                return fail("ERROR: Duplicate Exit ID's for " + m_Records[i].Name + " and " +
                            m_Records[k].Name + "!");
    return true;
}

std::int32_t cPerfIDData::FindPerfID(std::int32_t data) const {
    // The lowest matching index wins, whether the value is its entry or its exit.
    for (std::int32_t i = 0; i < m_NumberOfPerfIDs; ++i)
        if (m_Records[i].ExitID == data || m_Records[i].EntryID == data) return i;
    // Not found is the count, itself a valid slot index, so callers compare with NumberOfPerfIDs.
    return m_NumberOfPerfIDs;
}

std::int32_t cPerfIDData::Name2PerfID(const std::string& Name) const {
    for (std::int32_t i = 0; i < m_NumberOfPerfIDs; ++i)
        if (Cp1252::EqualNoCaseUtf8(m_Records[i].Name, Name)) return i;
    return m_NumberOfPerfIDs;
}
