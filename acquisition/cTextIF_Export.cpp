// The trace written out as a one-line-per-state text listing.
#include "acquisition/cTextIF.h"

#include "acquisition/ListingExport.h"
#include "platform/AtomicFile.h"
#include "platform/Desktop.h"

namespace {

// The system's reason at the end of AtomicFile's "what: reason" text.
std::string Reason(const std::string& Error) {
    const auto at = Error.rfind(": ");
    return at == std::string::npos ? Error : Error.substr(at + 2);
}

}  // namespace

bool cTextIF::Export(const std::string& Filename, const std::string& Delimiter) {
    std::string failure;  // the box to show once the pointer is back
    {
        BusyPointer busy(m_Desktop);
        AtomicFile file(Filename);
        if (!file.IsOpen()) {
            failure = "Error Opening File " + Filename + ", " + Reason(file.Error());
        } else {
            WriteListing(m_TimingData, Delimiter, file);
            if (!file.Commit()) failure = "Error Writing File " + Filename + ", " + Reason(file.Error());
        }
    }
    if (failure.empty()) return true;
    m_Desktop.MessageBox(failure + "     ", "Open File", MsgIcon::Critical, MsgButtons::OK);
    return false;
}
