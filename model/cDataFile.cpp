#include "model/cDataFile.h"

#include "model/Errors.h"
#include "model/FileMessages.h"
#include "model/NumberFormat.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/AtomicFile.h"
#include "platform/BackgroundWriter.h"
#include "platform/Cp1252.h"
#include "platform/Desktop.h"
#include "platform/IniDocument.h"
#include "platform/LargeArray.h"
#include "platform/ParallelChunks.h"
#include "platform/ParallelRead.h"
#include "platform/TextParts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The bytes of a whole file, in memory taken straight from the system.
class FileBytes {
public:
    // A missing file is a failure unless missingIsEmpty.
    bool Read(const std::string& path, std::string& reason, ParallelChunks& workers, bool missingIsEmpty = false) {
        bool missing = false;
        return ReadFileInParallel(path, m_Bytes, reason, workers, &missing) || (missingIsEmpty && missing);
    }

    std::string_view View() const { return std::string_view(m_Bytes.data(), m_Bytes.size()); }

private:
    LargeArray<char> m_Bytes;
};

// Walks the lines of a text (CR LF or LF alone), counting them.
class LineReader {
public:
    LineReader(std::string_view text, std::size_t linesBefore) : m_Text(text), m_Line(linesBefore) {}

    bool Next(std::string_view& line) {
        if (m_Pos >= m_Text.size()) return false;
        // Lines are short: a plain loop beats a call to memchr.
        const char* begin = m_Text.data() + m_Pos;
        const char* end = m_Text.data() + m_Text.size();
        const char* lf = begin;
        while (lf != end && *lf != '\n') ++lf;
        std::size_t length = static_cast<std::size_t>(lf - begin);
        m_Pos += lf != end ? length + 1 : length;
        if (length > 0 && begin[length - 1] == '\r') --length;
        line = std::string_view(begin, length);
        ++m_Line;
        return true;
    }
    std::size_t Pos() const { return m_Pos; }
    // Number of the line last read, from 1.
    std::size_t Line() const { return m_Line; }
    // Moves on over text taken as a whole (the notes).
    void Skip(std::size_t bytes) {
        m_Line += static_cast<std::size_t>(std::count(m_Text.begin() + m_Pos, m_Text.begin() + m_Pos + bytes, '\n'));
        m_Pos += bytes;
    }

private:
    std::string_view m_Text;
    std::size_t m_Pos = 0;
    std::size_t m_Line;
};

std::string LineText(std::size_t line) { return "line " + std::to_string(line); }

// The parts of a data file, found in file order.
struct Blocks {
    std::string IniText;  // the section "Quevra" and the PerfID sections
    bool HasNotes = false;
    std::string Notes;  // Windows-1252
    bool HasData = false;
    std::string_view Data;     // what follows the "[Data]" line
    std::size_t DataLine = 0;  // number of the "[Data]" line
};

bool AtLineEnd(std::string_view bytes, std::size_t pos) {
    if (pos >= bytes.size()) return true;
    if (bytes[pos] == '\n') return true;
    return bytes[pos] == '\r' && (pos + 1 == bytes.size() || bytes[pos + 1] == '\n');
}

// The notes text: the number of characters the length line gave, followed
// by a line end. A file whose CR LF line ends became LF alone is read too:
// each of its bare LFs stood for the two characters CR LF.
bool ReadNotes(std::string_view bytes, LineReader& lines, std::string& notes, std::string& reason) {
    std::string_view lengthLine;
    if (!lines.Next(lengthLine)) {
        reason = "the file ends after the notes marker";
        return false;
    }
    const auto length = NumberFormat::ParseInt64(lengthLine);
    if (!length || *length < 0) {
        reason = LineText(lines.Line()) + " is no length of the notes";
        return false;
    }
    const std::size_t start = lines.Pos();
    const std::size_t rest = bytes.size() - start;
    const auto n = static_cast<std::uint64_t>(*length);
    const auto isBareLf = [&](std::size_t i) { return bytes[i] == '\n' && (i == start || bytes[i - 1] != '\r'); };
    std::size_t end = start + static_cast<std::size_t>(std::min<std::uint64_t>(n, rest));
    bool bareLfs = false;
    if (n > rest || !AtLineEnd(bytes, end)) {
        std::uint64_t counted = 0;
        for (end = start; end < bytes.size() && counted < n; ++end) counted += isBareLf(end) ? 2 : 1;
        if (counted != n || !AtLineEnd(bytes, end)) {
            reason = n > rest ? "the file ends inside the notes"
                              : "the notes do not end where their length says (" + LineText(lines.Line()) + ")";
            return false;
        }
        bareLfs = true;
    }
    notes.clear();
    notes.reserve(static_cast<std::size_t>(n));
    for (std::size_t i = start; i < end; ++i) {
        if (bareLfs && isBareLf(i)) notes += '\r';
        notes += bytes[i];
    }
    lines.Skip(end - start);
    std::string_view lineEnd;
    lines.Next(lineEnd);  // the line end after the text
    return true;
}

bool Split(std::string_view bytes, Blocks& blocks, std::string& reason) {
    LineReader lines(bytes, 0);
    std::size_t segment = 0;  // start of INI text not yet taken
    std::string_view line;
    for (std::size_t start = 0; lines.Next(line); start = lines.Pos()) {
        if (line == "[Notes]" && !blocks.HasNotes) {
            blocks.IniText.append(bytes.substr(segment, start - segment));
            if (!ReadNotes(bytes, lines, blocks.Notes, reason)) return false;
            blocks.HasNotes = true;
            segment = lines.Pos();
        } else if (line == "[Data]") {
            blocks.IniText.append(bytes.substr(segment, start - segment));
            blocks.HasData = true;
            blocks.Data = bytes.substr(lines.Pos());
            blocks.DataLine = lines.Line();
            return true;
        }
    }
    blocks.IniText.append(bytes.substr(segment));
    return true;
}

// Line i of the state lines (from 0): the value of state i / 2 when i is
// even, else its time, read into its place; false when it does not read.
bool ReadStateLine(std::int64_t i, std::string_view text, const cTimingData::Places& places) {
    if (i % 2 == 0) {
        const auto value = NumberFormat::ParseInt32(text);
        if (value) places.Data[i / 2] = *value;
        return value.has_value();
    }
    const auto time = NumberFormat::ParseDouble(text);
    if (time) places.Time[i / 2] = *time;
    return time.has_value();
}

// The states of the data block into an empty trace. The state lines are cut
// into parts that are read on the worker threads, each state into its place;
// of the lines that do not read, the first in the file is reported.
bool ReadStates(const Blocks& blocks, cTimingData& trace, std::string& reason, ParallelChunks& workers) {
    LineReader lines(blocks.Data, blocks.DataLine);
    std::string_view line;
    if (!lines.Next(line)) {
        reason = "the file ends after the data marker";
        return false;
    }
    const auto count = NumberFormat::ParseInt64(line);
    if (!count) {
        reason = LineText(lines.Line()) + " is no number of states";
        return false;
    }
    if (*count < 0 || *count >= std::numeric_limits<std::int32_t>::max()) {
        reason = "the number of states " + std::to_string(*count) + " in " + LineText(lines.Line()) +
                 " is out of range";
        return false;
    }
    const std::size_t firstLine = lines.Line() + 1;  // the number of the first state line
    const std::vector<TextPart> parts = CutIntoParts(blocks.Data.substr(lines.Pos()), "\n", 4 << 20, workers);
    // The states whose two lines are there; each line i of them goes to state i / 2.
    const std::int64_t whole = std::min(*count, (parts.back().FirstLine + parts.back().Lines) / 2);
    const cTimingData::Places places = trace.Extend(static_cast<std::size_t>(whole));
    std::vector<std::int64_t> firstBad(parts.size(), 2 * whole);
    workers.ForEachItem(parts.size(), [&](std::size_t p, std::size_t) {
        LineReader partLines(parts[p].Text, 0);
        std::string_view text;
        for (std::int64_t i = parts[p].FirstLine; i < 2 * whole && partLines.Next(text); ++i) {
            if (!ReadStateLine(i, text, places)) {
                firstBad[p] = i;
                break;
            }
        }
    });
    const std::int64_t bad = *std::min_element(firstBad.begin(), firstBad.end());
    if (bad < 2 * whole) {
        reason = LineText(firstLine + static_cast<std::size_t>(bad)) + (bad % 2 == 0 ? " is no 32-bit value" : " is no time");
        return false;
    }
    if (whole < *count) {
        reason = "the file ends after " + std::to_string(whole) + " of " + std::to_string(*count) + " states";
        return false;
    }
    trace.Keep(static_cast<std::size_t>(whole));
    return true;
}

// Whether a line of the text is one of the markers that every data file
// has at least one of; a real data file starts with one.
bool HasMarker(std::string_view bytes) {
    LineReader lines(bytes, 0);
    std::string_view line;
    while (lines.Next(line))
        if (line == "[Quevra]" || line == "[Notes]" || line == "[PerfID Table]" || line == "[Data]") return true;
    return false;
}

// Reads a data file into its blocks and, when it has states, into trace.
bool ReadDataFile(const std::string& Filename, Blocks& blocks, cTimingData* trace, Desktop& desktop) {
    ParallelChunks workers;
    FileBytes file;
    std::string reason;
    if (!file.Read(Filename, reason, workers)) {
        FileMessages::Show(desktop, FileMessages::OpenError(Filename, reason));
        return false;
    }
    bool ok = false;
    try {
        if (!HasMarker(file.View()))
            reason = "it is not a data file (no line of it is [Quevra], [Notes], [PerfID Table] or [Data])";
        else
            ok = Split(file.View(), blocks, reason) &&
                 (!trace || !blocks.HasData || ReadStates(blocks, *trace, reason, workers));
    } catch (const ZvrError& e) {
        reason = e.what();
    }
    blocks.Data = {};  // views the file's bytes, which end here
    if (!ok) FileMessages::Show(desktop, FileMessages::ReadError(Filename, reason));
    return ok;
}

// Buffers the output in large pieces, written while the next is filled;
// what is put reaches the file with Finish.
class BlockWriter {
public:
    explicit BlockWriter(AtomicFile& file) : m_File(file), m_Out(file) {}
    void Finish() { m_Out.Finish(); }
    void Put(std::string_view text) {
        m_Out.Buffer().append(text);
        m_Out.Filled();
    }
    void Line(std::string_view text) {
        m_Out.Buffer().append(text).append(kLineEnd);
        m_Out.Filled();
    }
    // Count items after what was put so far, formatted on worker threads.
    void Items(std::size_t Count, const std::function<void(std::string& Out, std::size_t Index)>& Format) {
        m_Out.Finish();
        WriteFormatted(m_File, Count, Format);
    }

private:
    AtomicFile& m_File;
    BackgroundWriter m_Out;
};

void WriteNotes(BlockWriter& out, const std::string& notes) {
    const std::string text = Cp1252::FromUtf8(notes);
    out.Line("[Notes]");
    out.Line(NumberFormat::Field(static_cast<std::int64_t>(text.size())));
    out.Line(text);
}

// The two lines of one state: NumberFormat::Field of the value and of the
// time, formatted in place.
std::size_t FormatState(char* out, std::int32_t value, double time) {
    char* p = out;
    if (value >= 0) *p++ = ' ';
    p = std::to_chars(p, p + 12, value).ptr;
    *p++ = ' ';
    *p++ = '\r';
    *p++ = '\n';
    if (!(time < 0)) *p++ = ' ';  // the sign stands in for the blank
    p = NumberFormat::GeneralTo(p, time);
    *p++ = ' ';
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<std::size_t>(p - out);
}

void WriteStates(BlockWriter& out, const cTimingData& trace) {
    const std::span<const std::int32_t> values = trace.AllData();
    const std::span<const double> times = trace.AllTimes();
    out.Line("[Data]");
    out.Line(NumberFormat::Field(static_cast<std::int64_t>(values.size())));
    out.Items(values.size(), [&](std::string& text, std::size_t i) {
        const std::size_t size = text.size();
        text.resize(size + 64);
        text.resize(size + FormatState(text.data() + size, values[i], times[i]));
    });
}

// Rewrites a file with a block appended, through a temporary file.
template <typename Block>
bool AppendBlock(const std::string& Filename, Desktop& desktop, Block block) {
    ParallelChunks workers;
    FileBytes old;
    std::string reason;
    if (!old.Read(Filename, reason, workers, true)) {
        FileMessages::Show(desktop, FileMessages::OpenError(Filename, reason));
        return false;
    }
    AtomicFile file(Filename);
    {
        BlockWriter out(file);
        out.Put(old.View());
        block(out);
        out.Finish();
    }
    if (file.Commit()) return true;
    FileMessages::Show(desktop, FileMessages::SaveError(Filename, file));
    return false;
}

}  // namespace

bool cDataFile::Save(const std::string& Filename, cNotes& Notes, cPerfIDData& PerfIDData,
                     cTimingData& TimingData) {
    Desktop& desktop = Notes.GetDesktop();
    cPerfIDData table(PerfIDData);  // its flags go over only when the file was written
    IniDocument sections;
    table.SaveSetup(sections, false);
    IniDocument head;
    head.Set("Quevra", "Version", "1");

    AtomicFile file(Filename);
    {
        BlockWriter out(file);
        out.Put(head.FileBytes());
        WriteNotes(out, Notes.m_Data);
        out.Put(sections.FileBytes());
        WriteStates(out, TimingData);
        out.Finish();
    }
    if (!file.Commit()) {
        FileMessages::Show(desktop, FileMessages::SaveError(Filename, file));
        return false;
    }
    Notes.m_IsDirty = false;
    PerfIDData.CopyFrom(table);
    TimingData.m_IsDirty = false;
    return true;
}

bool cDataFile::Load(const std::string& Filename, cNotes& Notes, cPerfIDData& PerfIDData,
                     cTimingData& TimingData) {
    Desktop& desktop = Notes.GetDesktop();
    return FileMessages::LoadWithinMemory(desktop, Filename, [&] {
        cPerfIDData table(PerfIDData);  // keeps SetupFilename
        cTimingData trace(table, desktop);
        Blocks blocks;
        if (!ReadDataFile(Filename, blocks, &trace, desktop)) return false;

        const std::string problems = table.LoadSetup(IniDocument::Parse(blocks.IniText), false);
        if (!problems.empty())
            desktop.MessageBox(FileMessages::SetupWarning(Filename, problems), FileMessages::Title,
                               MsgIcon::Exclamation);
        trace.Refresh([&] { TimingData.Readers().Validated(trace); });
        trace.m_IsDirty = false;
        std::string notes = Cp1252::ToUtf8(blocks.Notes);

        Notes.m_Data = std::move(notes);
        Notes.m_IsDirty = false;
        PerfIDData.CopyFrom(table);
        TimingData = std::move(trace);
        TimingData.SetPerfIDData(PerfIDData);
        return true;
    });
}

bool cDataFile::AppendNotes(const std::string& Filename, cNotes& Notes) {
    if (!AppendBlock(Filename, Notes.GetDesktop(), [&](BlockWriter& out) { WriteNotes(out, Notes.m_Data); }))
        return false;
    Notes.m_IsDirty = false;
    return true;
}

bool cDataFile::LoadNotes(const std::string& Filename, cNotes& Notes) {
    return FileMessages::LoadWithinMemory(Notes.GetDesktop(), Filename, [&] {
        Blocks blocks;
        if (!ReadDataFile(Filename, blocks, nullptr, Notes.GetDesktop())) return false;
        Notes.m_Data = Cp1252::ToUtf8(blocks.Notes);
        Notes.m_IsDirty = false;
        return true;
    });
}

bool cDataFile::AppendData(const std::string& Filename, cTimingData& TimingData) {
    if (!AppendBlock(Filename, *TimingData.m_Desktop,
                     [&](BlockWriter& out) { WriteStates(out, TimingData); }))
        return false;
    TimingData.m_IsDirty = false;
    return true;
}

bool cDataFile::LoadData(const std::string& Filename, cTimingData& TimingData) {
    Desktop& desktop = *TimingData.m_Desktop;
    return FileMessages::LoadWithinMemory(desktop, Filename, [&] {
        cTimingData trace(TimingData.PerfIDData(), desktop);
        Blocks blocks;
        if (!ReadDataFile(Filename, blocks, &trace, desktop)) return false;
        trace.Refresh([&] { TimingData.Readers().Validated(trace); });
        trace.m_IsDirty = false;
        TimingData = std::move(trace);
        return true;
    });
}
