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
    BusyPointer busy(m_Desktop);
    AtomicFile file(Filename);
    if (!file.IsOpen()) {
        ShowOpenFileError(Filename, Reason(file.Error()));
        return false;
    }
    WriteListing(m_TimingData, Delimiter, file);
    if (!file.Commit()) {
        m_Desktop.MessageBox("Error Writing File " + Filename + ", " + Reason(file.Error()) + "     ", "Open File",
                             MsgIcon::Critical, MsgButtons::OK);
        return false;
    }
    return true;
}
