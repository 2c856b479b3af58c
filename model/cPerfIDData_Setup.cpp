#include "model/cPerfIDData.h"

#include "model/Errors.h"
#include "model/FileMessages.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "platform/Desktop.h"
#include "platform/IniDocument.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

// A setup file holds the section "PerfID Table" with the settings and the
// count, then one section "PerfID n" per PerfID. The older layout has
// "Task Table" and "Task n" sections and no exit-bit number.

namespace {

const char* const kTable = "PerfID Table";
const char* const kPerfID = "PerfID ";
const char* const kOldTable = "Task Table";
const char* const kOldPerfID = "Task ";

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string ToText(std::int64_t value) { return std::to_string(value); }

// Reads keys with their defaults and remembers every stored value that had
// to be replaced, for one warning.
class SetupReader {
public:
    explicit SetupReader(const IniDocument& ini) : m_Ini(ini) {}

    std::string Text(const std::string& section, const char* key, const char* dflt) const {
        return m_Ini.Get(section, key).value_or(dflt);
    }

    // True only for exactly "True".
    bool Boolean(const std::string& section, const char* key, const char* dflt) const {
        return Text(section, key, dflt) == "True";
    }

    // A decimal 32-bit value, held to [low, high].
    std::int32_t Integer(const std::string& section, const char* key, std::int32_t dflt,
                         std::int32_t low = std::numeric_limits<std::int32_t>::min(),
                         std::int32_t high = std::numeric_limits<std::int32_t>::max()) {
        const auto stored = m_Ini.Get(section, key);
        if (!stored) return dflt;
        const auto value = NumberFormat::ParseInt32(*stored);
        if (!value) return Replaced(section, key, *stored, dflt, ToText(dflt));
        const std::int32_t held = std::clamp(*value, low, high);
        return held == *value ? held : Replaced(section, key, *stored, held, ToText(held));
    }

    // Hexadecimal digits, at most 32 bits.
    std::int32_t Hex(const std::string& section, const char* key) {
        const auto stored = m_Ini.Get(section, key);
        if (!stored) return 0;
        try {
            if (IsHexText(*stored)) return HexToLong(*stored);
        } catch (const ZvrError&) {
        }
        return Replaced(section, key, *stored, 0, Hex8(0));
    }

    // "PerfID 3, Entry ID = "xyz", now 00000000; ..." (the first few).
    std::string Problems() const {
        std::string text;
        const std::size_t shown = std::min<std::size_t>(m_Problems.size(), 5);
        for (std::size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + m_Problems[i];
        if (m_Problems.size() > shown) text += "; and " + ToText(static_cast<std::int64_t>(m_Problems.size() - shown)) + " more";
        return text;
    }

private:
    std::int32_t Replaced(const std::string& section, const char* key, const std::string& stored,
                          std::int32_t value, const std::string& valueText) {
        m_Problems.push_back(section + ", " + key + " = \"" + stored + "\", now " + valueText);
        return value;
    }

    const IniDocument& m_Ini;
    std::vector<std::string> m_Problems;
};

void WriteSections(const cPerfIDData& table, IniDocument& ini) {
    ini.Set(kTable, "Version", "1");
    ini.Set(kTable, "Auto Hide", BoolText(table.AutoHide()));
    ini.Set(kTable, "Auto Set Bit For Exit", BoolText(table.AutoSetBitForExit()));
    ini.Set(kTable, "Bit To Set For Exit", ToText(table.BitToSetForExit()));
    ini.Set(kTable, "Number Of PerfIDs", ToText(table.NumberOfPerfIDs()));
    for (std::int32_t i = 0; i < table.NumberOfPerfIDs(); ++i) {
        const std::string section = kPerfID + ToText(i);
        ini.Set(section, "Name", table.Name(i));
        ini.Set(section, "Entry ID", Hex8(table.EntryID(i)));
        ini.Set(section, "Exit ID", Hex8(table.ExitID(i)));
        ini.Set(section, "Calc CPU", BoolText(table.CalcCpu(i)));
        ini.Set(section, "Color", ToText(table.Color(i)));
        ini.Set(section, "Hide", BoolText(table.IsHidden(i)));
    }
}

}  // namespace

void cPerfIDData::SaveSetup(IniDocument& Ini, bool MakeDefaultSetup) {
    if (MakeDefaultSetup) m_IsDirty = false;
    m_IsDefaultSetup = MakeDefaultSetup;
    WriteSections(*this, Ini);
}

bool cPerfIDData::SaveSetup(const std::string& Filename, bool MakeDefaultSetup) {
    // A whole new file: nothing of an old file of that name stays.
    IniDocument ini;
    WriteSections(*this, ini);
    std::string failure;
    if (!FileMessages::SaveIni(ini, Filename, failure)) {
        FileMessages::Show(*m_Desktop, failure);
        return false;
    }
    if (MakeDefaultSetup) m_SetupFilename = Filename;
    SaveSetup(ini, MakeDefaultSetup);  // the flags; ini is not written again
    return true;
}

std::string cPerfIDData::LoadSetup(const IniDocument& Ini, bool MakeDefaultSetup) {
    SetupReader in(Ini);
    // The older layout is known by its table's name exactly as written,
    // though the sections are then read without regard to case.
    const bool older = Ini.HasSectionNamedExactly(kOldTable);
    const std::string table = older ? kOldTable : kTable;
    const std::string prefix = older ? kOldPerfID : kPerfID;

    const bool autoHide = in.Boolean(table, "Auto Hide", "True");
    const bool autoSetBit = in.Boolean(table, older ? "Use MSB For Exit" : "Auto Set Bit For Exit", "True");
    std::int32_t bit = older ? 31 : in.Integer(table, "Bit To Set For Exit", 31, 0, 31);
    const std::int32_t count = in.Integer(table, older ? "Number Of Tasks" : "Number Of PerfIDs", 0, 0, MaxPerfIDs);

    auto records = m_Records;  // slots beyond the count keep their content
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string section = prefix + ToText(i);
        PerfIDRecord& r = records[static_cast<std::size_t>(i)];
        r.Name = in.Text(section, "Name", "");
        r.EntryID = in.Hex(section, "Entry ID");
        r.ExitID = in.Hex(section, "Exit ID");
        r.CalcCpu = in.Boolean(section, "Calc CPU", "False");
        r.Color = in.Integer(section, "Color", 65280);
        r.Hidden = in.Boolean(section, "Hide", "False");
    }
    // The older layout knew only bit 31 of 32-bit IDs and bit 7 of 8-bit IDs.
    if (older && autoSetBit && count > 0) bit = records[0].ExitID < 0 ? 31 : 7;

    std::string problems = in.Problems();

    // Nothing below allocates: the table changes whole or not at all.
    m_IsDefaultSetup = MakeDefaultSetup;
    m_IsDirty = false;
    m_AutoHide = autoHide;
    m_AutoSetBitForExit = autoSetBit;
    m_BitToSetForExit = static_cast<std::int16_t>(bit);
    m_NumberOfPerfIDs = count;
    m_Records = std::move(records);
    return problems;
}

bool cPerfIDData::LoadSetup(const std::string& Filename, bool MakeDefaultSetup) {
    std::string problems;
    const bool loaded = FileMessages::LoadIni(*m_Desktop, Filename, [&](const IniDocument& ini) {
        std::string setupFilename = MakeDefaultSetup ? Filename : m_SetupFilename;
        problems = LoadSetup(ini, MakeDefaultSetup);
        m_SetupFilename = std::move(setupFilename);
        return true;
    });
    if (loaded && !problems.empty())
        m_Desktop->MessageBox(FileMessages::SetupWarning(Filename, problems), FileMessages::Title,
                              MsgIcon::Exclamation);
    return loaded;
}
