#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class cErrorLog;
class cTimingData;

// KRV trace files: a comma-separated listing whose sixth column, from the
// fourth line on, carries hexadecimal digits. Joined in line order they spell
// a big-endian byte stream: an 18-word header, then a ring of 12-byte
// entries (marker, upper timer word, lower timer word).
//
// Read builds the stream, logs the header (Info), checks it, and walks the
// ring from DataStart, logging every entry and adding it to the trace as a
// delta; the first entry added starts the time base. Every problem is fatal:
// it throws ZvrError with the message for the import log (the header checks
// and the line check with their own texts).
class KrvReader {
public:
    KrvReader(cTimingData& TimingData, cErrorLog& ImportLog);

    void Read(std::string_view Text);

    // The 32-bit value of the (up to) eight hexadecimal digits of Hex that
    // start at digit 2 x ByteOffset: most significant byte first, fewer
    // digits at the end of the text, none beyond it (0). Throws
    // ConversionError for a character that is not a hexadecimal digit and
    // SubscriptError for a negative offset.
    static std::int32_t GetDword(std::string_view Hex, std::int32_t ByteOffset);

    // The stream's digits of the whole file text (the line check included).
    static std::string HexStream(std::string_view Text);

private:
    cTimingData& m_TimingData;
    cErrorLog& m_ImportLog;
};
