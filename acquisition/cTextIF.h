#pragma once

#include "acquisition/PerfLogEntry.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class Desktop;
class RegularFile;
class cErrorLog;
class cNotes;
class cTimingData;

// Brings a trace in from a file. Every import replaces the whole trace and
// follows one road: the trace and the notes are cleared, an import log
// records what was read and what was wrong, each decoded state goes to the
// trace at once, the log is written to "ImportError.log" in the program
// folder before the "Import Error" box that points to it, and the new trace
// is validated with Refresh. No failure inside an import reaches the caller:
// whatever goes wrong is logged, reported and the states read so far are kept.
//
// The trace is validated against the PerfID table it is bound to. One
// instance serves one command; it keeps nothing between calls.
class cTextIF {
public:
    cTextIF(cTimingData& TimingData, cNotes& Notes, Desktop& desktop);

    // Text listings (cTextIF_Text.cpp): one line per state (value in
    // hexadecimal, time since the previous state) or four lines per state
    // (two bits each, a sync flag on the first), blank or comma delimited.
    // A file that cannot be opened is reported and changes nothing.
    void ImportSingleLinePerStateSpace(const std::string& Filename);
    void ImportSingleLinePerStateComma(const std::string& Filename);
    void ImportMultiLinePerStateSpace(const std::string& Filename);
    void ImportMultiLinePerStateComma(const std::string& Filename);
    // Writes the trace as a one-line-per-state listing (cTextIF_Export.cpp),
    // its times with the locale's decimal separator, or with "." when the
    // Delimiter holds a comma.
    // False, after a box that says so, when the file could not be written;
    // a file that was there before then stays as it was.
    bool Export(const std::string& Filename, const std::string& Delimiter);

    // ZUL performance log, format 4.2.1 and later: a 64-byte file header, the
    // metadata, the filter and trigger masks and the ring of entries.
    void ImportZUL(const std::string& Filename);
    // PLD binary log: the same metadata, masks and ring without file header.
    void ImportBinary(const std::string& Filename);

    // The 32-bit value with its four bytes in reverse order.
    static std::int32_t SwapBytes(std::int32_t data);

    // KRV file (cTextIF_Krv.cpp): a comma-separated text whose sixth column
    // carries the hexadecimal digits of a big-endian performance log.
    void ImportKRVWBT(const std::string& Filename);
    // The word of the eight hexadecimal digits of `data` from digit
    // 2 x ByteOffset on (fewer at the end of the text, 0 beyond it), most
    // significant byte first. Throws ConversionError for a non-digit.
    static std::int32_t GetDword(const std::string& data, std::int32_t ByteOffset);

    // Older big-endian ZUL logs (cTextIF_Legacy.cpp). A file that does not
    // exist is reported and changes nothing.
    void ImportZULMVK(const std::string& Filename);
    void ImportZULPLD33(const std::string& Filename);
    void ImportZULPLD41(const std::string& Filename);

private:
    // A problem that ends an import; its text becomes the log's last entry.
    class ImportFailure : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // When the import log file is written if the import did not fail.
    enum class LogFileRule { Always, OnErrors };

    // The common road: busy pointer, trace and notes cleared, the import log
    // started with "Filename: ", then `decode`; then the log file (by `rule`,
    // always after a failure), the "Import Error" box when the log counts
    // errors, and Refresh. Anything `decode` throws takes the failure path:
    // its description is added as an Error entry and the road goes on.
    void Import(const std::string& Filename, LogFileRule rule,
                const std::function<void(cErrorLog& ImportLog)>& decode);
    // A file that could not be read to begin its import (its text did not
    // fit in memory): reported as a failure of the import is, in the log file
    // and the "Import Error" box, with the trace and the notes as they were.
    void ReportUnreadFile(const std::string& Filename, std::exception_ptr Failure);
    // Empties the import log and adds its "Filename: " entry.
    static void StartLog(cErrorLog& ImportLog, const std::string& Filename);
    // Refresh, with any failure of it shown in a box; throws nothing.
    void RefreshTrace(const std::function<void()>& BeforeSummary = {});

    // ---- Binary performance logs (cTextIF_PerfLog.cpp) ----

    // What the walk of a ring does with each entry.
    enum class RingEntries {
        Logged,                   // an Info line each
        LoggedSkippingBackwards,  // an entry earlier than the last one added is an Error line and is not added
        NotLogged,
    };
    // How the ticks of a ring entry become a time and what the walk logs.
    struct RingTiming {
        double Rollover = 4294967296.0;  // ticks per wrap of L32
        // Ticks since the oldest entry's wrap count to microseconds.
        std::function<double(double Ticks)> ToMicroseconds;
        bool SignedWords = false;  // U32 and L32 signed; U32 - base in 32 bits
        RingEntries Entries = RingEntries::Logged;
    };

    // Reads Count entries of a ring from index First on into Out; called on
    // several threads at once.
    using RingReader =
        std::function<void(std::int64_t First, std::size_t Count, PerfLogEntry* Out)>;

    // A binary log opened for reading at given offsets, on any thread; its
    // Size is the one it had when it was opened.
    using BinaryFile = std::shared_ptr<const RegularFile>;
    // Opens a binary file that must exist.
    BinaryFile OpenBinary(const std::string& Filename) const;
    // Reads Count bytes from Offset on into Out; a read that fails or meets
    // the end of the file first fails the import ("Error Reading File").
    static void ReadAt(const RegularFile& File, std::uint64_t Offset, std::size_t Count, void* Out);
    // Count bytes from Offset on; bytes beyond the file's size read as 0,
    // those within it as ReadAt reads them.
    static std::vector<unsigned char> ReadBlock(const RegularFile& File, std::uint64_t Offset, std::size_t Count);
    // Reads the entries of a ring that starts at Offset in the file, which
    // holds all of it (through m_RingReads, when set).
    RingReader FileRing(const BinaryFile& File, std::uint64_t Offset, PerfLogLayout Layout, bool BigEndian) const;
    // Fails the import for a negative number of ring entries, which no ring
    // can be sized for; each decoder checks where it sizes its ring.
    static void CheckDataCount(std::int64_t Count);
    // Walks a ring of Count (at least 0) entries from its oldest, DataStart,
    // logs each entry and adds it to the trace as a difference to the one
    // added before it (the first at 0), in cTextIF_RingWalk.cpp. The ring is
    // read whole first: when a read fails, no entry is added or logged.
    void WalkRing(std::int64_t Count, std::int32_t DataStart, const RingReader& Read,
                  const RingTiming& Timing, cErrorLog& ImportLog);

    // ---- ZUL 4.2.1+ and PLD binary (cTextIF_Zul.cpp) ----
    enum class PerfLogKind { Zul, PldBinary };
    void DecodePerfLog(const std::string& Filename, PerfLogKind Kind, cErrorLog& ImportLog);

    // ---- Text listings, KRV files and older ZUL logs ----
    void ImportListing(const std::string& Filename, bool FourLinesPerState, const char* Delimiter);
    // The "Open File" box: the path, the description and five blanks.
    void ShowOpenFileError(const std::string& Filename, const std::string& Description);
    void DecodeKrv(const std::string& Filename, cErrorLog& ImportLog);
    enum class LegacyLogKind { Mvk, Pld33, Pld41 };
    void ImportLegacyLog(const std::string& Filename, LegacyLogKind Kind);
    void DecodeLegacyLog(const std::string& Filename, LegacyLogKind Kind, cErrorLog& ImportLog);

    cTimingData& m_TimingData;
    cNotes& m_Notes;
    Desktop& m_Desktop;

    // Tests put a reader of their own between a file's ring and the walk,
    // to make a read fail part way through it, and change a binary log once
    // it is open and its size taken.
    friend class FailingRingReads;
    std::function<RingReader(RingReader File)> m_RingReads;
    friend class ShrinkingLogs;
    std::function<void(const std::string& Filename)> m_SizeTaken;
};
