#pragma once

#include <string_view>

class cErrorLog;
class cTimingData;

// The older big-endian performance logs: MVK, PLD 3.3 and PLD 4.1. After a
// 64-byte file header comes the log header (132 bytes; PLD 3.3 only its
// first 56) and the ring of 12-byte entries (marker, lower timer word, upper
// timer word), every word big-endian and signed.
//
// Read logs the header fields (Info), checks them (the first failing check
// is logged as an Error and the ring is skipped), then walks the ring from
// DataStart and adds every entry to the trace as a delta; the first entry
// added starts the time base. Failures the checks do not catch (a DataStart
// outside a non-empty ring, a negative DataCount, a timer difference that
// overflows) throw ZvrError; entries added before stay in the trace.
class LegacyLogReader {
public:
    enum class Kind { MVK, PLD33, PLD41 };

    LegacyLogReader(Kind LogKind, cTimingData& TimingData, cErrorLog& ImportLog);

    // FileBytes: the whole file; bytes missing from a short header read as 0.
    void Read(std::string_view FileBytes);

private:
    bool CheckHeader(std::int64_t FileSize, std::int64_t RingOffset);
    void WalkRing(std::string_view Ring);
    double EntryTime(std::int32_t U32, std::int32_t L32, std::int32_t Base) const;

    Kind m_Kind;
    cTimingData& m_TimingData;
    cErrorLog& m_ImportLog;

    std::int32_t m_DataStart = 0;
    std::int32_t m_DataEnd = 0;
    std::int32_t m_DataCount = 0;
    std::int32_t m_InvaldMarkerReported = 0;
};
