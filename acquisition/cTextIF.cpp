#include "acquisition/cTextIF.h"

#include "acquisition/ImportReport.h"
#include "model/MessageBlanks.h"
#include "model/cErrorLog.h"
#include "model/cNotes.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"

cTextIF::cTextIF(cTimingData& TimingData, cNotes& Notes, Desktop& desktop)
    : m_TimingData(TimingData), m_Notes(Notes), m_Desktop(desktop) {}

std::int32_t cTextIF::SwapBytes(std::int32_t data) {
    const auto u = static_cast<std::uint32_t>(data);
    return static_cast<std::int32_t>((u << 24) | ((u & 0x0000FF00u) << 8) |
                                     ((u & 0x00FF0000u) >> 8) | (u >> 24));
}

void cTextIF::Import(const std::string& Filename, LogFileRule rule,
                     const std::function<void(cErrorLog& ImportLog)>& decode) {
    BusyPointer busy(m_Desktop);
    cErrorLog ImportLog(m_Desktop);
    bool failed = false;
    try {
        m_TimingData.Clear();
        m_Notes.Clear();
        StartLog(ImportLog, Filename);
        decode(ImportLog);
    } catch (...) {
        ImportLog.Add(0, ErrorType::Error, ImportReport::Describe(std::current_exception()));
        failed = true;
    }

    const bool writeLog = failed || rule == LogFileRule::Always || ImportLog.ErrorCount() > 0;
    if (writeLog && ImportLog.ErrorCount() == 0) {
        // No box points to the log: it is written while the trace is
        // validated, and on disk before the validation's box.
        ImportReport::BackgroundLog log(ImportLog);
        RefreshTrace([&] { log.Finish(m_Desktop); });
        log.Finish(m_Desktop);
        return;
    }
    // The log is on disk before the box that points to it is shown.
    const bool logWritten = !writeLog || ImportReport::WriteLog(ImportLog);
    ImportReport::ShowErrorBox(ImportLog, logWritten, m_Desktop);
    RefreshTrace();
}

void cTextIF::ReportUnreadFile(const std::string& Filename, std::exception_ptr Failure) {
    BusyPointer busy(m_Desktop);
    cErrorLog ImportLog(m_Desktop);
    StartLog(ImportLog, Filename);
    ImportLog.Add(0, ErrorType::Error, ImportReport::Describe(Failure));
    // The log is on disk before the box that points to it is shown.
    const bool logWritten = ImportReport::WriteLog(ImportLog);
    ImportReport::ShowErrorBox(ImportLog, logWritten, m_Desktop);
}

void cTextIF::StartLog(cErrorLog& ImportLog, const std::string& Filename) {
    ImportLog.Clear();
    ImportLog.Add(0, ErrorType::Information, "Filename: " + Filename);
}

void cTextIF::RefreshTrace(const std::function<void()>& BeforeSummary) {
    try {
        m_TimingData.Refresh(BeforeSummary);
    } catch (...) {
        // Validation fails on nothing but resources; say so rather than
        // letting it end the command.
        m_Desktop.MessageBox("Error Validating Trace: " +
                                 ImportReport::Describe(std::current_exception()) + FiveBlanks,
                             "Import Error", MsgIcon::Critical, MsgButtons::OK);
    }
}
