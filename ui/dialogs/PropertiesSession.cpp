#include "ui/dialogs/PropertiesSession.h"

PropertiesSession::PropertiesSession(cPerfIDData& AppPerfIDData, cAgt16700IF& OrigAgt16700IF,
                                     Desktop& desktop)
    : m_AppPerfIDData(AppPerfIDData),
      m_OrigAgt16700IF(OrigAgt16700IF),
      m_Desktop(desktop),
      m_PerfIDData(desktop) {
    m_Agt16700IF.CopyFrom(m_OrigAgt16700IF);
    m_PerfIDData.CopyFrom(m_AppPerfIDData);
}

bool PropertiesSession::Commit() {
    if (!m_PerfIDData.ValidatePerfIDs()) return false;
    // Without an analyzer server the analyzer page cannot be edited and
    // nothing can be collected, so a stored layout does not block OK.
    if (m_Agt16700IF.DriverInstalled() && !m_Agt16700IF.ValidateCollectionMode(m_Desktop))
        return false;
    m_AppPerfIDData.CopyFrom(m_PerfIDData);
    m_OrigAgt16700IF.CopyFrom(m_Agt16700IF);
    return true;
}
