// A binary log whose ring cannot be read to its end, as on a failing disk:
// the import fails as if the ring could not be read at all, with no state in
// the trace and no entry in the log.
#include "ImportFixture.h"

#include "support/LegacyLogWriter.h"

#include <algorithm>
#include <cstdint>
#include <functional>

// Puts a reader between an importer and the file's ring whose reads fail
// from a ring index on.
class FailingRingReads {
public:
    static void From(cTextIF& Importer, std::int64_t Index) {
        Importer.m_RingReads = [Index](cTextIF::RingReader File) -> cTextIF::RingReader {
            return [File, Index](std::int64_t First, std::size_t Count, PerfLogEntry* Out) {
                if (First + static_cast<std::int64_t>(Count) > Index) throw cTextIF::ImportFailure("Error Reading File");
                File(First, Count, Out);
            };
        };
    }
};

namespace {

using Kind = PerfLogWriter::Kind;
using LegacyKind = LegacyLogWriter::Kind;

constexpr std::int32_t Entries = 200000;

class RingReadFailure : public ImportFixture {
protected:
    std::string SaveLegacy(const LegacyLogWriter& log) {
        const auto path = m_Folder / "legacy.dat";
        log.Write(path);
        return path.string();
    }
    std::string SavePerfLog(Kind kind, std::int32_t DataStart) {
        PerfLogWriter log(kind);
        log.Trace(PerfLogWriter::GenerateTrace(Entries), DataStart);
        return Save(log);
    }
};

TEST_F(RingReadFailure, NoStateAndNoEntryLineAreKept) {
    const struct {
        const char* Name;
        std::function<std::string()> Save;
        void (cTextIF::*Import)(const std::string&);
        std::int64_t FailingIndex;
    } cases[] = {
        {"ZUL", [this] { return SavePerfLog(Kind::Zul, 0); }, &cTextIF::ImportZUL, 140000},
        {"ZUL, failing where the ring wraps",
         [this] { return SavePerfLog(Kind::Zul, 123457); }, &cTextIF::ImportZUL, 5},
        {"PLD binary", [this] { return SavePerfLog(Kind::PldBinary, 0); }, &cTextIF::ImportBinary,
         140000},
        {"MVK", [this] { return SaveLegacy(LegacyLogWriter::Sample(LegacyKind::MVK, Entries, 1)); },
         &cTextIF::ImportZULMVK, 140000},
        {"PLD 3.3",
         [this] { return SaveLegacy(LegacyLogWriter::Sample(LegacyKind::PLD33, Entries, 1)); },
         &cTextIF::ImportZULPLD33, 140000},
        {"PLD 4.1",
         [this] { return SaveLegacy(LegacyLogWriter::Sample(LegacyKind::PLD41, Entries, 1)); },
         &cTextIF::ImportZULPLD41, 140000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = c.Save();
        ImportWith(c.Import, path, [&](cTextIF& importer) { FailingRingReads::From(importer, c.FailingIndex); });

        ExpectReadFailure();
        const auto messages = LogMessages();
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.find(", U32:") != std::string::npos; }),
                  0);

        // The same log read without a failure is whole.
        (m_Importer.*c.Import)(path);
        EXPECT_EQ(m_Trace.NumberOfStates(), Entries);
    }
}

}  // namespace
