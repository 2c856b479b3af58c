// One import or data-file load as a whole process, to be timed from outside
// beside `awk '{n++}' FILE`:
//   zvr_import make                 writes the benchmark files, prints their paths
//   zvr_import listing FILE         single-line listing, blank delimited
//   zvr_import zul FILE             ZUL 4.2.1+ performance log
//   zvr_import datafile FILE        data file
// The trace is validated against the benchmarks' 64 PerfIDs (a data file
// brings its own table). The process takes memory as the program's does.
// Prints the number of states and the boxes shown.
#include "BenchTrace.h"

#include "acquisition/cTextIF.h"
#include "model/cDataFile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/MemoryPolicy.h"
#include "platform/ProgramFolder.h"
#include "support/RecordingDesktop.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    MemoryPolicy::ReturnLargeBlocks();
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "make" && argc == 2) {
        for (const auto* path : {&BenchTrace::Listing(), &BenchTrace::ListingLf(), &BenchTrace::BinaryLog(),
                                 &BenchTrace::DataFile()})
            std::printf("%s\n", path->c_str());
        return 0;
    }
    if (argc != 3 || (what != "listing" && what != "zul" && what != "datafile")) {
        std::fprintf(stderr, "usage: %s make | listing FILE | zul FILE | datafile FILE\n", argv[0]);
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
