// Validation of the trace against the PerfID table.
#include "model/cTimingData.h"

#include "platform/Desktop.h"

#include <string>

void cTimingData::Refresh(const std::function<void()>& BeforeSummary) {
    Changed();
    m_ErrorLog.Clear();
    const std::int32_t n = NumberOfStates();
    if (n > 0) {
        BusyPointer busy(*m_Desktop);
        try {
            Validate();
        } catch (...) {
            ReleaseValidation();
            m_FirstStateByValid = m_LastStateByValid = n;
            for (PerfIDStateIndex& index : m_PerfIDIndex) index.FirstState = index.LastState = n;
            m_FirstStateByExecThread = m_LastStateByExecThread = n;
            throw;
        }
    }
    m_Readers.Validated();
    if (BeforeSummary) BeforeSummary();
    if (n > 0) ShowSummary();
}

void cTimingData::ShowSummary() {
    const std::int32_t errors = m_ErrorLog.ErrorCount();
    const std::int32_t warnings = m_ErrorLog.WarningCount();
    if (errors == 0 && warnings == 0) return;
    std::string text = "WARNING: ";
    if (errors == 0)
        text += std::to_string(warnings) + " Warnings";
    else if (warnings == 0)
        text += std::to_string(errors) + " Errors";
    else
        text += std::to_string(warnings) + " Warnings And " + std::to_string(errors) + " Errors";
    text += " Detected, See the Error Log for more information!     ";
    m_Desktop->MessageBox(text, "Timing Data Error", MsgIcon::Critical, MsgButtons::OK);
}

