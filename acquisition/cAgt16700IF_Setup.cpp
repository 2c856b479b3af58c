// The analyzer settings as a setup file: one section "Agt16700".

#include "acquisition/cAgt16700IF.h"

#include "model/FileMessages.h"
#include "model/cInifile.h"
#include "platform/IniDocument.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace {

const char* const kSection = "Agt16700";

// A number of the file as a 16-bit value; one that does not convert or does
// not fit takes its key's default.
std::int16_t ReadInt16(cInifile& ini, const std::string& key, std::int16_t fallback) {
    ini.SetKey(key);
    ini.SetDefault(std::to_string(fallback));
    const std::int32_t value = cInifile::CLngDefault(ini.Value(), fallback);
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return fallback;
    return static_cast<std::int16_t>(value);
}

std::string ReadText(cInifile& ini, const std::string& key, const std::string& fallback) {
    ini.SetKey(key);
    ini.SetDefault(fallback);
    return ini.Value();
}

}  // namespace

bool cAgt16700IF::SaveSetup(const std::string& Filename, std::string* Failure) {
    // The whole file is written anew, so nothing of an older file survives.
    IniDocument setup;
    setup.Set(kSection, "Version", "1");
    setup.Set(kSection, "Name", m_Name);
    setup.Set(kSection, "Module", m_Module);
    setup.Set(kSection, "DataLabel", m_DataLabel);
    setup.Set(kSection, "TimeLabel", m_TimeLabel);
    setup.Set(kSection, "Configuration", m_Configuration);
    setup.Set(kSection, "SyncLabel", m_SyncLabel);
    setup.Set(kSection, "StatesPerID", std::to_string(m_StatesPerID));
    setup.Set(kSection, "BitsPerState", std::to_string(m_BitsPerState));
    setup.Set(kSection, "CollectionMode", std::to_string(m_CollectionMode));
    std::string failure;
    if (!FileMessages::SaveIni(setup, Filename, failure)) {
        if (Failure) *Failure = failure;
        return false;
    }
    m_SetupFilename = Filename;
    m_IsDirty = false;
    return true;
}

bool cAgt16700IF::LoadSetup(const std::string& Filename) {
    std::error_code ec;
    if (Filename.empty() || !std::filesystem::is_regular_file(Filename, ec)) return false;
    m_SetupFilename = Filename;
    m_IsDirty = false;

    cInifile ini;
    ini.SetPath(Filename);
    ini.SetSection(kSection);
    ReadInt16(ini, "Version", 1);
    m_Name = ReadText(ini, "Name", "");
    m_Module = ReadText(ini, "Module", "");
    m_DataLabel = ReadText(ini, "DataLabel", "");
    m_TimeLabel = ReadText(ini, "TimeLabel", "");
    m_Configuration = ReadText(ini, "Configuration", "/hplogic/");
    m_SyncLabel = ReadText(ini, "SyncLabel", "");
    m_StatesPerID = ReadInt16(ini, "StatesPerID", 1);
    m_BitsPerState = ReadInt16(ini, "BitsPerState", 32);
    m_CollectionMode = ReadInt16(ini, "CollectionMode", 0);
    return true;
}
