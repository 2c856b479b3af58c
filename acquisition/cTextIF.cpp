#include "acquisition/cTextIF.h"

#include "acquisition/ImportReport.h"
#include "model/MessageBlanks.h"
#include "model/cErrorLog.h"
#include "model/cNotes.h"
#include "model/cTimingData.h"
#include "platform/Desktop.h"

#include <new>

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
        ImportReport::AddFailure(ImportLog, std::current_exception());
        failed = true;
    }

    // Nothing below throws: whatever the report meets, the trace is validated.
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
    const bool logWritten = !writeLog || ImportReport::WriteLog(ImportLog, m_Desktop);
    ImportReport::ShowErrorBox(ImportLog, logWritten, m_Desktop);
    RefreshTrace();
}

void cTextIF::ReportUnreadFile(const std::string& Filename, std::exception_ptr Failure) {
    BusyPointer busy(m_Desktop);
    cErrorLog ImportLog(m_Desktop);
    try {
        StartLog(ImportLog, Filename);
    } catch (const std::bad_alloc&) {
        // The log goes without the file's name.
    }
    ImportReport::AddFailure(ImportLog, Failure);
    // The log is on disk before the box that points to it is shown.
    const bool logWritten = ImportReport::WriteLog(ImportLog, m_Desktop);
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
        // Validation fails on nothing but resources, and leaves the states
        // not validated; say so rather than letting it end the command.
        const std::exception_ptr failure = std::current_exception();
        try {
            m_Desktop.MessageBox("Error Validating Trace: " + ImportReport::Describe(failure) + FiveBlanks,
                                 "Import Error", MsgIcon::Critical, MsgButtons::OK);
        } catch (const std::bad_alloc&) {
            // Not even the box could be had.
        }
    }
}
