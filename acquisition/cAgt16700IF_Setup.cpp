// The analyzer settings as a setup file: one section "Agt16700".

#include "acquisition/cAgt16700IF.h"

#include "model/FileMessages.h"
#include "model/cInifile.h"
#include "platform/IniDocument.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace {

const char* const kSection = "Agt16700";

// A number of the file as a 16-bit value; one that does not convert or does
// not fit takes its key's default.
std::int16_t ReadInt16(const IniDocument& ini, const char* key, std::int16_t fallback) {
    const auto stored = ini.Get(kSection, key);
    if (!stored) return fallback;
    const std::int32_t value = cInifile::CLngDefault(*stored, fallback);
    // A stored 40000 converts but exceeds 32767, so the key's fallback is returned instead of a
    // wrapped value.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return fallback;
    return static_cast<std::int16_t>(value);
}

std::string ReadText(const IniDocument& ini, const char* key, const char* fallback) {
    // Only a missing key, where Get gives no value, takes the fallback.
    return ini.Get(kSection, key).value_or(fallback);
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
    // Numbers are written as decimal text, which ReadInt16 reads back within the 16-bit range.
    setup.Set(kSection, "StatesPerID", std::to_string(m_StatesPerID));
    setup.Set(kSection, "BitsPerState", std::to_string(m_BitsPerState));
    setup.Set(kSection, "CollectionMode", std::to_string(m_CollectionMode));
    // Failure may be null, so the text goes to a local first and is copied only when there is
    // somewhere to put it.
    std::string failure;
    if (!FileMessages::SaveIni(setup, Filename, failure)) {
        if (Failure) *Failure = failure;
        return false;
    }
    m_SetupFilename = Filename;
    m_IsDirty = false;
    return true;
}

bool cAgt16700IF::LoadSetup(const std::string& Filename, Desktop& desktop) {
    return FileMessages::LoadIni(desktop, Filename, [&](const IniDocument& ini) {
        // Read and discarded: no setting depends on the version.
        ReadInt16(ini, "Version", 1);
        // Every value is read into locals first, so a throw while reading leaves the object's
        // settings untouched.
        std::string name = ReadText(ini, "Name", "");
        std::string module = ReadText(ini, "Module", "");
        std::string dataLabel = ReadText(ini, "DataLabel", "");
        std::string timeLabel = ReadText(ini, "TimeLabel", "");
        // Configuration, StatesPerID, BitsPerState and CollectionMode fall back to the values that
        // Reset gives them.
        std::string configuration = ReadText(ini, "Configuration", "/hplogic/");
        std::string syncLabel = ReadText(ini, "SyncLabel", "");
        const std::int16_t statesPerID = ReadInt16(ini, "StatesPerID", 1);
        const std::int16_t bitsPerState = ReadInt16(ini, "BitsPerState", 32);
        // Any 16-bit number is taken as the mode; a value other than 0 or 1 is stored as it
        // stands.
        const std::int16_t collectionMode = ReadInt16(ini, "CollectionMode", 0);
        // The file name is copied here as well, so the moves below need no allocation.
        std::string setupFilename = Filename;

        // Nothing below allocates: the settings change whole or not at all.
        m_Name = std::move(name);
        m_Module = std::move(module);
        m_DataLabel = std::move(dataLabel);
        m_TimeLabel = std::move(timeLabel);
        m_Configuration = std::move(configuration);
        m_SyncLabel = std::move(syncLabel);
        m_StatesPerID = statesPerID;
        m_BitsPerState = bitsPerState;
        m_CollectionMode = collectionMode;
        m_SetupFilename = std::move(setupFilename);
        // A load replaces the settings without going through the setters, so nothing is marked
        // dirty by it.
        m_IsDirty = false;
        return true;
    });
}
