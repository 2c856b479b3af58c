#pragma once

#include <array>
#include <cstdint>
#include <string>

class Desktop;
class IniDocument;

// One PerfID: its name, the marker values of its entry (rising edge) and
// exit (falling edge), and how it is shown.
struct PerfIDRecord {
    std::string Name;
    std::int32_t EntryID = 0;
    std::int32_t ExitID = 0;
    bool CalcCpu = false;      // in the execution thread and the CPU utilization
    std::int32_t Color = 0;    // RGB, red in the low byte
    bool Hidden = false;
};

// The table of PerfIDs that traces are validated against, with its settings
// and unsaved-changes flag.
//
// Indexed members accept 0 to 64 (one spare slot beyond the 64 usable) and
// throw SubscriptError otherwise; they do not check against NumberOfPerfIDs.
// Add, Delete, MoveUp and MoveDown ignore an index out of range.
// Lookups that find nothing return NumberOfPerfIDs.
//
// Copyable; the copy shows its boxes on the same desktop.
class cPerfIDData {
public:
    static constexpr std::int32_t MaxPerfIDs = 64;
    // PerfID indexes 0 to 64: the 64 usable and one spare.
    static constexpr std::int32_t PerfIDSlots = MaxPerfIDs + 1;

    explicit cPerfIDData(Desktop& desktop);

    // Makes this table a copy of the source: records in use, settings,
    // SetupFilename, IsDefaultSetup and IsDirty.
    void CopyFrom(const cPerfIDData& SourceClass);
    // No PerfIDs, all slots emptied, not the default setup, not dirty; the
    // settings and SetupFilename stay.
    void Reset();

    const std::string& SetupFilename() const { return m_SetupFilename; }
    bool IsDefaultSetup() const { return m_IsDefaultSetup; }
    bool IsDirty() const { return m_IsDirty; }
    std::int32_t NumberOfPerfIDs() const { return m_NumberOfPerfIDs; }
    std::int32_t MaxNumberOfPerfIDs() const { return MaxPerfIDs; }

    const std::string& Name(std::int32_t Index) const;
    void SetName(std::int32_t Index, const std::string& Value);
    std::int32_t EntryID(std::int32_t Index) const;
    void SetEntryID(std::int32_t Index, std::int32_t Value);  // applies the exit-bit rule
    std::int32_t ExitID(std::int32_t Index) const;
    void SetExitID(std::int32_t Index, std::int32_t Value);
    bool IsEntry(std::int32_t Index, std::int32_t data) const;
    bool CalcCpu(std::int32_t Index) const;
    void SetCalcCpu(std::int32_t Index, bool Value);
    std::int32_t Color(std::int32_t Index) const;
    void SetColor(std::int32_t Index, std::int32_t Value);
    bool IsHidden(std::int32_t Index) const;
    void Hide(std::int32_t Index);
    void Show(std::int32_t Index);

    bool AutoSetBitForExit() const { return m_AutoSetBitForExit; }
    void SetAutoSetBitForExit(bool Value);
    std::int16_t BitToSetForExit() const { return m_BitToSetForExit; }
    void SetBitToSetForExit(std::int16_t Value);  // above 31 stores 31
    bool AutoHide() const { return m_AutoHide; }
    void SetAutoHide(bool Value);

    void HideAll();
    void ShowAll();

    // Inserts "New PerfID" at Index (0 to NumberOfPerfIDs); nothing on a
    // full table. Each of these four marks the table dirty.
    void Add(std::int32_t Index);
    void Delete(std::int32_t Index);
    void MoveUp(std::int32_t Index);
    void MoveDown(std::int32_t Index);

    // Shows the first problem ("Validation Error") and returns false, or
    // returns true without a box.
    bool ValidatePerfIDs();

    // Lowest index whose exit or entry ID equals data.
    std::int32_t FindPerfID(std::int32_t data) const;
    // Lowest index whose name equals Name regardless of case, as names in
    // setup files compare (Cp1252::EqualNoCaseUtf8).
    std::int32_t Name2PerfID(const std::string& Name) const;

    // The table as a setup file (INI), in cPerfIDData_Setup.cpp. SaveSetup
    // returns false when the file could not be written completely (the old
    // file then stays and the flags are unchanged). LoadSetup returns false
    // when the file does not exist (nothing changes).
    bool SaveSetup(const std::string& Filename, bool MakeDefaultSetup);
    bool LoadSetup(const std::string& Filename, bool MakeDefaultSetup);
    // The same on a setup held in memory, such as the PerfID sections of a
    // data file (model/cDataFile.h). LoadSetup returns what it had to replace
    // by defaults (empty when nothing) for the caller's one warning.
    void SaveSetup(IniDocument& Ini, bool MakeDefaultSetup);
    std::string LoadSetup(const IniDocument& Ini, bool MakeDefaultSetup);

    Desktop& GetDesktop() const { return *m_Desktop; }

private:
    PerfIDRecord& Record(std::int32_t Index);
    const PerfIDRecord& Record(std::int32_t Index) const;
    std::int32_t ExitFor(std::int32_t EntryID) const;
    void ApplyExitBitRule();
    void MarkDirtyUnlessAutoHide();

    Desktop* m_Desktop;
    std::int32_t m_NumberOfPerfIDs = 0;
    std::array<PerfIDRecord, PerfIDSlots> m_Records{};
    bool m_AutoHide = true;
    bool m_AutoSetBitForExit = true;
    std::int16_t m_BitToSetForExit = 31;
    std::string m_SetupFilename;
    bool m_IsDefaultSetup = false;
    bool m_IsDirty = false;
};
