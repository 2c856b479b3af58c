// Validation of the trace against the PerfID table.
#include "model/cTimingData.h"

#include "platform/Desktop.h"

#include <string>
#include <utility>

void cTimingData::Refresh(const std::function<void()>& BeforeSummary) {
    Changed();
    const std::int32_t n = NumberOfStates();
    if (n == 0) {
        m_ErrorLog.Clear();
        m_Readers.Validated(*this);
        if (BeforeSummary) BeforeSummary();
        return;
    }
    // The log of the last validation is kept aside until this one is done:
    // a validation that fails leaves it as it was, unless it was of states
    // that are gone.
    const bool keep = m_LogOfTheseStates;
    cErrorLog previous = std::move(m_ErrorLog);
    m_ErrorLog.Clear();
    m_LogOfTheseStates = false;
    try {
        {
            BusyPointer busy(*m_Desktop);
            Validate();
        }
        m_Readers.Validated(*this);
        if (BeforeSummary) BeforeSummary();
        ShowSummary();
        m_LogOfTheseStates = true;
    } catch (...) {
        // Nothing made of the validation that is undone is taken for this trace.
        DropValidation();
        m_ErrorLog = keep ? std::move(previous) : cErrorLog(*m_Desktop);
        m_LogOfTheseStates = keep;
        throw;
    }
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

