// The trace written out as a one-line-per-state text listing.
#include "acquisition/cTextIF.h"

#include "acquisition/ListingExport.h"
#include "model/FileMessages.h"
#include "model/NumberFormat.h"
#include "platform/AtomicFile.h"
#include "platform/Desktop.h"

#include <new>

bool cTextIF::Export(const std::string& Filename, const std::string& Delimiter) {
    // Commas between the columns leave the point to the decimals, so that the
    // listing reads back in a locale whose separator is the comma.
    const bool commas = Delimiter.find(',') != std::string::npos;
    const char separator = commas ? '.' : NumberFormat::DecimalSeparator();
    std::string failure;  // the box to show once the pointer is back
    {
        BusyPointer busy(m_Desktop);
        try {
            AtomicFile file(Filename);
            if (file.IsOpen()) WriteListing(m_TimingData, Delimiter, separator, file);
            if (!file.Commit()) failure = FileMessages::SaveError(Filename, file);
        } catch (const std::bad_alloc&) {
            // The file was not committed: it is as it was.
            failure = FileMessages::WriteError(Filename, "Out Of Memory");
        }
    }
    if (failure.empty()) return true;
    FileMessages::Show(m_Desktop, failure);
    return false;
}
