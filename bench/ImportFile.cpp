// One import or data-file load as a whole process, to be timed from outside
// beside `awk '{n++}' FILE`:
//   zvr_import make                     writes the benchmark files, prints their paths
//   zvr_import listing FILE [SHIFT]     single-line listing, blank delimited
//   zvr_import zul FILE [SHIFT]         ZUL 4.2.1+ performance log
//   zvr_import datafile FILE [SHIFT]    data file
// The trace is validated against the benchmarks' 64 PerfIDs (a data file
// brings its own table). The process takes memory as the program's does;
// SHIFT (0, 16, 32 or 48) moves the blocks of its heap by that many bytes
// first, as a longer file name or other earlier work would. Prints the number
// of states and the boxes shown.
#include "BenchTrace.h"

#include "acquisition/cTextIF.h"
#include "model/cDataFile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/MemoryPolicy.h"
#include "platform/ProgramFolder.h"
#include "support/RecordingDesktop.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Every block the heap hands out later lies Shift bytes further on: a block
// held for the life of the process, the smallest one (24 bytes asked) made
// longer by Shift, in the C library's steps of 16 bytes.
bool ShiftHeap(std::string_view Shift) {
    int bytes = -1;
    const auto [end, error] = std::from_chars(Shift.data(), Shift.data() + Shift.size(), bytes);
    if (error != std::errc() || end != Shift.data() + Shift.size() || bytes < 0 || bytes > 48 || bytes % 16 != 0)
        return false;
    benchmark::DoNotOptimize(std::malloc(24 + static_cast<std::size_t>(bytes)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    MemoryPolicy::ReturnLargeBlocks();
    if (!ShiftHeap(argc > 3 ? argv[3] : "0")) {
        std::fprintf(stderr, "%s: SHIFT is 0, 16, 32 or 48\n", argv[0]);
        return 2;
    }
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "make" && argc == 2) {
        for (const auto* path : {&BenchTrace::Listing(), &BenchTrace::ListingLf(), &BenchTrace::BinaryLog(),
                                 &BenchTrace::DataFile()})
            std::printf("%s\n", path->c_str());
        return 0;
    }
    if ((argc != 3 && argc != 4) || (what != "listing" && what != "zul" && what != "datafile")) {
        std::fprintf(stderr, "usage: %s make | listing FILE [SHIFT] | zul FILE [SHIFT] | datafile FILE [SHIFT]\n", argv[0]);
        return 2;
    }
    const std::string file = argv[2];
    ProgramFolder::SetPath(BenchTrace::Folder());  // "ImportError.log" goes there

    RecordingDesktop desktop;
    cPerfIDData table(desktop);
    BenchTrace::FillTable(table);
    cNotes notes(desktop);
    cTimingData trace(table, desktop);
    if (what == "datafile") {
        cDataFile::Load(file, notes, table, trace);
    } else {
        cTextIF importer(trace, notes, desktop);
        if (what == "listing")
            importer.ImportSingleLinePerStateSpace(file);
        else
            importer.ImportZUL(file);
    }
    std::printf("%d states\n", trace.NumberOfStates());
    for (const RecordingDesktop::Box& box : desktop.Boxes) std::printf("%s: %s\n", box.Title.c_str(), box.Text.c_str());
    return 0;
}
