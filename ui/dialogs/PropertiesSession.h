#pragma once

#include "acquisition/cAgt16700IF.h"
#include "model/cPerfIDData.h"

class Desktop;

// One opening of the properties dialog: working copies of the application's
// PerfID table and of the caller's analyzer interface. The originals change
// only through Commit.
class PropertiesSession {
public:
    PropertiesSession(cPerfIDData& AppPerfIDData, cAgt16700IF& OrigAgt16700IF, Desktop& desktop);
    PropertiesSession(const PropertiesSession&) = delete;
    PropertiesSession& operator=(const PropertiesSession&) = delete;

    cPerfIDData& PerfIDData() { return m_PerfIDData; }
    cAgt16700IF& Agt16700IF() { return m_Agt16700IF; }

    // Validates the PerfID copy, then, when there is an analyzer server, the
    // analyzer copy (each shows its own box); when both pass, copies both
    // back and returns true.
    bool Commit();

private:
    cPerfIDData& m_AppPerfIDData;
    cAgt16700IF& m_OrigAgt16700IF;
    Desktop& m_Desktop;
    cAgt16700IF m_Agt16700IF;
    cPerfIDData m_PerfIDData;
};
