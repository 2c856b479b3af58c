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

    // Runs the trial in a child process, which exits with 0 when every try
    // left the trace whole and the limits made some fail and some succeed;
    // otherwise it says why on stderr.
    void ExpectWhole(std::size_t Most, std::size_t Stride, const std::function<void(cTimingData&)>& Operation) {
        EXPECT_EXIT(std::exit(Trial(Most, Stride, Operation)), ::testing::ExitedWithCode(0), "");
    }

    int Trial(std::size_t Most, std::size_t Stride, const std::function<void(cTimingData&)>& Operation) {
        MemoryTries tries;
        std::optional<cTimingData> copy;
        const std::string flaw = UnderRisingLimits(
            Most, Stride, [&] { copy.emplace(timing); }, [&] { tries.Run([&] { Operation(*copy); }); },
            [&] { return TraceFlaws(*copy); });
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

}  // namespace
