#include "model/TraceReaders.h"

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/BackgroundJob.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Trace {
    Trace() {
        TraceGenerator::FillTable(Table, 4);
        TraceSpec spec;
        spec.States = 5000;
        TraceGenerator::AddTo(*Timing, TraceGenerator::Generate(spec));
        Timing->Refresh();
    }
    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    std::optional<cTimingData> Timing{std::in_place, Table, Desktop};
};

// A reader of the trace that runs until it is stopped, checking on every
// pass that the trace is as it was when it started.
struct Reader {
    explicit Reader(const cTimingData& Trace)
        : States(Trace.NumberOfStates()),
          Generation(Trace.Generation()),
          LastTime(Trace.AllTimes().back()),
          Job(std::make_shared<BackgroundJob>([this, &Trace](const BackgroundJob& job) {
              Started = true;
              while (!job.Stopping()) {
                  if (Trace.NumberOfStates() != States || Trace.Generation() != Generation ||
                      Trace.AllTimes()[static_cast<std::size_t>(States - 1)] != LastTime)
                      SawChange = true;
              }
              Ended = true;
          })) {
        Trace.Readers().Add(Job);
        while (!Started) std::this_thread::yield();
    }
    std::int32_t States;
    std::uint64_t Generation;
    double LastTime;
    std::atomic<bool> Started{false};
    std::atomic<bool> SawChange{false};
    std::atomic<bool> Ended{false};
    std::shared_ptr<BackgroundJob> Job;
};

}  // namespace

// Every change of the trace, whole or in part, stops its readers first.
TEST(TraceReaders, ReadersStopBeforeTheTraceChanges) {
    struct Change {
        std::string Name;
        std::function<void(Trace&)> Make;
    };
    const std::vector<Change> changes = {
        {"Clear", [](Trace& t) { t.Timing->Clear(); }},
        {"Add", [](Trace& t) { t.Timing->Add(0x100, 1e9, 0); }},
        {"Reserve", [](Trace& t) { t.Timing->Reserve(1 << 22); }},
        {"Extend", [](Trace& t) { t.Timing->Extend(1 << 20); }},
        {"Keep", [](Trace& t) { t.Timing->Keep(10); }},
        {"Refresh", [](Trace& t) { t.Timing->Refresh(); }},
        {"assigned", [](Trace& t) { *t.Timing = cTimingData(t.Table, t.Desktop); }},
        {"moved away", [](Trace& t) { cTimingData other(std::move(*t.Timing)); }},
        {"ended", [](Trace& t) { t.Timing.reset(); }},
    };
    for (const Change& change : changes) {
        Trace t;
        Reader reader(*t.Timing);
        change.Make(t);
        EXPECT_TRUE(reader.Ended) << change.Name;
        EXPECT_FALSE(reader.SawChange) << change.Name;
    }
}

// A copy of the trace has readers of its own, none at first; reading it
// leaves the original's readers running.
TEST(TraceReaders, CopiesStartWithoutReaders) {
    Trace t;
    Reader reader(*t.Timing);
    cTimingData copy(*t.Timing);
    copy.Clear();
    EXPECT_FALSE(reader.Ended);
    reader.Job->Stop();
    EXPECT_FALSE(reader.SawChange);
}

// Those told hear of each validation once, after the states are validated
// and before the summary box; an assigned trace keeps them, a copy does not.
TEST(TraceReaders, ToldOnceValidatedBeforeTheSummary) {
    Trace t;
    std::vector<std::size_t> boxesWhenTold;
    t.Timing->Readers().Tell(&boxesWhenTold, [&](const cTimingData& validated) {
        boxesWhenTold.push_back(t.Desktop.Boxes.size());
        EXPECT_EQ(&validated, &*t.Timing);
        EXPECT_GT(t.Timing->ValidStateCount(), 0);
    });
    t.Timing->Add(0x7777, 1e9, 0);  // no PerfID's: the summary box tells
    t.Timing->Refresh();
    ASSERT_EQ(boxesWhenTold.size(), 1u);
    EXPECT_EQ(t.Desktop.Boxes.size(), boxesWhenTold[0] + 1);

    cTimingData copy(*t.Timing);
    copy.Refresh();
    EXPECT_EQ(boxesWhenTold.size(), 1u);
    *t.Timing = copy;
    t.Timing->Refresh();
    EXPECT_EQ(boxesWhenTold.size(), 2u);

    t.Timing->Readers().Forget(&boxesWhenTold);
    t.Timing->Refresh();
    EXPECT_EQ(boxesWhenTold.size(), 2u);
}
