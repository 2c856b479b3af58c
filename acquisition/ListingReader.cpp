#include "acquisition/ListingReader.h"

#include "acquisition/ListingNumber.h"
#include "acquisition/PlainListingLine.h"
#include "acquisition/SplitFields.h"
#include "acquisition/TextFileLines.h"
#include "acquisition/TextLines.h"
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
#include <optional>
#include <vector>

namespace {

bool IsBinaryText(std::string_view Text) {
    if (Text.empty()) return false;
    for (const char c : Text)
        if (c != '0' && c != '1') return false;
    return true;
}

// Whole lines of a block, and what the one pass made of each. Each part is
// filled by a thread of its own: they keep apart in the cache.
struct alignas(64) LinePart {
    std::string_view Text;
    std::vector<std::string_view> Lines;
    std::vector<std::optional<PlainListingLine>> Plain;
};

// Cuts a block of whole lines into up to eight parts of about equal size,
// each ending after a separator (the last at the end of the block).
void CutParts(std::string_view Block, std::string_view Separator, std::vector<LinePart>& Parts) {
    const std::size_t count = ParallelChunks::CountFor(Block.size(), 1 << 16);
    Parts.resize(count);
    std::size_t begin = 0;
    for (std::size_t p = 0; p < count; ++p) {
        std::size_t end = Block.size();
        const std::size_t nominal = std::max(begin, Block.size() / count * (p + 1));
        if (p + 1 < count && nominal < Block.size()) {
            const std::size_t at = FindSeparator(Block.substr(nominal), Separator);
            if (at != std::string_view::npos) end = nominal + at + Separator.size();
        }
        Parts[p].Text = Block.substr(begin, end - begin);
        begin = end;
    }
}

}  // namespace

ListingReader::ListingReader(Layout layout, std::string_view Delimiter, cTimingData& TimingData,
                             cErrorLog& ImportLog)
    : m_Layout(layout),
      m_Delimiter(Delimiter),
      m_CommaForm(Delimiter != " "),
      m_PlainLinesPossible(layout == Layout::OneLinePerState && !m_CommaForm),
      m_TimingData(TimingData),
      m_ImportLog(ImportLog) {}

void ListingReader::Read(TextFileLines& Lines) {
    if (!m_PlainLinesPossible) {
        std::string_view line;
        while (Lines.Next(line))
            if (!line.empty()) ReadLine(line, Lines.LineNumber());
        return;
    }
    // Nearly every line of a blank-delimited one-line listing has the plain
    // shape: each block of lines is cut into parts whose lines are read in one
    // pass on worker threads; then the lines are taken in order, any other
    // line the general way in its turn.
    std::vector<LinePart> parts;
    ParallelChunks workers;
    std::int64_t number = 0;  // of the line last taken
    std::string_view block;
    while (Lines.NextBlock(block)) {
        CutParts(block, Lines.Separator(), parts);
        workers.ForEach(parts.size(), 1, [&](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t p = begin; p < end; ++p) {
                LinePart& part = parts[p];
                part.Lines.clear();
                part.Plain.clear();
                for (std::size_t at = 0; at < part.Text.size();) {
                    std::size_t length = FindSeparator(part.Text.substr(at), Lines.Separator());
                    if (length == std::string_view::npos) length = part.Text.size() - at;
                    const std::string_view line = part.Text.substr(at, length);
                    part.Lines.push_back(line);
                    part.Plain.push_back(PlainListingLine::Read(line));
                    at += length + Lines.Separator().size();
                }
            }
        });
        for (const LinePart& part : parts) {
            for (std::size_t i = 0; i < part.Lines.size(); ++i) {
                const std::int32_t lineNumber = CheckedLineNumber(++number);
                if (part.Lines[i].empty()) continue;
                if (part.Plain[i])
                    AddOneLineState(lineNumber, part.Plain[i]->Value, part.Plain[i]->TimeInUs, part.Plain[i]->TimeStamp);
                else
                    ReadColumns(part.Lines[i], lineNumber);
            }
        }
    }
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
    CheckFinite(LineNumber, m_TimingData.TotalTime() + TimeInUs, TimeStamp);
    m_TimingData.Add(Value, TimeInUs, 1);
}

void ListingReader::UseFourLineLine(const Columns& Cols, std::int32_t LineNumber, double TimeInUs, bool IsSync) {
    CheckFinite(LineNumber, m_AccumulatedTime + TimeInUs, Cols.TimeStamp);
    m_AccumulatedTime += TimeInUs;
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
