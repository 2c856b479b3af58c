/*
 * Turns the lines of a text listing into trace states. Otherwise each non-empty line goes through
 * ReadLine, ReadColumns, CutColumns and CheckColumns, then UseOneLineState or UseFourLineLine. For
 * the blank-delimited one-line layout, the workers first parse the plain lines into places
 * reserved in the trace, and TakeLines then takes every line in file order. m_Output is set only
 * during TakeLines, and it sends AddOneLineState's states to those places. The four-line fields
 * carry a state from line to line, so those lines must arrive in file order.
 */
#include "acquisition/ListingReader.h"

#include "acquisition/ListingNumber.h"
#include "acquisition/ListingText.h"
#include "acquisition/PlainListingLine.h"
#include "acquisition/SplitFields.h"
#include "model/Errors.h"
#include "model/Module1.h"
#include "model/cErrorLog.h"
#include "model/cTimingData.h"
#include "platform/Cp1252.h"
#include "platform/ParallelChunks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// True only for a non-empty text of '0' and '1' characters, so an empty data-bits column fails the
// check.
bool IsBinaryText(std::string_view Text) {
    if (Text.empty()) return false;
    for (const char c : Text)
        if (c != '0' && c != '1') return false;
    return true;
}

}  // namespace

// m_CommaForm is true for any delimiter but a single blank, so a ";" delimiter also splits its
// last column on blanks. Only a view of Delimiter is stored, so its text must outlive the reader.
ListingReader::ListingReader(Layout layout, std::string_view Delimiter, cTimingData& TimingData,
                             cErrorLog& ImportLog)
    : m_Layout(layout),
      m_Delimiter(Delimiter),
      m_CommaForm(Delimiter != " "),
      m_PlainLinesPossible(layout == Layout::OneLinePerState && !m_CommaForm),
      m_TimingData(TimingData),
      m_ImportLog(ImportLog) {}

void ListingReader::Read(const ListingText& Text, ParallelChunks& Workers) {
    if (m_PlainLinesPossible) return ReadPlainLines(Text, Workers);
    for (const ListingText::Part& part : Text.Parts()) {
        std::size_t at = 0;
        for (std::int64_t index = part.FirstLine; at < part.Text.size(); ++index) {
            const std::string_view line = Text.LineAt(part.Text, at);
            if (!line.empty()) ReadLine(line, index + 1);
        }
    }
}

// Nearly every line of a blank-delimited one-line listing has the plain
// shape. The parts of the file are read on the worker threads: each plain
// line's value and time stamp go to the trace in the place of the line's
// index, any other line is noted. Then the lines are taken in order: the
// plain ones moved to their place among the states with their running time,
// the others read the general way in their turn.
//
// Whatever ends the reading, the trace keeps the states taken so far.
void ListingReader::ReadPlainLines(const ListingText& Text, ParallelChunks& Workers) {
    const std::vector<ListingText::Part>& parts = Text.Parts();
    const std::size_t before = static_cast<std::size_t>(m_TimingData.NumberOfStates());
    // One place is reserved per line of the file. A plain line's value and time delta go to its
    // own 0-based index, so workers on different parts never write the same place.
    const cTimingData::Places places = m_TimingData.Extend(static_cast<std::size_t>(Text.LineCount()));
    Output output{places.Data, places.Time, 0, m_TimingData.TotalTime()};
    try {
        // There is one list per part, and each worker appends only to its own. Parts follow file
        // order, so reading the lists in turn gives the other lines by rising index.
        std::vector<std::vector<OtherLine>> others(parts.size());
        Workers.ForEachItem(parts.size(), [&](std::size_t p, std::size_t) {
            const ListingText::Part& part = parts[p];
            std::size_t at = 0;
            for (std::int64_t index = part.FirstLine; at < part.Text.size(); ++index) {
                const std::string_view line = Text.LineAt(part.Text, at);
                if (const auto plain = PlainListingLine::Read(line)) {
                    places.Data[index] = plain->Value;
                    places.Time[index] = plain->TimeInUs;
                } else {
                    others[p].push_back({index, line});
                }
            }
        });
        m_Output = &output;
        TakeLines(Text.LineCount(), others);
    } catch (...) {
        m_Output = nullptr;
        m_TimingData.Keep(before + output.Kept);
        throw;
    }
    m_Output = nullptr;
    m_TimingData.Keep(before + output.Kept);
}

// Takes the two kinds of line in file order. With other lines at indices 2 and 5 of 7, it takes 0
// to 1, reads 2, takes 3 to 4, reads 5, then takes 6. Each line yields at most one state, so Kept
// never passes the index of the line in hand, and compacting in place never overwrites a plain
// line not yet taken.
void ListingReader::TakeLines(std::int64_t LineCount, const std::vector<std::vector<OtherLine>>& OtherLines) {
    std::int64_t next = 0;  // index of the first line not taken
    for (const std::vector<OtherLine>& others : OtherLines) {
        for (const OtherLine& other : others) {
            TakePlainLines(next, other.Index);
            const std::int32_t lineNumber = CheckedLineNumber(other.Index + 1);
            if (!other.Text.empty()) ReadColumns(other.Text, lineNumber);
            next = other.Index + 1;
        }
    }
    TakePlainLines(next, LineCount);
}

// A plain line's time stamp (at most 15 digits, no exponent, in at most
// seconds) cannot take a finite running time out of the range of a double:
// no check is needed.
void ListingReader::TakePlainLines(std::int64_t From, std::int64_t To) {
    // Lines up to index INT32_MAX - 1 (number INT32_MAX) are taken. If To lies past that,
    // CheckedLineNumber(To) throws only after Kept and RunningTime are stored, so those states are
    // kept.
    const std::int64_t last = std::min<std::int64_t>(To, INT32_MAX);
    Output& out = *m_Output;
    double running = out.RunningTime;
    std::size_t kept = out.Kept;
    for (auto i = static_cast<std::size_t>(From); i < static_cast<std::size_t>(last); ++i) {
        // The stored delta becomes a running time as the state moves down to slot kept: deltas 10
        // and 5 after a running time of 100 give 110 and 115.
        running += out.Time[i];
        out.Data[kept] = out.Data[i];
        out.Time[kept] = running;
        ++kept;
    }
    out.RunningTime = running;
    out.Kept = kept;
    if (To > last) CheckedLineNumber(To);
}

// Time is already absolute, computed by AddOneLineState; as RunningTime it is the base the next
// plain line adds its delta to.
void ListingReader::Output::Put(std::int32_t Value, double TimeInUs) {
    Data[Kept] = Value;
    Time[Kept] = TimeInUs;
    ++Kept;
    RunningTime = TimeInUs;
}

std::int32_t ListingReader::CheckedLineNumber(std::int64_t Number) {
    if (Number > INT32_MAX) throw OverflowError("Overflow: more than 2147483647 lines");
    return static_cast<std::int32_t>(Number);
}

void ListingReader::ReadLine(std::string_view Line, std::int64_t Number) {
    const std::int32_t LineNumber = CheckedLineNumber(Number);
    if (m_PlainLinesPossible) {
        if (const auto plain = PlainListingLine::Read(Line)) {
            AddOneLineState(LineNumber, plain->Value, plain->TimeInUs, plain->TimeStamp);
            return;
        }
    }
    ReadColumns(Line, LineNumber);
}

void ListingReader::ReadColumns(std::string_view Line, std::int32_t LineNumber) {
    Columns cols;
    double timeInUs = 0;
    if (!CutColumns(Line, LineNumber, cols) || !CheckColumns(cols, LineNumber, timeInUs)) return;
    if (m_Layout == Layout::OneLinePerState)
        UseOneLineState(cols, LineNumber, timeInUs);
    else
        UseFourLineLine(cols, LineNumber, timeInUs, ListingNumber::Parse(cols.SyncFlag) == 1.0);
}

bool ListingReader::CutColumns(std::string_view Line, std::int32_t LineNumber, Columns& Out) {
    const bool oneLine = m_Layout == Layout::OneLinePerState;
    std::array<std::string_view, 6> f;
    // The field limits are: one-line comma needs and keeps 3 (count, value, "stamp unit");
    // one-line blank needs 4 and keeps up to 5; four-line keeps up to 6 and needs 4 with commas or
    // 5 with blanks. Text past the limit is dropped.
    const int maxFields = oneLine ? (m_CommaForm ? 3 : 5) : 6;
    const int needed = oneLine ? (m_CommaForm ? 3 : 4) : (m_CommaForm ? 4 : 5);
    const int count = SplitFields(Line, m_Delimiter, std::span(f.data(), maxFields));
    if (count < needed) {
        LogLineError(LineNumber, ", Missing/Invalid Data: ", Line);
        return false;
    }
    Out.LineCount = f[0];
    Out.Value = f[1];
    int next = 2;
    if (!oneLine) Out.SyncFlag = f[next++];
    if (m_CommaForm) {
        std::array<std::string_view, 3> t;
        // The comma-form time column is split on blanks into stamp and unit. A column holding only
        // "2.5" gives one part, so HasTimeUnits is false.
        const int parts = SplitFields(f[next], " ", t);
        Out.TimeStamp = t[0];
        // A missing unit part is caught after the time stamp check.
        Out.TimeUnits = parts > 1 ? t[1] : std::string_view{};
        Out.HasTimeUnits = parts > 1;
        Out.TimeColumn = f[next];
    } else {
        Out.TimeStamp = f[next];
        Out.TimeUnits = f[next + 1];
    }
    return true;
}

// Checks run in column order, and only the first failure is logged: a line with a bad count and a
// bad time stamp is reported for its count.
bool ListingReader::CheckColumns(const Columns& Cols, std::int32_t LineNumber, double& TimeInUs) {
    if (!ListingNumber::IsNumeric(Cols.LineCount)) {
        LogLineError(LineNumber, ", Invalid Line Count: ", Cols.LineCount);
        return false;
    }
    const bool valueOk = m_Layout == Layout::OneLinePerState ? IsHexText(Cols.Value) : IsBinaryText(Cols.Value);
    if (!valueOk) {
        LogLineError(LineNumber, ", Invalid Performance ID: ", Cols.Value);
        return false;
    }
    if (m_Layout == Layout::FourLinesPerState && !ListingNumber::IsNumeric(Cols.SyncFlag)) {
        LogLineError(LineNumber, ", Invalid Sync Flag: ", Cols.SyncFlag);
        return false;
    }
    const auto stamp = ListingNumber::Parse(Cols.TimeStamp);
    if (!stamp) {
        LogLineError(LineNumber, ", Invalid Time Stamp: ", Cols.TimeStamp);
        return false;
    }
    if (!Cols.HasTimeUnits)
        throw SubscriptError("Line " + std::to_string(LineNumber) +
                             ", Time Stamp Without Time Units: " + Cp1252::ToUtf8(Cols.TimeColumn));
    if (!IsTimeUnit(Cols.TimeUnits)) {
        LogLineError(LineNumber, ", Invalid Time Units: ", Cols.TimeUnits);
        return false;
    }
    TimeInUs = ScaleToUs(*stamp, Cols.TimeUnits);
    return true;
}

void ListingReader::UseOneLineState(const Columns& Cols, std::int32_t LineNumber, double TimeInUs) {
    std::int32_t value;
    try {
        value = HexToLong(Cols.Value);
    } catch (const ZvrError&) {
        throw OverflowError("Line " + std::to_string(LineNumber) +
                            ", Performance ID Wider Than 32 Bits: " + Cp1252::ToUtf8(Cols.Value));
    }
    AddOneLineState(LineNumber, value, TimeInUs, Cols.TimeStamp);
}

void ListingReader::AddOneLineState(std::int32_t LineNumber, std::int32_t Value, double TimeInUs,
                                    std::string_view TimeStamp) {
    // In the worker path the state goes to its compacted place with the absolute running time.
    // Otherwise the trace's total plus the delta is checked, but Add receives the delta itself.
    if (m_Output) {
        const double time = m_Output->RunningTime + TimeInUs;
        CheckFinite(LineNumber, time, TimeStamp);
        m_Output->Put(Value, time);
        return;
    }
    CheckFinite(LineNumber, m_TimingData.TotalTime() + TimeInUs, TimeStamp);
    m_TimingData.Add(Value, TimeInUs, 1);
}

void ListingReader::UseFourLineLine(const Columns& Cols, std::int32_t LineNumber, double TimeInUs, bool IsSync) {
    // Every checked line advances the accumulated time, whether or not a state is open. The sum is
    // checked before it is stored, so a throw leaves it unchanged.
    CheckFinite(LineNumber, m_AccumulatedTime + TimeInUs, Cols.TimeStamp);
    m_AccumulatedTime += TimeInUs;
    // A sync line closes any state still open with fewer than four lines, logging how many it had.
    // Lines before the first sync, or after a fourth line until the next sync, add no bits.
    if (IsSync) {
        if (m_StateOpen)
            LogLineError(LineNumber, ", Invalid Number Of States Between Syncs ", std::to_string(m_LinesTaken));
        m_StateOpen = true;
        m_StateValue = 0;
        m_StateTime = m_AccumulatedTime;
        m_LinesTaken = 0;
    }
    if (!m_StateOpen) return;
    std::int32_t bits;
    try {
        // Only the significant digits: BinToLong weighs each digit by its
        // place and takes the text apart one digit at a time.
        const auto significant = Cols.Value.find_first_not_of('0');
        m_Bits.assign(significant == std::string_view::npos ? std::string_view("0")
                                                            : Cols.Value.substr(significant));
        bits = BinToLong(m_Bits);
    } catch (const ZvrError&) {
        throw OverflowError("Line " + std::to_string(LineNumber) +
                            ", Data Bits Wider Than 31 Bits: " + Cp1252::ToUtf8(Cols.Value));
    }
    // Each of the four lines shifts the value two places and ORs in its bits: sync "10", then
    // "01", "11" and "00" give 2, 9, 39 and 156.
    m_StateValue = ShiftLeft(m_StateValue, 2) | bits;
    if (++m_LinesTaken == 4) {
        m_TimingData.Add(m_StateValue, m_StateTime, 0);
        m_StateOpen = false;
    }
}

void ListingReader::CheckFinite(std::int32_t LineNumber, double Time, std::string_view TimeStamp) {
    if (!std::isfinite(Time))
        throw OverflowError("Line " + std::to_string(LineNumber) +
                            ", Time Out Of Range: " + Cp1252::ToUtf8(TimeStamp));
}

// When the log is full, an entry with an empty message is still added for the 0-based line index,
// and no message text is built.
void ListingReader::LogLineError(std::int32_t LineNumber, std::string_view What, std::string_view Text) {
    if (m_ImportLog.IsFull()) {
        m_ImportLog.Add(LineNumber - 1, ErrorType::Error, {});
        return;
    }
    std::string message = "Line " + std::to_string(LineNumber);
    message += What;
    message += Cp1252::ToUtf8(Text);
    m_ImportLog.Add(LineNumber - 1, ErrorType::Error, std::move(message));
}
