/*
 * Generates a fixed set of sample files from one deterministic trace. These are text listings,
 * binary logs of several kinds, a KRV file, a PerfID setup with a matching data file, and a
 * settings file that points at the setup. All timings pass through Microseconds, so every format
 * holds the same whole-microsecond times. Each binary ring stores the trace wrapped to begin a
 * third of the way in. Writer collects every path it hands out, which lets WriteAll return the
 * list, and turns a failed write into an exception naming that path.
 */
#include "SampleFiles.h"

#include "KrvWriter.h"
#include "LegacyLogWriter.h"
#include "ListingWriter.h"
#include "PerfLogWriter.h"
#include "RecordingDesktop.h"
#include "TraceGenerator.h"

#include "model/cDataFile.h"
#include "model/cInifile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <cmath>
#include <iterator>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t SampleStates = 2000;
constexpr std::int32_t SamplePerfIDs = 8;
// The four-line listing's PerfIDs: entries 0x10 + p and exits 0x90 + p.
constexpr std::int32_t ByteEntry = 0x10;
constexpr std::int32_t ByteExit = 0x90;
constexpr std::int32_t BytePerfIDs = 4;

// Bright colours (&HBBGGRR), none of them the red or blue of the markers.
constexpr std::int32_t SampleColors[] = {0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x0080FF, 0xFF8040,
                                         0x8080FF, 0x80FF80, 0xC0C0C0, 0x40C0FF, 0xFF80C0, 0x80FFFF};

// Seed 7 with a zero fault rate produces the same valid trace on every run.
std::vector<TraceState> SampleTrace() {
    TraceSpec spec;
    spec.States = SampleStates;
    spec.PerfIDs = SamplePerfIDs;
    spec.Seed = 7;
    spec.FaultRate = 0;
    return TraceGenerator::Generate(spec);
}

// Whole microseconds from 1 ms on, so that every timer can hold them exactly.
std::vector<std::int64_t> Microseconds(const std::vector<TraceState>& trace) {
    std::vector<std::int64_t> us;
    // A state 2.6 us after the first becomes 1003, because times are rounded to whole microseconds
    // and offset by 1000.
    for (const TraceState& s : trace) us.push_back(1000 + std::llround(s.Time - trace.front().Time));
    return us;
}

class Writer {
public:
    explicit Writer(fs::path folder) : m_Folder(std::move(folder)) {}

    // Records the path before the file is written, so Written also lists a file whose write
    // failed.
    fs::path Path(const std::string& name) {
        m_Written.push_back(m_Folder / name);
        return m_Written.back();
    }
    void Check(bool ok) const {
        // Names the path most recently handed out, so Check must come directly after the Path call
        // for the file it checks.
        if (!ok) throw std::runtime_error("cannot write " + m_Written.back().string());
    }
    std::vector<fs::path> Written() const { return m_Written; }

private:
    fs::path m_Folder;
    std::vector<fs::path> m_Written;
};

}  // namespace

void SampleFiles::FillSampleTable(cPerfIDData& Table) {
    TraceGenerator::FillTable(Table, SamplePerfIDs);
    // The byte PerfIDs' exits are IDs of their own, not entries with a bit set.
    Table.SetAutoSetBitForExit(false);
    for (std::int32_t p = 0; p < BytePerfIDs; ++p) {
        const std::int32_t i = Table.NumberOfPerfIDs();
        Table.Add(i);
        Table.SetName(i, "Byte Task " + std::to_string(p));
        Table.SetEntryID(i, ByteEntry + p);
        Table.SetExitID(i, ByteExit + p);
    }
    // Colours repeat every twelve PerfIDs, so PerfID 13 takes the second colour.
    for (std::int32_t i = 0; i < Table.NumberOfPerfIDs(); ++i)
        Table.SetColor(i, SampleColors[static_cast<std::size_t>(i) % std::size(SampleColors)]);
}

std::vector<fs::path> SampleFiles::WriteAll(const fs::path& Folder) {
    fs::create_directories(Folder);
    Writer out(Folder);
    const std::vector<TraceState> trace = SampleTrace();
    const std::vector<std::int64_t> us = Microseconds(trace);
    const auto n = static_cast<std::int32_t>(trace.size());
    // For 2000 states this is 666, so the oldest state sits at ring index 666 rather than 0.
    const std::int32_t dataStart = n / 3;  // the ring has wrapped

    std::vector<ListingWriter::State> states;
    // The first state has no predecessor, so its delta is 0. Every other state gets the gap
    // between its rounded time and the previous one.
    for (std::int32_t i = 0; i < n; ++i)
        states.push_back({trace[i].data, i == 0 ? 0.0 : static_cast<double>(us[i] - us[i - 1])});
    out.Check(ListingWriter::WriteFile(out.Path("Sample Listing.txt"), ListingWriter::OneLinePerState(states, " ")));
    out.Check(ListingWriter::WriteFile(out.Path("Sample Listing.csv"), ListingWriter::OneLinePerState(states, ",")));

    // Four lines per state carry 8-bit values only: the entry and then the
    // exit of each byte PerfID in turn.
    std::vector<ListingWriter::State> bytes;
    // Entries and exits alternate over byte PerfIDs 0 to 3 as 0x10, 0x90, 0x11, 0x91 and so on,
    // with gaps cycling through 5 to 11 us.
    for (std::int32_t i = 0; i < 200; ++i)
        bytes.push_back({(i % 2 ? ByteExit : ByteEntry) + (i / 2) % BytePerfIDs, 5.0 + i % 7});
    out.Check(ListingWriter::WriteFile(out.Path("Sample Four Lines Per State.txt"),
                                       ListingWriter::FourLinesPerState(bytes, " ", 0.25)));

    std::vector<PerfLogWriter::Sample> samples;
    for (std::int32_t i = 0; i < n; ++i)
        samples.push_back({static_cast<std::uint32_t>(trace[i].data), static_cast<std::uint64_t>(us[i])});
    for (const auto kind : {PerfLogWriter::Kind::Zul, PerfLogWriter::Kind::PldBinary}) {
        PerfLogWriter log(kind);
        // At one tick per microsecond, the sample ticks are simply the microsecond times.
        log.Meta.TimerTicksPerSecond = 1000000;
        // The roll-over is left at 0, so Trace splits the ticks at 2^32. The masks give two filter
        // words and two trigger words.
        log.Trace(samples, dataStart).Masks({0xFFFFFFFF, 0x0000FFFF}, {0, 0});
        log.Save(out.Path(kind == PerfLogWriter::Kind::Zul ? "Sample ZUL 4.2.1.dat" : "Sample PLD Binary.dat"));
    }

    const struct {
        LegacyLogWriter::Kind Kind;
        const char* Name;
    } legacy[] = {{LegacyLogWriter::Kind::PLD33, "Sample ZUL 3.3 PLD.dat"},
                  {LegacyLogWriter::Kind::PLD41, "Sample ZUL 4.1 PLD.dat"}};
    for (const auto& l : legacy) {
        LegacyLogWriter log;
        log.LogKind = l.Kind;
        log.DataStart = dataStart;
        log.Entries.resize(static_cast<std::size_t>(n));
        for (std::int32_t k = 0; k < n; ++k) {
            // Uses the same placement as PerfLogWriter::Trace: trace state k goes to ring index
            // (dataStart + k) mod n.
            LegacyLogWriter::Entry& e = log.Entries[static_cast<std::size_t>((dataStart + k) % n)];
            e.Marker = trace[k].data;
            if (l.Kind == LegacyLogWriter::Kind::MVK) {
                const auto ticks = static_cast<std::int64_t>(std::llround(static_cast<double>(us[k]) * 16.666666));
                e.U32 = static_cast<std::int32_t>(ticks >> 32);
                e.L32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks));
            } else {
                // Stores whole seconds in U32 and the remaining microseconds in L32, so 2345678 us
                // gives 2 and 345678.
                e.U32 = static_cast<std::int32_t>(us[k] / 1000000);
                e.L32 = static_cast<std::int32_t>(us[k] % 1000000);
            }
        }
        out.Check(log.Write(out.Path(l.Name)));
    }

    KrvWriter krv;
    // A 1000 ns tick makes each tick one microsecond. Each time is split into its high and low
    // 32-bit words below.
    krv.TimerNsPerTick = 1000;
    krv.DataStart = dataStart;
    krv.Entries.resize(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k)
        krv.Entries[static_cast<std::size_t>((dataStart + k) % n)] = {
            trace[k].data, static_cast<std::uint32_t>(us[k] >> 32), static_cast<std::uint32_t>(us[k])};
    out.Check(krv.Write(out.Path("Sample KRV.krv")));

    return out.Written();
}

std::vector<fs::path> SampleFiles::WriteSetupAndDataFile(const fs::path& SetupFolder,
                                                         const fs::path& DataFolder) {
    fs::create_directories(SetupFolder);
    fs::create_directories(DataFolder);
    // The recording desktop answers any message box the model raises, so the save never waits on a
    // user.
    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    FillSampleTable(table);
    const fs::path setup = SetupFolder / "Sample.PerfIDSetup";
    if (!table.SaveSetup(setup.string(), false))
        throw std::runtime_error("cannot write " + setup.string());

    cTimingData timing(table, desktop);
    TraceGenerator::AddTo(timing, SampleTrace());
    timing.Refresh();
    cNotes notes(desktop);
    notes.SetData("Sample trace of " + std::to_string(SamplePerfIDs) + " PerfIDs.\r\n");
    const fs::path data = DataFolder / "Sample.zvr";
    // The timing data is built on the same table, so the data file's PerfIDs match the setup saved
    // above.
    if (!cDataFile::Save(data.string(), notes, table, timing))
        throw std::runtime_error("cannot write " + data.string());
    return {setup, data};
}

bool SampleFiles::WriteSettings(const fs::path& Settings, const fs::path& Setup) {
    // An existing settings file is left untouched and counts as success.
    if (fs::exists(Settings)) return true;
    cInifile ini;
    ini.SetPath(Settings.string());
    ini.SetSection("Quevra");
    ini.SetKey("PerfID Setup");
    // The setup path is stored as an absolute path, so the value does not depend on the current
    // directory.
    ini.SetValue(fs::absolute(Setup).string());
    // Returns false as soon as one value cannot be stored.
    if (!ini.Success()) return false;
    ini.SetKey("Agt16700 Setup");
    ini.SetValue("");
    return ini.Success();
}
