// Text listings: one line per state or four lines per state, blank or comma
// delimited.
#include "acquisition/cTextIF.h"

#include "acquisition/ListingReader.h"
#include "acquisition/ListingText.h"
#include "model/FileMessages.h"
#include "model/cErrorLog.h"
#include "platform/Desktop.h"
#include "platform/ParallelChunks.h"

void cTextIF::ImportSingleLinePerStateSpace(const std::string& Filename) { ImportListing(Filename, false, " "); }

void cTextIF::ImportSingleLinePerStateComma(const std::string& Filename) { ImportListing(Filename, false, ","); }

void cTextIF::ImportMultiLinePerStateSpace(const std::string& Filename) { ImportListing(Filename, true, " "); }

void cTextIF::ImportMultiLinePerStateComma(const std::string& Filename) { ImportListing(Filename, true, ","); }

// Reads the whole file into memory with the worker pool first, then hands the text to a
// ListingReader in Import's callback; both delimiter and layout come from the four public entry
// points.
void cTextIF::ImportListing(const std::string& Filename, bool FourLinesPerState, const char* Delimiter) {
    ParallelChunks workers;
    ListingText text;
    std::string description;
    bool opened = false;
    std::exception_ptr failure;  // memory for the file's text that cannot be had
    {
        // The inner block ends the busy pointer before either error message below is shown.
        BusyPointer busy(m_Desktop);
        try {
            opened = text.Read(Filename, description, workers);
        } catch (...) {
            // The exception is kept rather than rethrown, so it can be reported once the busy
            // pointer is gone.
            failure = std::current_exception();
        }
    }
    if (failure) {
        // Whatever part of the text was read is released before the report.
        text.Release();
        ReportUnreadFile(Filename, failure);
        return;
    }
    // A file that could not be opened reports with the description that Read filled in.
    if (!opened) {
        ShowOpenFileError(Filename, description);
        return;
    }
    const auto layout =
        FourLinesPerState ? ListingReader::Layout::FourLinesPerState : ListingReader::Layout::OneLinePerState;
    Import(Filename, LogFileRule::OnErrors, [&](cErrorLog& ImportLog) {
        // The reader and the parse share the same workers that read the file.
        ListingReader(layout, Delimiter, m_TimingData, ImportLog).Read(text, workers);
        text.Release();  // before the validation, which needs memory of its own
    });
}

void cTextIF::ShowOpenFileError(const std::string& Filename, const std::string& Description) {
    FileMessages::Show(m_Desktop, FileMessages::OpenError(Filename, Description));
}
