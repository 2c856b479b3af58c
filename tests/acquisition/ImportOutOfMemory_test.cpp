// Imports that run out of memory: each is tried in a child process under a
// limit of its address space. The import reports the failure on its own
// road, nothing escapes it, and the trace it leaves is whole.
#include "ImportFixture.h"

#include "acquisition/ImportReport.h"
#include "acquisition/ListingReader.h"
#include "acquisition/ListingText.h"
#include "model/cErrorLog.h"
#include "platform/MemoryPolicy.h"
#include "platform/ParallelChunks.h"
#include "support/AddressSpaceLimit.h"
#include "support/ChildProcess.h"
#include "support/ListingWriter.h"
#include "support/TraceFlaws.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MB = std::size_t{1} << 20;

using Importer = void (cTextIF::*)(const std::string&);

class ImportOutOfMemory : public ImportFixture {
protected:
    // The work an import that cannot begin must leave as it was.
    void LoadWork() {
        m_Trace.Clear();
        m_Trace.Add(0x10, 1, 0);
        m_Trace.Add(0x11, 2, 0);
        m_Notes.SetData("kept");
        m_Desktop.Boxes.clear();
    }
    bool WorkKept() const {
        return m_Trace.NumberOfStates() == 2 && m_Trace.data(0) == 0x10 && m_Trace.data(1) == 0x11 &&
               m_Notes.data() == "kept";
    }

    // Runs the import; what escapes it is named.
    std::string Run(Importer Import, const std::string& Path) {
        try {
            (m_Importer.*Import)(Path);
            return {};
        } catch (...) {
            return "escaped the import: " + ImportReport::Describe(std::current_exception());
        }
    }

    // The failure as the failure road reports it: one error in the log file
    // and the box that points to it.
    std::string NotToldOf(const std::string& Path, const std::string& Failure) const {
        const auto boxes = BoxesTitled("Import Error");
        if (boxes.size() != 1 || boxes[0].Text != ImportErrorText(1)) return "no Import Error box for 1 error";
        const auto messages = LogMessages();
        if (messages.empty() || messages.front() != "Filename: " + Path || messages.back() != Failure)
            return "a log that does not end in the failure";
        return {};
    }

    // Reads the listing at Path (in a child process) with as much memory to
    // spare as the reader needs and with less, and checks what each reading
    // left: the child's exit code.
    int ReadUnderRisingLimits(const std::string& Path) {
        // As the program has it: large blocks come straight from the system,
        // so that the workers' lists of lines can fail too.
        MemoryPolicy::ReturnLargeBlocks();
        ParallelChunks workers;
        ListingText listing;
        std::string reason;
        if (!listing.Read(Path, reason, workers) || listing.Parts().size() < 2) return Report("not read: " + reason);
        const auto read = [&](cTimingData& trace) {
            cErrorLog log(m_Desktop);
            ListingReader(ListingReader::Layout::OneLinePerState, " ", trace, log).Read(listing, workers);
        };
        cTimingData whole(m_Table, m_Desktop);
        read(whole);

        MemoryTries tries;
        std::optional<cTimingData> trace;
        const std::string wrong = UnderRisingLimits(
            40 * MB, MB, [&] { trace.emplace(m_Table, m_Desktop); }, [&] { tries.Run([&] { read(*trace); }); },
            [&]() -> std::string {
                if (const std::string flaw = TraceFlaws(*trace); !flaw.empty()) return flaw;
                for (std::int32_t i = 0; i < trace->NumberOfStates(); ++i) {
                    if (trace->data(i) != whole.data(i) || !(trace->Time(i) == whole.Time(i)))
                        return "state " + std::to_string(i) + " is not the listing's";
                }
                return {};
            });
        return Report(tries.Told(wrong));
    }

    // A child process's report: its exit code, with the reason on stderr.
    static int Report(const std::string& Wrong) {
        std::fprintf(stderr, "%s", Wrong.c_str());
        return Wrong.empty() ? 0 : 1;
    }
};

// A log whose header claims more entries than memory can hold (the file is
// as long as it claims, but sparse): the import fails on its own road and
// leaves a whole trace, which can be read and exported.
TEST_F(ImportOutOfMemory, AZulLogClaimingMoreEntriesThanFitLeavesAWholeTrace) {
    constexpr std::int32_t Entries = 100'000'000;
    PerfLogWriter log(PerfLogWriter::Kind::Zul);
    log.Ring({});
    log.Meta.DataCount = Entries;
    const std::string path = Save(log);
    fs::resize_file(path, log.RingOffset() + std::uintmax_t{12} * Entries);
    const auto importUnderLimit = [&] {
        // Room for the values of the entries, not for their times as well.
        LimitAddressSpace(6 * static_cast<std::size_t>(Entries));
        std::string wrong = Run(&cTextIF::ImportZUL, path);
        if (wrong.empty()) wrong = TraceFlaws(m_Trace);
        if (wrong.empty() && !m_Importer.Export((m_Folder / "export.txt").string(), " "))
            wrong = "the trace could not be exported";
        if (wrong.empty()) wrong = NotToldOf(path, "Out Of Memory");
        return Report(wrong);
    };
    EXPECT_EXIT(std::exit(importUnderLimit()), ::testing::ExitedWithCode(0), "");
}

// A listing far larger than the memory left (sparse, so that it costs no
// disk): the failure is logged and boxed as the import's own, and the work
// loaded before stays.
TEST_F(ImportOutOfMemory, AListingLargerThanMemoryIsReportedAndChangesNoWork) {
    const std::string path = (m_Folder / "huge.txt").string();
    ListingWriter::WriteFile(path, "1 10 1 us\r\n");
    fs::resize_file(path, std::uintmax_t{1} << 30);
    const struct {
        const char* Name;
        Importer Import;
    } forms[] = {
        {"blanks", &cTextIF::ImportSingleLinePerStateSpace},
        {"commas", &cTextIF::ImportSingleLinePerStateComma},
        {"four lines, blanks", &cTextIF::ImportMultiLinePerStateSpace},
        {"four lines, commas", &cTextIF::ImportMultiLinePerStateComma},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.Name);
        LoadWork();
        const auto importUnderLimit = [&] {
            LimitAddressSpace(256 * MB);
            std::string wrong = Run(form.Import, path);
            if (wrong.empty() && (!WorkKept() || !TraceFlaws(m_Trace).empty())) wrong = "the work was changed";
            if (wrong.empty()) wrong = NotToldOf(path, "Out Of Memory");
            if (wrong.empty() && LogMessages().size() != 2) wrong = "a log of more than the failure";
            return Report(wrong);
        };
        EXPECT_EXIT(std::exit(importUnderLimit()), ::testing::ExitedWithCode(0), "");
    }
}

// The reader of a blank-delimited listing (over several parts, most of its
// lines read the general way) under every limit from none to enough:
// wherever memory runs out, the trace holds the states taken before, as the
// listing has them, and is whole.
TEST_F(ImportOutOfMemory, TheListingReaderKeepsTheStatesItTookWhereverMemoryRunsOut) {
    std::string text;
    for (std::int32_t i = 0; i < 600000; ++i) {
        const std::string count = std::to_string(i);
        text += i % 100 == 99 ? "x 1 1 us\r\n" : count + (i % 4 == 0 ? " 10 1 us\r\n" : " 10 1e0 us\r\n");
    }
    const std::string path = (m_Folder / "listing.txt").string();
    ListingWriter::WriteFile(path, text);
    text = {};
    EXPECT_EXIT(std::exit(ReadUnderRisingLimits(path)), ::testing::ExitedWithCode(0), "");
}

// An export under limits that rise from none to more than it needs, each in
// a process of its own: it writes the whole listing, or its box says that it
// could not and the file is as it was; nothing escapes it.
TEST_F(ImportOutOfMemory, AnExportWritesTheWholeListingOrSaysItCouldNot) {
    m_Trace.Clear();
    for (std::int32_t i = 0; i < 100000; ++i) m_Trace.Add(i, 1.5, 1);
    const std::string target = (m_Folder / "export.txt").string();
    // The tries start from a process that has exported nothing, as a program
    // whose first export it is.
    ExpectInFreshProcess([&] {
        MemoryPolicy::ReturnLargeBlocks();  // as the program has it
        const std::string whole = InChildProcess([&] { return m_Importer.Export(target, " ") ? ReadFile(target) : ""; });
        if (whole.size() < 100000) return std::string("with memory enough the export failed");
        std::map<std::string, std::vector<std::size_t>> wrongs;  // what was wrong, under which limits
        MemoryTries tries;
        for (std::size_t spare = 0; spare <= 72 * MB; spare += MB / 2) {
            const std::string told = InChildProcess([&]() -> std::string {
                ListingWriter::WriteFile(target, "old");
                m_Desktop.Boxes.clear();
                bool exported = false;
                {
                    const AddressSpaceLimit limit(spare);
                    try {
                        exported = m_Importer.Export(target, " ");
                    } catch (...) {
                        return "escaped the export: " + ImportReport::Describe(std::current_exception());
                    }
                }
                if (exported) return ReadFile(target) == whole && m_Desktop.Boxes.empty() ? "" : "a listing not whole";
                if (ReadFile(target) != "old") return "a failed export that changed the file";
                if (BoxesTitled("Open File").size() != 1) return "a failed export without its box";
                return "failed";
            });
            if (told == "failed")
                ++tries.Failed;
            else if (told.empty())
                ++tries.Done;
            else
                wrongs[told].push_back(spare / 1024);
        }
        std::string wrong;
        for (const auto& [what, limits] : wrongs) {
            wrong += what + ": under " + std::to_string(limits.size()) + " limits (KiB to spare:";
            for (const std::size_t kb : limits) wrong.append(" ").append(std::to_string(kb));
            wrong += ")\n";
        }
        return tries.Told(wrong);
    });
}

}  // namespace
