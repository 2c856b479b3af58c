#pragma once

#include <exception>
#include <string>
#include <thread>

class Desktop;
class cErrorLog;

// What every way of bringing in a trace reports at its end: the import log
// on disk and the "Import Error" box that points to it.
//
// Nothing here throws: memory that cannot be had while reporting leaves the
// report short (a log not written, a box not shown, an entry counted but not
// kept), never the import unfinished.
namespace ImportReport {

// The description of a failure: the exception's text, "Out Of Memory" or
// "Unexpected Failure".
std::string Describe(std::exception_ptr Failure);

// Adds the failure's description to the log as an Error entry with key 0.
void AddFailure(cErrorLog& ImportLog, std::exception_ptr Failure);

// Writes the log to "ImportError.log" in the program folder; false, after
// the "Open File" box that says why, when it could not be written.
bool WriteLog(const cErrorLog& ImportLog, Desktop& desktop);

// Writes the log to "ImportError.log" on a thread of its own, while the
// caller goes on with what does not touch the log; Finish waits for it and
// reports a failure as WriteLog does. The destructor waits too. Where no
// thread can be started, the log is written at once.
class BackgroundLog {
public:
    explicit BackgroundLog(const cErrorLog& ImportLog);
    ~BackgroundLog();
    BackgroundLog(const BackgroundLog&) = delete;
    BackgroundLog& operator=(const BackgroundLog&) = delete;
    // False when the log could not be written; the box said so. Once only
    // the first call reports.
    bool Finish(Desktop& desktop);

private:
    // On either thread; lets nothing out.
    void Write(const cErrorLog& ImportLog);

    bool m_Written = false;  // both set before the thread that sets them ends
    std::string m_Failure;
    bool m_Finished = false;
    std::thread m_Thread;
};

// The "Import Error" box with the log's error count, when it counts any. It
// sends the user to "ImportError.log" only when LogWritten; otherwise it
// says that the log could not be written, and where it was meant to be.
void ShowErrorBox(const cErrorLog& ImportLog, bool LogWritten, Desktop& desktop);

}  // namespace ImportReport
