#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ListingText;
class ParallelChunks;
class cErrorLog;
class cTimingData;

// Reads the lines of a text listing into a trace. Two layouts, each blank or
// comma delimited:
//
//   one line per state    LineCount PerformanceID TimeStamp TimeUnits
//                         (hexadecimal value; time since the previous state)
//   four lines per state  LineCount DataBits SyncFlag TimeStamp TimeUnits
//                         (two bits of an 8-bit value per line, most
//                         significant first; SyncFlag 1 opens a state; time
//                         since the previous accepted line)
//
// In the comma forms the last column holds the time stamp and its unit
// separated by blanks. Every line that fails a column check is logged as an
// error keyed by its 0-based index and skipped; empty lines are skipped
// silently. Numeric columns follow ListingNumber's grammar.
//
// Failures the checks do not catch (a value wider than 32 bits, more than
// 31 significant data bits, a comma-form time column without a unit, a time
// beyond the range of a double) throw
// ZvrError with the line number in the message; the states added before it
// stay in the trace.
class ListingReader {
public:
    enum class Layout { OneLinePerState, FourLinesPerState };

    ListingReader(Layout layout, std::string_view Delimiter, cTimingData& TimingData, cErrorLog& ImportLog);

    // Reads every line of a listing file, its plain lines on the workers.
    void Read(const ListingText& Text, ParallelChunks& Workers);

private:
    friend class ListingReaderLineByLine;  // tests: a text read line by line through ReadLine

    struct Columns {
        std::string_view LineCount;
        std::string_view Value;  // PerformanceID or DataBits
        std::string_view SyncFlag;
        std::string_view TimeStamp;
        std::string_view TimeUnits;
        std::string_view TimeColumn;  // comma forms: stamp and unit together
        bool HasTimeUnits = true;
    };

    // The states of a file go straight to places in the trace.
    struct Output {
        std::int32_t* Data;
        double* Time;
        std::size_t Kept = 0;
        double RunningTime = 0;
        void Put(std::int32_t Value, double Time);
    };
    // A line of a file that is not plain (an empty one too), by its index.
    struct OtherLine {
        std::int64_t Index;
        std::string_view Text;
    };
    void ReadPlainLines(const ListingText& Text, ParallelChunks& Workers);
    void TakeLines(std::int64_t LineCount, const std::vector<std::vector<OtherLine>>& OtherLines);
    void TakePlainLines(std::int64_t From, std::int64_t To);

    static std::int32_t CheckedLineNumber(std::int64_t Number);
    void ReadLine(std::string_view Line, std::int64_t LineNumber);
    void ReadColumns(std::string_view Line, std::int32_t LineNumber);
    bool CutColumns(std::string_view Line, std::int32_t LineNumber, Columns& Out);
    bool CheckColumns(const Columns& Cols, std::int32_t LineNumber, double& TimeInUs);
    void UseOneLineState(const Columns& Cols, std::int32_t LineNumber, double TimeInUs);
    void AddOneLineState(std::int32_t LineNumber, std::int32_t Value, double TimeInUs, std::string_view TimeStamp);
    void UseFourLineLine(const Columns& Cols, std::int32_t LineNumber, double TimeInUs, bool IsSync);
    // A time that is no finite number ends the reading.
    static void CheckFinite(std::int32_t LineNumber, double Time, std::string_view TimeStamp);
    void LogLineError(std::int32_t LineNumber, std::string_view What, std::string_view Text);

    Layout m_Layout;
    std::string_view m_Delimiter;
    bool m_CommaForm;
    bool m_PlainLinesPossible;
    cTimingData& m_TimingData;
    cErrorLog& m_ImportLog;
    Output* m_Output = nullptr;  // while a file's lines are taken; else states are added

    // State assembly of the four-line layout.
    double m_AccumulatedTime = 0;
    bool m_StateOpen = false;
    std::int32_t m_StateValue = 0;
    double m_StateTime = 0;
    std::int32_t m_LinesTaken = 0;
    std::string m_Bits;  // scratch for BinToLong
};
