#include "acquisition/ImportReport.h"

#include "model/FileMessages.h"
#include "model/MessageBlanks.h"
#include "model/cErrorLog.h"
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"

#include <new>
#include <system_error>

namespace ImportReport {

std::string Describe(std::exception_ptr Failure) {
    if (!Failure) return "Unexpected Failure";
    try {
        std::rethrow_exception(Failure);
    } catch (const std::bad_alloc&) {
        return "Out Of Memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unexpected Failure";
    }
}

namespace {

std::string LogPath() { return (ProgramFolder::Path() / "ImportError.log").string(); }

}  // namespace

bool WriteLog(cErrorLog& ImportLog) { return ImportLog.Export(LogPath()); }

BackgroundLog::BackgroundLog(const cErrorLog& ImportLog) {
    const std::string path = LogPath();
    try {
        m_Thread = std::thread([this, &ImportLog, path] { m_Failure = ImportLog.Write(path); });
    } catch (const std::system_error&) {
        m_Failure = ImportLog.Write(path);  // no thread to be had: written here and now
    }
}

BackgroundLog::~BackgroundLog() {
    if (m_Thread.joinable()) m_Thread.join();
}

bool BackgroundLog::Finish(Desktop& desktop) {
    if (m_Thread.joinable()) m_Thread.join();
    if (m_Finished) return m_Failure.empty();
    m_Finished = true;
    if (!m_Failure.empty()) FileMessages::Show(desktop, m_Failure);
    return m_Failure.empty();
}

void ShowErrorBox(const cErrorLog& ImportLog, bool LogWritten, Desktop& desktop) {
    if (ImportLog.ErrorCount() <= 0) return;
    const std::string where = LogWritten ? "See File ImportError.log for more information!"
                                         : "The Log Could Not Be Written To " + LogPath() + "!";
    desktop.MessageBox("WARNING: " + std::to_string(ImportLog.ErrorCount()) + " Errors Detected, " + where + FiveBlanks,
                       "Import Error", MsgIcon::Critical, MsgButtons::OK);
}

}  // namespace ImportReport
