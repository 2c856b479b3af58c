// A trace whose memory runs out while it grows or is validated stays whole.
// Each operation is tried in a child process under address-space limits that
// rise from none to more than it needs, so that every allocation it makes
// fails once, whichever it is.
#include "TimingFixture.h"

#include "support/AddressSpaceLimit.h"
#include "support/TraceFlaws.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

class TimingDataMemory : public TimingFixture {
protected:
    // A trace of Count valid states, entries and exits of one PerfID in turn.
    void Fill(std::int32_t Count) {
        const std::int32_t entry = 0x10;
        AddPerfID("Task", entry);
        timing.Clear();
        for (std::int32_t i = 0; i < Count; ++i) timing.Add(i % 2 == 0 ? entry : Exit(entry), 1, 1);
        // The worker threads and their memory pools of a validation are
        // there before any limit, as in a program that has validated before.
        cTimingData(timing).Refresh();
    }

    // What is wrong with a trace after a try of an operation, besides its
    // flaws; Failed tells whether the try ran out of memory.
    using AfterTry = std::function<std::string(const cTimingData& Trace, bool Failed)>;

    // Runs the trial in a child process, which exits with 0 when every try
    // left the trace whole (and as Check wants it) and the limits made some
    // fail and some succeed; otherwise it says why on stderr.
    void ExpectWhole(std::size_t Most, std::size_t Stride, const std::function<void(cTimingData&)>& Operation,
                     const AfterTry& Check = {}) {
        EXPECT_EXIT(std::exit(Trial(Most, Stride, Operation, Check)), ::testing::ExitedWithCode(0), "");
    }

    int Trial(std::size_t Most, std::size_t Stride, const std::function<void(cTimingData&)>& Operation,
              const AfterTry& Check) {
        MemoryTries tries;
        std::optional<cTimingData> copy;
        bool failed = false;
        const std::string flaw = UnderRisingLimits(
            Most, Stride, [&] { copy.emplace(timing); },
            [&] {
                const int failures = tries.Failed;
                tries.Run([&] { Operation(*copy); });
                failed = tries.Failed > failures;
            },
            [&] {
                std::string wrong = TraceFlaws(*copy);
                if (wrong.empty() && Check) wrong = Check(*copy, failed);
                return wrong;
            });
        const std::string wrong = tries.Told(flaw);
        std::fprintf(stderr, "%s", wrong.c_str());
        return wrong.empty() ? 0 : 1;
    }
};

constexpr std::int32_t States = 1 << 20;

TEST_F(TimingDataMemory, AddingStatesOneByOne) {
    Fill(States);
    ExpectWhole(48 * MB, MB, [](cTimingData& trace) {
        for (std::int32_t i = 0; i < States; ++i) trace.Add(i, 1, 1);
    });
}

TEST_F(TimingDataMemory, ExtendingAndKeeping) {
    Fill(States);
    ExpectWhole(32 * MB, MB, [](cTimingData& trace) {
        const std::int32_t before = trace.NumberOfStates();
        const cTimingData::Places places = trace.Extend(States);
        for (std::int32_t i = 0; i < States; ++i) {
            places.Data[i] = i;
            places.Time[i] = trace.TotalTime() + i;
        }
        trace.Keep(static_cast<std::size_t>(before + States / 2));
    });
}

TEST_F(TimingDataMemory, Validating) {
    Fill(States);
    ExpectWhole(96 * MB, 2 * MB, [](cTimingData& trace) { trace.Refresh(); });
}

// How a log differs from the one expected, or nothing when it holds the same
// counts and entries.
std::string LogDifference(const cErrorLog& Log, const cErrorLog& Expected) {
    const auto counts = [](const cErrorLog& log) {
        return std::to_string(log.NumberOfEntries()) + " entries, " + std::to_string(log.ErrorCount()) +
               " errors, " + std::to_string(log.WarningCount()) + " warnings, " +
               std::to_string(log.InfoCount()) + " infos";
    };
    if (counts(Log) != counts(Expected)) return "a log of " + counts(Log) + " for " + counts(Expected);
    for (std::int32_t i = 0; i < Log.NumberOfEntries(); ++i) {
        if (Log.Key(i) != Expected.Key(i) || Log.TypeOfError(i) != Expected.TypeOfError(i) ||
            Log.Message(i) != Expected.Message(i))
            return "log entry " + std::to_string(i) + " reads \"" + Log.Message(i) + "\"";
    }
    return {};
}

// A validation that runs out of memory, wherever it does, leaves the error
// log as it was: the findings of the validation before, or none for a trace
// never validated or emptied since (whose findings were of other states).
TEST_F(TimingDataMemory, AFailedValidationLeavesTheErrorLogAsItWas) {
    const std::int32_t entry = 0x10;
    AddPerfID("Task", entry);
    enum class Before { Validated, EmptiedSince, NeverValidated };
    for (const Before before : {Before::Validated, Before::EmptiedSince, Before::NeverValidated}) {
        SCOPED_TRACE(before == Before::Validated      ? "validated before"
                     : before == Before::EmptiedSince ? "emptied since it was validated"
                                                      : "never validated");
        timing = cTimingData(table, desktop);
        if (before == Before::EmptiedSince) {
            Trace({{entry, 1}, {0x99, 2}, {Exit(entry), 3}});
            ASSERT_EQ(timing.ErrorLog().WarningCount(), 1);
            timing.Clear();
        }
        // One state in twenty matches no PerfID and one in forty enters
        // again: the validation finds more than the log stores.
        for (std::int32_t i = 0; i < States; ++i)
            timing.Add(i % 20 == 19 ? 0x99 : i % 2 == 0 || i % 40 == 5 ? entry : Exit(entry), 1, 1);
        if (before == Before::Validated)
            timing.Refresh();
        else
            cTimingData(timing).Refresh();  // the validation's threads and pools, before any limit
        const cErrorLog expected = before == Before::Validated ? timing.ErrorLog() : cErrorLog(desktop);
        ASSERT_EQ(expected.NumberOfEntries(), before == Before::Validated ? 64000 : 0);
        ExpectWhole(48 * MB, 2 * MB, [](cTimingData& trace) { trace.Refresh(); },
                    [&](const cTimingData& trace, bool failed) {
                        return failed ? LogDifference(trace.ErrorLog(), expected) : std::string();
                    });
    }
}

}  // namespace
