#pragma once

#include <exception>
#include <string>

class Desktop;
class cErrorLog;

// What every way of bringing in a trace reports at its end: the import log
// on disk and the "Import Error" box that points to it.
namespace ImportReport {

// The description of a failure: the exception's text, "Out Of Memory" or
// "Unexpected Failure".
std::string Describe(std::exception_ptr Failure);

// Writes the log to "ImportError.log" in the program folder; a file that
// cannot be written is reported by the log's Export.
void WriteLog(cErrorLog& ImportLog);

// The "Import Error" box with the log's error count, when it counts any.
void ShowErrorBox(const cErrorLog& ImportLog, Desktop& desktop);

}  // namespace ImportReport
