#include "acquisition/ImportReport.h"

#include "model/FileMessages.h"
#include "model/MessageBlanks.h"
#include "model/cErrorLog.h"
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"

#include <new>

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

void AddFailure(cErrorLog& ImportLog, std::exception_ptr Failure) {
    std::string description;
    try {
        description = Describe(Failure);
    } catch (const std::bad_alloc&) {
        description = "Out Of Memory";  // short enough to need no memory of its own
    }
    try {
        ImportLog.Add(0, ErrorType::Error, std::move(description));
    } catch (const std::bad_alloc&) {
        // Add counts the entry before it keeps it: the count stands.
    }
}

namespace {

std::string LogPath() { return (ProgramFolder::Path() / "ImportError.log").string(); }

// Writes the log file; false, with the text of the box that says why in
// Failure, when it could not. Where not even that text can be made,
// Failure is left empty.
bool TryWrite(const cErrorLog& ImportLog, std::string& Failure) {
    try {
        Failure = ImportLog.Write(LogPath());
        return Failure.empty();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        try {
            Failure = FileMessages::WriteError(LogPath(), Describe(failure));
        } catch (...) {
            Failure.clear();
        }
        return false;
    }
}

// The "Open File" box for a log that could not be written, with Failure or,
// where it is empty, the want of memory.
void ShowUnwritten(Desktop& desktop, const std::string& Failure) {
    try {
        FileMessages::Show(desktop, Failure.empty() ? FileMessages::WriteError(LogPath(), "Out Of Memory") : Failure);
    } catch (const std::bad_alloc&) {
        // Not even the box could be had.
    }
}

}  // namespace

bool WriteLog(const cErrorLog& ImportLog, Desktop& desktop) {
    std::string failure;
    if (TryWrite(ImportLog, failure)) return true;
    ShowUnwritten(desktop, failure);
    return false;
}

BackgroundLog::BackgroundLog(const cErrorLog& ImportLog) {
    try {
        m_Thread = std::thread([this, &ImportLog] { Write(ImportLog); });
    } catch (...) {
        Write(ImportLog);  // no thread to be had: written here and now
    }
}

BackgroundLog::~BackgroundLog() {
    if (m_Thread.joinable()) m_Thread.join();
}

void BackgroundLog::Write(const cErrorLog& ImportLog) { m_Written = TryWrite(ImportLog, m_Failure); }

bool BackgroundLog::Finish(Desktop& desktop) {
    if (m_Thread.joinable()) m_Thread.join();
    if (m_Finished) return m_Written;
    m_Finished = true;
    if (!m_Written) ShowUnwritten(desktop, m_Failure);
    return m_Written;
}

void ShowErrorBox(const cErrorLog& ImportLog, bool LogWritten, Desktop& desktop) {
    if (ImportLog.ErrorCount() <= 0) return;
    try {
        const std::string where = LogWritten ? "See File ImportError.log for more information!"
                                             : "The Log Could Not Be Written To " + LogPath() + "!";
        desktop.MessageBox("WARNING: " + std::to_string(ImportLog.ErrorCount()) + " Errors Detected, " + where +
                               FiveBlanks,
                           "Import Error", MsgIcon::Critical, MsgButtons::OK);
    } catch (const std::bad_alloc&) {
        // Not even the box could be had.
    }
}

}  // namespace ImportReport
