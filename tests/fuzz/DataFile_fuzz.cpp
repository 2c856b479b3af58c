// libFuzzer target: the data-file reader. Every input is opened as a data
// file over a piece of work that is already loaded. Properties:
// - a load that fails shows one "Open File" box and changes nothing;
// - a file that loads saves, reloads equal (times to the 15 significant
//   digits the file keeps) and saves again byte for byte.
// A crash, an exception that escapes, a hang or a sanitizer report is a
// finding too.
//
// Run: DataFile_fuzz [libFuzzer flags] CORPUS_DIR
// The corpus folder is seeded with data files, the sample among them.
#include "fuzz/FuzzSupport.h"
#include "model/cDataFile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using FuzzSupport::Require;
using FuzzSupport::SilentDesktop;
using FuzzSupport::WorkFolder;

// Notes, table and trace on one desktop.
struct Work {
    SilentDesktop Desktop;
    cNotes Notes{Desktop};
    cPerfIDData Table{Desktop};
    cTimingData Trace{Table, Desktop};

    bool Load(const fs::path& file) { return cDataFile::Load(file.string(), Notes, Table, Trace); }
    bool Save(const fs::path& file) { return cDataFile::Save(file.string(), Notes, Table, Trace); }
};

// A small piece of work of every kind of content.
void Fill(Work& work) {
    work.Notes.SetData("notes\r\n[Data]\r\n");
    for (std::int32_t i = 0; i < 3; ++i) {
        work.Table.Add(i);
        work.Table.SetName(i, "Task " + std::to_string(i));
        work.Table.SetEntryID(i, 0x10 + i);
        work.Table.SetCalcCpu(i, i != 1);
        work.Table.SetColor(i, 0x00FF00 * i);
    }
    const double times[] = {0, 1.5, 2.25, 1e6 / 3, 4e6, 4e6 + 0.001};
    for (int k = 0; k < 6; ++k)
        work.Trace.Add(k % 2 ? static_cast<std::int32_t>(0x80000010u + k / 2) : 0x10 + k / 2, times[k], 0);
    work.Trace.Refresh();
}

void WriteSeeds(const fs::path& corpus) {
    int n = 0;
    const auto seed = [&](const std::string& bytes) {
        std::ofstream(corpus / ("seed_" + std::to_string(n++)), std::ios::binary) << bytes;
    };
    Work work;
    Fill(work);
    const fs::path saved = WorkFolder() / "seed.zvr";
    work.Save(saved);
    const std::string whole = FuzzSupport::ReadFile(saved);
    seed(whole);
    seed(whole.substr(0, whole.size() / 2));
    std::string lf;
    for (char c : whole)
        if (c != '\r') lf += c;
    seed(lf);
    seed("[Quevra]\r\nVersion=1\r\n[Notes]\r\n 3 \r\nabc\r\n[Data]\r\n 1 \r\n 5 \r\n 0,5 \r\n");
    seed("[Task Table]\r\nNumber Of Tasks=1\r\n[Task 0]\r\nExit ID=81\r\n[Data]\r\n 1 \r\n-1 \r\n 1E-5 \r\n");
    seed("[Data]\r\n 2 \r\n 1 \r\n 1 \r\n");
    FuzzSupport::SeedSamples(corpus, {"Sample.zvr"});
}

struct Snapshot {
    std::string Notes;
    bool NotesDirty;
    std::string Table;
    std::string Trace;
};

// The work as text: the notes, the table with its flags, the states with
// their times to Digits significant digits.
std::string TableText(const cPerfIDData& table) {
    std::string text = std::to_string(table.NumberOfPerfIDs()) + (table.AutoHide() ? " hide" : "") +
                       (table.AutoSetBitForExit() ? " bit " : " ") + std::to_string(table.BitToSetForExit());
    for (std::int32_t i = 0; i < table.NumberOfPerfIDs(); ++i)
        text += "\n" + table.Name(i) + "|" + std::to_string(table.EntryID(i)) + "|" +
                std::to_string(table.ExitID(i)) + "|" + std::to_string(table.CalcCpu(i)) + "|" +
                std::to_string(table.Color(i)) + "|" + std::to_string(table.IsHidden(i));
    return text;
}

std::string TraceText(const cTimingData& trace, int Digits) {
    std::string text = std::to_string(trace.NumberOfStates());
    char time[64];
    for (std::int32_t i = 0; i < trace.NumberOfStates(); ++i) {
        std::snprintf(time, sizeof time, "%.*g", Digits, trace.Time(i) + 0.0);  // -0 and 0 are one time
        text += "\n" + std::to_string(trace.data(i)) + " " + time;
    }
    return text;
}

Snapshot Take(const Work& work) {
    return {work.Notes.data(), work.Notes.IsDirty(), TableText(work.Table), TraceText(work.Trace, 17)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::Initialize(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path input = WorkFolder() / "input.zvr";
    FuzzSupport::WriteFile(input, data, size);

    Work work;
    Fill(work);
    const Snapshot before = Take(work);
    if (!work.Load(input)) {
        Require(work.Desktop.Titles.size() == 1 && work.Desktop.Titles[0] == "Open File",
                "a failed load shows one Open File box");
        const Snapshot after = Take(work);
        Require(after.Notes == before.Notes && after.NotesDirty == before.NotesDirty, "a failed load keeps the notes");
        Require(after.Table == before.Table, "a failed load keeps the table");
        Require(after.Trace == before.Trace, "a failed load keeps the trace");
        return 0;
    }

    const fs::path first = WorkFolder() / "first.zvr";
    const fs::path second = WorkFolder() / "second.zvr";
    Require(work.Save(first), "what loads saves");
    Work again;
    Require(again.Load(first), "what was saved loads");
    Require(again.Notes.data() == work.Notes.data(), "the notes reload equal");
    Require(TableText(again.Table) == TableText(work.Table), "the table reloads equal");
    Require(TraceText(again.Trace, 15) == TraceText(work.Trace, 15), "the trace reloads equal");
    Require(again.Save(second), "what was reloaded saves");
    Require(FuzzSupport::ReadFile(first) == FuzzSupport::ReadFile(second), "the second save equals the first");
    return 0;
}
