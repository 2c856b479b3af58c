// Connecting to the analyzer, running an acquisition, and the public
// collection, download and configuration operations around them.

#include "acquisition/cAgt16700IF.h"

#include "acquisition/AnalyzerWindows.h"
#include "acquisition/ImportReport.h"
#include "platform/Desktop.h"

#include <exception>

namespace {

const char* const kRunning = "running";
constexpr std::int32_t kWaitSeconds = 10;

}  // namespace

void cAgt16700IF::ShowServerError(Desktop& desktop) {
    desktop.MessageBox(ImportReport::Describe(std::current_exception()), "Error Message",
                       MsgIcon::Critical, MsgButtons::OK);
}

void cAgt16700IF::ConnectAnalyzer(bool BindModule, Desktop& desktop) {
    try {
        m_Instrument->Connect(m_Name);
        if (!BindModule) return;
        m_AnalyzerModule = m_Instrument->GetModule(m_Module);
        if (!m_AnalyzerModule) throw AgtServerError("Module not found: " + m_Module);
        // A running acquisition is stopped before anything else is done with the module.
        if (m_AnalyzerModule->Status() == kRunning) {
            m_AnalyzerModule->Stop();
            m_AnalyzerModule->Wait(kWaitSeconds);
        }
    } catch (...) {
        ShowServerError(desktop);
        throw;
    }
}

void cAgt16700IF::DisconnectAnalyzer() {
    m_AnalyzerModule.reset();
    try {
        m_Instrument->Disconnect();
    } catch (...) {
        // Nothing more can be done with the analyzer either way.
    }
}

void cAgt16700IF::RunAndWait(Desktop& desktop, AnalyzerWindows& windows) {
    try {
        m_AnalyzerModule->Run(0);
        m_StopRequested = false;
        // Polls as fast as the server answers. A stop request is not cleared,
        // so every further round while the module still runs stops it again.
        while (m_AnalyzerModule->Status() == kRunning) {
            const std::vector<std::string> messages = m_AnalyzerModule->StatusMessages();
            windows.UpdateProgress(messages.empty() ? std::string() : messages.front(), 0);
            desktop.DoEvents();
            if (m_StopRequested) {
                m_AnalyzerModule->Stop();
                m_AnalyzerModule->Wait(kWaitSeconds);
            }
        }
    } catch (...) {
        ShowServerError(desktop);
        throw;
    }
}

void cAgt16700IF::Transfer(bool Run, const std::function<void()>& Download, Desktop& desktop,
                           AnalyzerWindows& windows) {
    if (!m_Instrument) return;
    try {
        windows.ShowProgress(*this);
        desktop.DoEvents();
        windows.UpdateProgress("Connecting to " + m_Name, 0);
        desktop.DoEvents();
        ConnectAnalyzer(true, desktop);
        if (Run) RunAndWait(desktop, windows);
        Download();
    } catch (...) {
        // The failing step has shown its box; the caller goes on normally.
    }
    DisconnectAnalyzer();
    windows.HideProgress();
}

void cAgt16700IF::CollectData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                              AnalyzerWindows& windows) {
    Transfer(true, [&] { DownloadStateData(TimingData, Notes, desktop, windows); }, desktop, windows);
}

void cAgt16700IF::DownloadData(cTimingData& TimingData, cNotes& Notes, Desktop& desktop,
                               AnalyzerWindows& windows) {
    Transfer(false, [&] { DownloadStateData(TimingData, Notes, desktop, windows); }, desktop, windows);
}

void cAgt16700IF::LoadConfiguration(Desktop& desktop) {
    if (!m_Instrument) return;
    try {
        ConnectAnalyzer(false, desktop);
        try {
            m_Instrument->LoadConfigFile(m_Configuration);
        } catch (...) {
            ShowServerError(desktop);
        }
    } catch (...) {
        // ConnectAnalyzer has shown its box.
    }
    DisconnectAnalyzer();
}
