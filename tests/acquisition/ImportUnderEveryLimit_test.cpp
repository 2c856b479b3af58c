// Every importer under address-space limits that rise from none to more than
// it needs, in steps of 512 KiB, each try in a process of its own: wherever
// memory runs out, on the import's thread or on one it started, nothing ends
// the program or escapes the import. The import ends on its own road: the
// work as it was (a listing that could not be read), or the file's states
// from its start, validated (or a box that says they could not be), and an
// "Import Error" box that points to "ImportError.log" only where the log was
// written.
#include "ImportFixture.h"

#include "acquisition/ImportReport.h"
#include "platform/MemoryPolicy.h"
#include "support/AddressSpaceLimit.h"
#include "support/ChildProcess.h"
#include "support/KrvWriter.h"
#include "support/LegacyLogWriter.h"
#include "support/ListingWriter.h"
#include "support/TraceFlaws.h"

#include <cstring>
#include <map>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t KB = 1024;
constexpr std::size_t MB = 1024 * KB;
constexpr std::size_t MostToSpare = 72 * MB;
constexpr std::size_t Step = 512 * KB;

using Importer = void (cTextIF::*)(const std::string&);

const std::string OldLog = "the log of an earlier import\r\n";

// Writes a file of one kind into Folder and gives its path.
using FileWriter = std::function<fs::path(const fs::path& Folder)>;

struct ImportCase {
    const char* Name;
    Importer Import;
    FileWriter Write;
};

// A listing of one line per state, exactly Size bytes long: states of the
// sample PerfIDs, then blanks at the end of the last line.
FileWriter ListingOfSize(std::size_t Size, const std::string& Delimiter) {
    return [=](const fs::path& Folder) {
        std::string text;
        for (std::int32_t count = 1024; text.size() < Size; count *= 2)
            text = ListingWriter::OneLinePerState(ListingWriter::SampleStates(count, 10), Delimiter);
        text.resize(text.rfind("\r\n", Size - 2));
        text.resize(Size - 2, ' ');
        text += "\r\n";
        const fs::path path = Folder / "listing.txt";
        ListingWriter::WriteFile(path, text);
        return path;
    };
}

// Four lines per state of 8-bit values: entries 1 to 4 and their exits.
FileWriter FourLineListing(std::int32_t States) {
    return [=](const fs::path& Folder) {
        std::vector<ListingWriter::State> states(static_cast<std::size_t>(States));
        for (std::int32_t k = 0; k < States; ++k)
            states[static_cast<std::size_t>(k)] = {(k % 2 == 0 ? 0x01 : 0x81) + (k / 2) % 4, 10};
        const fs::path path = Folder / "four lines.txt";
        ListingWriter::WriteFile(path, ListingWriter::FourLinesPerState(states, " ", 1));
        return path;
    };
}

FileWriter LegacyLog(LegacyLogWriter::Kind Kind, std::int32_t States) {
    return [=](const fs::path& Folder) {
        const fs::path path = Folder / "legacy.dat";
        LegacyLogWriter::Sample(Kind, States, 10).Write(path);
        return path;
    };
}

FileWriter PerfLog(PerfLogWriter::Kind Kind, std::size_t States) {
    return [=](const fs::path& Folder) {
        PerfLogWriter log(Kind);
        log.Trace(PerfLogWriter::GenerateTrace(States, 1, 4), static_cast<std::int32_t>(States / 3));
        const fs::path path = Folder / "perf.dat";
        log.Save(path);
        return path;
    };
}

FileWriter KrvFile(std::int32_t States) {
    return [=](const fs::path& Folder) {
        const fs::path path = Folder / "trace.krv";
        KrvWriter::Sample(States, 10).Write(path);
        return path;
    };
}

const ImportCase Cases[] = {
    {"MvkLog", &cTextIF::ImportZULMVK, LegacyLog(LegacyLogWriter::Kind::MVK, 300'000)},
    {"Pld41Log", &cTextIF::ImportZULPLD41, LegacyLog(LegacyLogWriter::Kind::PLD41, 100'000)},
    {"Pld33Log", &cTextIF::ImportZULPLD33, LegacyLog(LegacyLogWriter::Kind::PLD33, 20'000)},
    {"ZulLog", &cTextIF::ImportZUL, PerfLog(PerfLogWriter::Kind::Zul, 300'000)},
    {"PldBinaryLog", &cTextIF::ImportBinary, PerfLog(PerfLogWriter::Kind::PldBinary, 100'000)},
    {"KrvFile", &cTextIF::ImportKRVWBT, KrvFile(20'000)},
    // One byte over the 4 MiB parts the reader cuts it into.
    {"ListingWithBlanks", &cTextIF::ImportSingleLinePerStateSpace, ListingOfSize((4 << 20) + 1, " ")},
    {"ListingWithCommas", &cTextIF::ImportSingleLinePerStateComma, ListingOfSize(2 << 20, ",")},
    {"FourLinesPerState", &cTextIF::ImportMultiLinePerStateSpace, FourLineListing(50'000)},
};

class ImportUnderEveryLimit : public ImportFixture, public ::testing::WithParamInterface<ImportCase> {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        // As the program has it: large blocks come straight from the system.
        MemoryPolicy::ReturnLargeBlocks();
        m_Table.SetAutoSetBitForExit(false);
        const auto add = [&](std::int32_t Entry, std::int32_t Exit) {
            const std::int32_t p = m_Table.NumberOfPerfIDs();
            m_Table.Add(p);
            m_Table.SetName(p, "Task " + std::to_string(p));
            m_Table.SetEntryID(p, Entry);
            m_Table.SetExitID(p, Exit);
        };
        // The tasks of every sample: the writers' markers.
        for (std::int32_t i = 0; i < 8; ++i) add(0x1000 + i, static_cast<std::int32_t>(0x80001000u) + i);
        for (std::int32_t i = 1; i <= 4; ++i) add(0x2000 + i, static_cast<std::int32_t>(0x80002000u) + i);
        for (std::int32_t i = 1; i <= 4; ++i) add(i, 0x80 + i);
    }

    // The work an import replaces, and an import log of an earlier import.
    void LoadWork() {
        m_Trace.Clear();
        m_Trace.Add(0x1001, 1, 0);
        m_Trace.Add(static_cast<std::int32_t>(0x80001001u), 2, 0);
        m_Trace.Refresh();
        m_Notes.SetData("kept");
        m_Desktop.Boxes.clear();
        ListingWriter::WriteFile(LogPath(), OldLog);
    }
    bool WorkKept() const {
        return m_Trace.NumberOfStates() == 2 && m_Trace.data(0) == 0x1001 && m_Notes.data() == "kept";
    }

    // What the import leaves with memory enough.
    struct Reference {
        std::vector<std::int32_t> Data;
        std::vector<double> Time;
        bool LogWritten = false;
    };

    // The import without a limit, in a child process, so that this one
    // imports nothing: every child it starts for a try begins as a program
    // that starts with the import. What is wrong when even so the import
    // leaves anything wrong.
    std::string ImportWhole(Importer Import, const std::string& Path, Reference& Whole) {
        const std::string told = InChildProcess([&] {
            LoadWork();
            (m_Importer.*Import)(Path);
            Reference whole;
            whole.Data.assign(m_Trace.AllData().begin(), m_Trace.AllData().end());
            whole.Time.assign(m_Trace.AllTimes().begin(), m_Trace.AllTimes().end());
            whole.LogWritten = ReadFile(LogPath()) != OldLog;
            if (whole.Data.empty() || m_Trace.ValidStateCount() != m_Trace.NumberOfStates())
                return std::string("not every state of the file is there and valid");
            if (std::string wrong = WhatIsWrong(whole); !wrong.empty()) return wrong;
            return Serialized(whole);
        });
        return !told.empty() && told[0] == 'R' && Deserialize(told, Whole) ? "" : told;
    }

    static std::string Serialized(const Reference& Whole) {
        std::string bytes = Whole.LogWritten ? "R1" : "R0";
        const auto put = [&](const auto& values) {
            bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(values[0]));
        };
        put(Whole.Data);
        put(Whole.Time);
        return bytes;
    }
    static bool Deserialize(const std::string& Bytes, Reference& Whole) {
        const std::size_t n = (Bytes.size() - 2) / (sizeof(std::int32_t) + sizeof(double));
        if (Bytes.size() != 2 + n * (sizeof(std::int32_t) + sizeof(double))) return false;
        Whole.LogWritten = Bytes[1] == '1';
        Whole.Data.resize(n);
        Whole.Time.resize(n);
        std::memcpy(Whole.Data.data(), Bytes.data() + 2, n * sizeof(std::int32_t));
        std::memcpy(Whole.Time.data(), Bytes.data() + 2 + n * sizeof(std::int32_t), n * sizeof(double));
        return true;
    }

    // One try in a child process: the import under the limit, then what is
    // wrong with what it left; "short" where it ran out of memory and
    // said so, nothing where it read the whole file.
    std::string TryUnder(std::size_t Spare, Importer Import, const std::string& Path, const Reference& Whole) {
        return InChildProcess([&]() -> std::string {
            LoadWork();
            std::string escaped;
            {
                const AddressSpaceLimit limit(Spare);
                try {
                    (m_Importer.*Import)(Path);
                } catch (...) {
                    escaped = "escaped the import: " + ImportReport::Describe(std::current_exception());
                }
            }
            if (!escaped.empty()) return escaped;
            if (std::string wrong = WhatIsWrong(Whole); !wrong.empty()) return wrong;
            return Shown("Out Of Memory") ? "short" : "";
        });
    }

    std::string WhatIsWrong(const Reference& Whole) const {
        if (std::string flaw = TraceFlaws(m_Trace); !flaw.empty()) return flaw;
        if (std::string flaw = EndlessWalks(m_Trace); !flaw.empty()) return flaw;
        const auto n = static_cast<std::size_t>(m_Trace.NumberOfStates());
        const bool kept = WorkKept();
        if (!kept) {
            if (!m_Notes.data().empty()) return "a new trace beside the old notes";
            if (n > Whole.Data.size() ||
                !std::equal(m_Trace.AllData().begin(), m_Trace.AllData().end(), Whole.Data.begin()) ||
                !std::equal(m_Trace.AllTimes().begin(), m_Trace.AllTimes().end(), Whole.Time.begin()))
                return "states that are not the file's first ones";
            if (n > 0 && m_Trace.ValidStateCount() == 0 && !Shown("Error Validating Trace"))
                return "states left not validated without a word";
        }
        // The import's own box; a validation that failed has one of the same title.
        std::vector<RecordingDesktop::Box> boxes = BoxesTitled("Import Error");
        std::erase_if(boxes, [](const RecordingDesktop::Box& box) { return box.Text.rfind("WARNING: ", 0) != 0; });
        if (boxes.size() > 1) return std::to_string(boxes.size()) + " Import Error boxes";
        const bool logWritten = ReadFile(LogPath()) != OldLog;
        if (boxes.empty()) {
            if (kept || n < Whole.Data.size()) return "a failed import that no box reports";
        } else if (boxes[0].Text.find("See File ImportError.log") != std::string::npos) {
            if (!logWritten) return "a box that points to a log that was not written";
            const std::string count = boxes[0].Text.substr(9, boxes[0].Text.find(' ', 9) - 9);
            const std::vector<std::string> lines = LogLines();
            if (lines.size() < 5 || lines[4] != "Number Of Errors:                  " + count + " ")
                return "a box for " + count + " errors beside a log of other errors";
        } else if (logWritten) {
            return "a box that says a log that was written could not be";
        }
        if (!kept && Whole.LogWritten && !logWritten && !Shown("ImportError.log"))
            return "a log that was not written without a word";
        return {};
    }

    // Whether a box was shown whose text holds Text.
    bool Shown(const std::string& Text) const {
        return std::any_of(m_Desktop.Boxes.begin(), m_Desktop.Boxes.end(),
                           [&](const RecordingDesktop::Box& box) { return box.Text.find(Text) != std::string::npos; });
    }

    // Every try, in a process that has imported nothing: what is wrong.
    std::string TryEveryLimit(const ImportCase& Form) {
        const std::string path = Form.Write(m_Folder).string();
        Reference reference;
        if (std::string wrong = ImportWhole(Form.Import, path, reference); !wrong.empty())
            return "with memory enough: " + wrong;
        std::map<std::string, std::vector<std::size_t>> wrongs;  // what was wrong, under which limits
        int tries = 0, ranOut = 0, whole = 0;
        for (std::size_t spare = 0; spare <= MostToSpare; spare += Step, ++tries) {
            const std::string told = TryUnder(spare, Form.Import, path, reference);
            if (told == "short")
                ++ranOut;
            else if (told.empty())
                ++whole;
            else
                wrongs[told].push_back(spare / KB);
        }
        std::string told;
        for (const auto& [wrong, limits] : wrongs) {
            told += wrong + ": under " + std::to_string(limits.size()) + " of " + std::to_string(tries) +
                    " limits (KiB to spare:";
            for (const std::size_t kb : limits) told.append(" ").append(std::to_string(kb));
            told += ")\n";
        }
        if (ranOut == 0) told += "no limit made the import run out of memory\n";
        if (whole == 0) told += "no limit let the import read the whole file\n";
        return told;
    }
};

TEST_P(ImportUnderEveryLimit, EndsOnItsOwnRoad) {
    ExpectInFreshProcess([&] { return TryEveryLimit(GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(, ImportUnderEveryLimit, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ImportCase>& info) { return info.param.Name; });

}  // namespace
