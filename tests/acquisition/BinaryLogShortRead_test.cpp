// A binary log cut short once its size was taken, as when another program
// truncates it during the import: the bytes its size promised cannot all be
// read, and the import fails as on a failing disk, with no header read as
// zeros.
#include "ImportFixture.h"

#include "support/LegacyLogWriter.h"

#include <cstdint>
#include <filesystem>
#include <functional>

// Cuts the log an importer opens to Size bytes once the importer has taken
// its size.
class ShrinkingLogs {
public:
    static void CutTo(cTextIF& Importer, std::uintmax_t Size) {
        Importer.m_SizeTaken = [Size](const std::string& Filename) { std::filesystem::resize_file(Filename, Size); };
    }
};

namespace {

using Kind = PerfLogWriter::Kind;
using LegacyKind = LegacyLogWriter::Kind;

class BinaryLogShortRead : public ImportFixture {
protected:
    std::string SavePerfLog(Kind kind) {
        PerfLogWriter log(kind);
        log.Trace(PerfLogWriter::GenerateTrace(10)).Masks({1, 2}, {3, 4});
        return Save(log);
    }
    std::string SaveLegacy(LegacyKind kind) {
        const auto path = m_Folder / "legacy.dat";
        LegacyLogWriter::Sample(kind, 10, 1).Write(path);
        return path.string();
    }
};

TEST_F(BinaryLogShortRead, FailsWithErrorReadingFile) {
    constexpr int MetaDataLines = 12;
    const struct {
        const char* Name;
        std::function<std::string()> Save;
        void (cTextIF::*Import)(const std::string&);
        std::uintmax_t CutTo;
        int HeaderLines;  // logged from the part read whole before the cut
    } cases[] = {
        {"ZUL, empty", [this] { return SavePerfLog(Kind::Zul); }, &cTextIF::ImportZUL, 0, 0},
        {"ZUL, cut in its metadata", [this] { return SavePerfLog(Kind::Zul); }, &cTextIF::ImportZUL, 80, 0},
        {"ZUL, cut in its masks", [this] { return SavePerfLog(Kind::Zul); }, &cTextIF::ImportZUL, 116,
         MetaDataLines},
        {"PLD binary, empty", [this] { return SavePerfLog(Kind::PldBinary); }, &cTextIF::ImportBinary, 0, 0},
        {"PLD binary, cut in its metadata", [this] { return SavePerfLog(Kind::PldBinary); },
         &cTextIF::ImportBinary, 20, 0},
        {"PLD binary, cut in its masks", [this] { return SavePerfLog(Kind::PldBinary); }, &cTextIF::ImportBinary,
         50, MetaDataLines},
        {"MVK, empty", [this] { return SaveLegacy(LegacyKind::MVK); }, &cTextIF::ImportZULMVK, 0, 0},
        {"MVK, cut in its header", [this] { return SaveLegacy(LegacyKind::MVK); }, &cTextIF::ImportZULMVK, 100, 0},
        {"PLD 3.3, empty", [this] { return SaveLegacy(LegacyKind::PLD33); }, &cTextIF::ImportZULPLD33, 0, 0},
        {"PLD 3.3, one byte short of its header", [this] { return SaveLegacy(LegacyKind::PLD33); },
         &cTextIF::ImportZULPLD33, 119, 0},
        {"PLD 4.1, empty", [this] { return SaveLegacy(LegacyKind::PLD41); }, &cTextIF::ImportZULPLD41, 0, 0},
        {"PLD 4.1, cut in its header", [this] { return SaveLegacy(LegacyKind::PLD41); }, &cTextIF::ImportZULPLD41,
         150, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = c.Save();
        ImportWith(c.Import, path, [&](cTextIF& importer) { ShrinkingLogs::CutTo(importer, c.CutTo); });

        ExpectReadFailure();
        const auto messages = LogMessages();
        EXPECT_EQ(messages.size(), static_cast<std::size_t>(2 + c.HeaderLines));
        EXPECT_TRUE(!messages.empty() && messages.front() == "Filename: " + path);
    }
}

}  // namespace
