/*
 * Holds the analyzer settings and the instrument handle; the setters go through SetText and
 * SetNumber, which are the only places here that set the dirty mark, while Reset and CopyFrom
 * overwrite fields directly. ValidateCollectionMode reads the stored mode and sizes and reports an
 * ID that is too wide through the desktop.
 */
#include "acquisition/cAgt16700IF.h"

#include "platform/Agt16700ServerFactory.h"
#include "platform/Desktop.h"

#include <cstdint>
#include <utility>

// The factory may return no instrument; the delegated constructor then records that no driver is
// installed.
cAgt16700IF::cAgt16700IF() : cAgt16700IF(Agt16700ServerFactory::Create()) {}

cAgt16700IF::cAgt16700IF(std::shared_ptr<AgtInstrument> Instrument)
    : m_DriverInstalled(Instrument != nullptr), m_Instrument(std::move(Instrument)) {}

cAgt16700IF::~cAgt16700IF() = default;

// Fields are copied one by one so that this object keeps its own instrument, bound module and stop
// request.
void cAgt16700IF::CopyFrom(const cAgt16700IF& ClassCopy) {
    m_Name = ClassCopy.m_Name;
    m_Module = ClassCopy.m_Module;
    m_DataLabel = ClassCopy.m_DataLabel;
    m_TimeLabel = ClassCopy.m_TimeLabel;
    m_Configuration = ClassCopy.m_Configuration;
    m_SyncLabel = ClassCopy.m_SyncLabel;
    m_StatesPerID = ClassCopy.m_StatesPerID;
    m_BitsPerState = ClassCopy.m_BitsPerState;
    m_SetupFilename = ClassCopy.m_SetupFilename;
    m_IsDirty = ClassCopy.m_IsDirty;
    m_CollectionMode = ClassCopy.m_CollectionMode;
    m_DriverInstalled = ClassCopy.m_DriverInstalled;
}

void cAgt16700IF::Reset() {
    m_Name.clear();
    m_Module.clear();
    m_DataLabel.clear();
    m_TimeLabel = "Time";
    m_Configuration = "/hplogic/";
    m_SyncLabel.clear();
    m_StatesPerID = 1;
    m_BitsPerState = 32;
    m_SetupFilename.clear();
    m_IsDirty = false;
    m_CollectionMode = SingleStatePerID;
}

void cAgt16700IF::SetText(std::string& field, const std::string& value) {
    if (field == value) return;
    field = value;
    m_IsDirty = true;
}

void cAgt16700IF::SetNumber(std::int16_t& field, std::int16_t value) {
    if (field == value) return;
    field = value;
    m_IsDirty = true;
}

void cAgt16700IF::SetCollectionMode(std::int16_t Value) { SetNumber(m_CollectionMode, Value); }
void cAgt16700IF::SetName(const std::string& Value) { SetText(m_Name, Value); }
void cAgt16700IF::SetModule(const std::string& Value) { SetText(m_Module, Value); }
void cAgt16700IF::SetDataLabel(const std::string& Value) { SetText(m_DataLabel, Value); }
void cAgt16700IF::SetTimeLabel(const std::string& Value) { SetText(m_TimeLabel, Value); }
void cAgt16700IF::SetConfiguration(const std::string& Value) { SetText(m_Configuration, Value); }
void cAgt16700IF::SetSyncLabel(const std::string& Value) { SetText(m_SyncLabel, Value); }
void cAgt16700IF::SetStatesPerID(std::int16_t Value) { SetNumber(m_StatesPerID, Value); }
void cAgt16700IF::SetBitsPerState(std::int16_t Value) { SetNumber(m_BitsPerState, Value); }

bool cAgt16700IF::ValidateCollectionMode(Desktop& desktop) const {
    // Any mode other than MultipleStatesPerID passes without a check, whatever the sizes are.
    if (m_CollectionMode != MultipleStatesPerID) return true;
    // Widened so that the product of two 16-bit values cannot wrap: 4 states of 8 bits give 32 and
    // pass, 5 states of 8 bits give 40 and are refused.
    const std::int32_t bits = std::int32_t{m_StatesPerID} * std::int32_t{m_BitsPerState};
    if (bits <= 32) return true;
    desktop.MessageBox(
        "ERROR: Invalid Multiple States Per ID Config, The ID Can't Be More Than 32 Bits Wide!       ",
        "Validation Error", MsgIcon::Critical, MsgButtons::OK);
    return false;
}
