// libFuzzer target: every input is imported as a ZUL 4.2.1+ log and as a PLD
// binary log. An import must end normally whatever the bytes; a crash, an
// exception that escapes, a hang or a sanitizer report is a finding.
//
// Run: BinaryImport_fuzz [libFuzzer flags] CORPUS_DIR
// The corpus folder is seeded with generated logs and the sample logs.
#include "acquisition/cTextIF.h"
#include "fuzz/FuzzSupport.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/PerfLogWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using FuzzSupport::SilentDesktop;
using FuzzSupport::WorkFolder;

void WriteSeeds(const fs::path& corpus) {
    using Kind = PerfLogWriter::Kind;
    using Corruption = PerfLogWriter::Corruption;
    int n = 0;
    const auto save = [&](const PerfLogWriter& log) {
        log.Save(corpus / ("seed_" + std::to_string(n++)));
    };
    for (Kind kind : {Kind::Zul, Kind::PldBinary}) {
        for (bool big : {false, true}) {
            PerfLogWriter plain(kind, big);
            plain.Ring({{0x11, 0, 100}, {0x22, 0, 200}, {0x33, 0, 50}, {0x44, 0, 80}}, 2)
                .Masks({0xFFFFFFFF}, {0xF});
            save(plain);

            PerfLogWriter wrapped(kind, big);
            wrapped.Meta.TimerLow32Rollover = 300;
            wrapped.Trace(PerfLogWriter::GenerateTrace(40, 3), 17).Masks({1, 2}, {3, 4});
            save(wrapped);

            for (int c = 0; c <= static_cast<int>(Corruption::ZeroTimerRate); ++c) {
                PerfLogWriter broken = wrapped;
                broken.Corrupt(static_cast<Corruption>(c));
                save(broken);
            }
        }
    }
    FuzzSupport::SeedSamples(corpus, {"Sample ZUL 4.2.1.dat", "Sample PLD Binary.dat"});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::Initialize(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path path = WorkFolder() / "input.dat";
    FuzzSupport::WriteFile(path, data, size);

    SilentDesktop desktop;
    cPerfIDData table(desktop);
    table.Add(0);
    table.SetEntryID(0, 0x11);
    table.SetCalcCpu(0, true);
    cTimingData trace(table, desktop);
    cNotes notes(desktop);
    cTextIF importer(trace, notes, desktop);
    importer.ImportZUL(path.string());
    importer.ImportBinary(path.string());
    return 0;
}
