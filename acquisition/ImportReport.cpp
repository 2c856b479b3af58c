#include "acquisition/ImportReport.h"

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

void WriteLog(cErrorLog& ImportLog) {
    ImportLog.Export((ProgramFolder::Path() / "ImportError.log").string());
}

void ShowErrorBox(const cErrorLog& ImportLog, Desktop& desktop) {
    if (ImportLog.ErrorCount() <= 0) return;
    desktop.MessageBox("WARNING: " + std::to_string(ImportLog.ErrorCount()) +
                           " Errors Detected, See File ImportError.log for more information!     ",
                       "Import Error", MsgIcon::Critical, MsgButtons::OK);
}

}  // namespace ImportReport
