// The trace written out as a one-line-per-state text listing.
#include "acquisition/cTextIF.h"

#include "acquisition/ListingExport.h"
#include "platform/AtomicFile.h"
#include "platform/Desktop.h"

bool cTextIF::Export(const std::string& Filename, const std::string& Delimiter) {
    std::string failure;  // the box to show once the pointer is back
    {
        BusyPointer busy(m_Desktop);
        AtomicFile file(Filename);
        if (!file.IsOpen()) {
            failure = "Error Opening File " + Filename + ", " + file.Reason();
        } else {
            WriteListing(m_TimingData, Delimiter, file);
            if (!file.Commit()) failure = "Error Writing File " + Filename + ", " + file.Reason();
        }
    }
    if (failure.empty()) return true;
    m_Desktop.MessageBox(failure + "     ", "Open File", MsgIcon::Critical, MsgButtons::OK);
    return false;
}
