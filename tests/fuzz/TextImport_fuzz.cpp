// libFuzzer target: the text listings, the older ZUL logs and KRV files. The
// first byte of an input picks the importer, the rest is the file. An import
// must end normally whatever the bytes; a crash, an exception that escapes,
// a hang or a sanitizer report is a finding.
//
// Run: TextImport_fuzz [libFuzzer flags] CORPUS_DIR
// The corpus folder is seeded with generated files and the sample files.
#include "acquisition/cTextIF.h"
#include "fuzz/FuzzSupport.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/KrvWriter.h"
#include "support/LegacyLogWriter.h"
#include "support/ListingWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using FuzzSupport::SilentDesktop;
using FuzzSupport::WorkFolder;

using Member = void (cTextIF::*)(const std::string&);
// The order of this table fixes which first byte picks which importer, and the seeds below write
// those indices, so reordering it changes what every stored corpus input reaches.
const Member Importers[] = {
    &cTextIF::ImportSingleLinePerStateSpace, &cTextIF::ImportSingleLinePerStateComma,
    &cTextIF::ImportMultiLinePerStateSpace,  &cTextIF::ImportMultiLinePerStateComma,
    &cTextIF::ImportKRVWBT,                  &cTextIF::ImportZULMVK,
    &cTextIF::ImportZULPLD33,                &cTextIF::ImportZULPLD41,
};
// With eight importers, the first byte is taken modulo 8: for example 0x0B gives 11 % 8 = 3, the
// multi-line comma importer.
constexpr std::size_t ImporterCount = sizeof Importers / sizeof Importers[0];

void WriteSeeds(const fs::path& corpus) {
    int n = 0;
    // Each seed file is the importer index as one byte, then the file's bytes, named seed_0,
    // seed_1 and so on in call order.
    const auto save = [&](std::size_t importer, const std::string& bytes) {
        std::ofstream(corpus / ("seed_" + std::to_string(n++)), std::ios::binary)
            << static_cast<char>(importer) << bytes;
    };
    const auto states = ListingWriter::SampleStates(12, 1.5);
    save(0, ListingWriter::OneLinePerState(states, " "));
    save(0, "1 ABCD 10 us\r\n\r\n   \r\nx 1 1 us\r\n5 123456789 1 us\r\n6 A 1 xs\n");
    save(1, ListingWriter::OneLinePerState(states, ",", "\n"));
    save(1, "1,ABCD ,1 us\r2,,2 ms\r3,1,15\r");
    save(2, ListingWriter::FourLinesPerState(states, " ", 0.5));
    save(2, "1 11 1 1 us\n2 10 0 1 us\n3 11 1 1 us\n4 0101 0 1e3 ns\n");
    save(3, ListingWriter::FourLinesPerState(states, ",", 0.5, "\r"));
    KrvWriter krv = KrvWriter::Sample(6, 3);
    save(4, krv.Text(7));
    krv.TimerLow32Rollover = 100;
    krv.DataWrapFlag = 0;
    save(4, krv.Text(16, "\n"));
    save(4, "a\nb\nc\n1,2,3,4,5,00000001FFFFFFFF0\n");
    // The three log kinds go to importers 5, 6 and 7 in turn.
    for (std::size_t k = 0; k < 3; ++k) {
        const auto kind = static_cast<LegacyLogWriter::Kind>(k);
        LegacyLogWriter log = LegacyLogWriter::Sample(kind, 7, 11);
        save(5 + k, log.Bytes());
        log.DataStart = 9;
        save(5 + k, log.Bytes());
        log = LegacyLogWriter::Sample(kind, 3, 1);
        log.InvaldMarkerReported = 1;
        // The cut is to the first 150 bytes, or the whole log if it is shorter.
        save(5 + k, log.Bytes().substr(0, 150));
    }
    const std::pair<std::size_t, const char*> samples[] = {
        {0, "Sample Listing.txt"}, {1, "Sample Listing.csv"}, {2, "Sample Four Lines Per State.txt"},
        {4, "Sample KRV.krv"},     {6, "Sample ZUL 3.3 PLD.dat"}, {7, "Sample ZUL 4.1 PLD.dat"}};
    // The importer index is passed as the prefix, so each sample reaches the importer of its
    // format.
    for (const auto& [importer, name] : samples)
        FuzzSupport::SeedSamples(corpus, {name}, std::string(1, static_cast<char>(importer)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::Initialize(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no selector byte; returning here keeps data[0] and size - 1 from reading
    // past or wrapping.
    if (size == 0) return 0;
    const fs::path path = WorkFolder() / "input";
    // The file holds everything after the selector byte, so a one-byte input imports an empty
    // file.
    FuzzSupport::WriteFile(path, data + 1, size - 1);

    // Every input gets a fresh desktop, table, trace and notes, so no state carries from one input
    // to the next.
    SilentDesktop desktop;
    cPerfIDData table(desktop);
    table.Add(0);
    table.SetEntryID(0, 0x1001);
    table.SetCalcCpu(0, true);
    cTimingData trace(table, desktop);
    cNotes notes(desktop);
    cTextIF importer(trace, notes, desktop);
    (importer.*Importers[data[0] % ImporterCount])(path.string());
    return 0;
}
