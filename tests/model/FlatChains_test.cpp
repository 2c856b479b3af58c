#include "model/FlatChains.h"

#include "model/Errors.h"
#include "model/cDataFile.h"
#include "model/cNotes.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "platform/BackgroundJob.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Trace {
    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cTimingData Timing{Table, Desktop};
};

// The chains as the trace's own links and fields give them.
void ExpectCopyOf(const cTimingData& t, const FlatChains& chains, const std::string& what) {
    const auto expectIndex = [&](const FlatChain& chain, const std::string& name) {
        std::vector<std::int32_t> runEnds;
        for (std::int32_t k = 0; k < chain.Size(); ++k) {
            if (k % FlatChain::SampleStep == 0) {
                ASSERT_EQ(chain.Samples[static_cast<std::size_t>(k / FlatChain::SampleStep)], chain.Time(k)) << name;
            }
            if (k > 0 && !(chain.Time(k) >= chain.Time(k - 1))) runEnds.push_back(k - 1);
        }
        if (chain.Size() > 0) runEnds.push_back(chain.Size() - 1);
        ASSERT_EQ(chain.Samples.size(), static_cast<std::size_t>((chain.Size() + 7) / 8)) << name;
        ASSERT_EQ(std::vector<std::int32_t>(chain.RunEnds.begin(), chain.RunEnds.end()), runEnds) << name;
    };
    // Each PerfID's chain reads the trace's times, or copies of them.
    for (std::int32_t p = 0; p <= cPerfIDData::MaxPerfIDs; ++p) {
        for (const FlatChain& chain : {chains.PerfID(p), chains.PerfIDWithTimes(p)}) {
            const std::string name = what + " PerfID " + std::to_string(p) + (chain.Times.empty() ? "" : " with times");
            ASSERT_EQ(chain.Size(), t.PerfIDStateCount(p)) << name;
            std::int32_t s = t.FirstStateByPerfID(p);
            for (std::int32_t k = 0; k < chain.Size(); ++k, s = t.NextStateByPerfID(s)) {
                ASSERT_EQ(chain.States[static_cast<std::size_t>(k)], s) << name;
                ASSERT_EQ(chain.Time(k), t.Time(s)) << name;
                ASSERT_EQ(chain.Codes[static_cast<std::size_t>(k)], t.Edge(s)) << name;
            }
            expectIndex(chain, name);
        }
        ASSERT_EQ(chains.PerfIDWithTimes(p).Times.size(), static_cast<std::size_t>(t.PerfIDStateCount(p))) << what;
    }
    const FlatChain thread = chains.ExecThread();
    ASSERT_EQ(thread.Size(), t.ExecThreadStateCount()) << what;
    std::bitset<128> rows;
    std::int32_t s = t.FirstStateByExecThread();
    for (std::int32_t k = 0; k < thread.Size(); ++k, s = t.NextStateByExecThread(s)) {
        ASSERT_EQ(thread.States[static_cast<std::size_t>(k)], s) << what;
        ASSERT_EQ(thread.Time(k), t.Time(s)) << what;
        const std::uint8_t code = thread.Codes[static_cast<std::size_t>(k)];
        ASSERT_EQ(code & FlatChains::RunningMask, t.CurrRunningPerfID(s)) << what;
        ASSERT_EQ((code & FlatChains::IdleBit) != 0, t.IdleTime(s)) << what;
        rows.set(static_cast<std::size_t>(t.CurrRunningPerfID(s)));
    }
    if (thread.Size() > 0) rows.set(static_cast<std::size_t>(t.PerfID(t.FirstStateByExecThread())));
    ASSERT_EQ(chains.ExecRows(), rows) << what;
    expectIndex(thread, what + " execution thread");
}

}  // namespace

// Traces large enough to be copied in several parts, with faults, times
// running back or in no order, hidden PerfIDs and PerfIDs off the thread.
TEST(FlatChains, CopiesEveryChainOfTheTrace) {
    std::mt19937_64 random(65);
    for (int round = 0; round < 12; ++round) {
        Trace t;
        TraceSpec spec;
        spec.States = round < 3 ? static_cast<std::int32_t>(random() % 40) : 20000 + static_cast<std::int32_t>(random() % 60000);
        spec.PerfIDs = 1 + static_cast<std::int32_t>(random() % 64);
        spec.Seed = random();
        spec.FaultRate = 0.02 * static_cast<double>(random() % 3);
        spec.BackwardsRate = round % 3 == 1 ? 0.01 : 0;
        TraceGenerator::FillTable(t.Table, spec.PerfIDs);
        t.Table.SetAutoHide(round % 2 == 0);
        for (std::int32_t p = 0; p < spec.PerfIDs; ++p)
            if (random() % 4 == 0) t.Table.Hide(p);
        std::vector<TraceState> states = TraceGenerator::Generate(spec);
        if (round % 4 == 3)
            for (TraceState& s : states) s.Time = static_cast<double>(random() % 1000);
        TraceGenerator::AddTo(t.Timing, states);
        t.Timing.Refresh();
        ExpectCopyOf(t.Timing, *FlatChains::Of(t.Timing), "round " + std::to_string(round));
    }
}

TEST(FlatChains, PerfIDOutsideTheSlotsIsASubscriptError) {
    Trace t;
    TraceGenerator::FillTable(t.Table, 2);
    t.Timing.Refresh();
    const auto chains = FlatChains::Of(t.Timing);
    EXPECT_THROW(chains->PerfID(-1), SubscriptError);
    EXPECT_THROW(chains->PerfID(65), SubscriptError);
    EXPECT_EQ(chains->PerfID(64).Size(), 0);
}

// One copy per trace and generation, shared; a holder's old copy lends its
// memory to the next one, which is a copy of the trace as it is now.
TEST(FlatChains, FollowsTheTraceAndSharesOneCopy) {
    Trace t;
    TraceGenerator::FillTable(t.Table, 8);
    TraceSpec spec;
    spec.States = 30000;
    TraceGenerator::AddTo(t.Timing, TraceGenerator::Generate(spec));
    t.Timing.Refresh();

    std::shared_ptr<const FlatChains> held;
    EXPECT_TRUE(FlatChains::Follow(held, t.Timing));
    EXPECT_FALSE(FlatChains::Follow(held, t.Timing));
    EXPECT_EQ(FlatChains::Of(t.Timing), held);

    Trace other;
    TraceGenerator::FillTable(other.Table, 8);
    other.Timing = t.Timing;  // the same generation, another trace
    EXPECT_NE(FlatChains::Of(other.Timing), held);

    // Another trace in the same object, copied into the old copy's memory.
    spec.Seed = 99;
    spec.States = 25000;
    TraceGenerator::AddTo(t.Timing, TraceGenerator::Generate(spec));
    t.Timing.Refresh();
    EXPECT_TRUE(FlatChains::Follow(held, t.Timing));
    ExpectCopyOf(t.Timing, *held, "after the trace was replaced");

    // States added since the last Refresh are on no chain; the thread's
    // times are read where the trace keeps them now.
    for (int k = 0; k < 100000; ++k) t.Timing.Add(0x100, 1e9 + k, 0);
    EXPECT_FALSE(FlatChains::Follow(held, t.Timing));
    ExpectCopyOf(t.Timing, *held, "after states were added");
}

namespace {

void FillTrace(Trace& t, std::int32_t States, std::uint64_t Seed = 5) {
    TraceGenerator::FillTable(t.Table, 8);
    TraceSpec spec;
    spec.States = States;
    spec.Seed = Seed;
    TraceGenerator::AddTo(t.Timing, TraceGenerator::Generate(spec));
    t.Timing.Refresh();
}

}  // namespace

// The timeline's copy holds no times: a walk along whole chains asks for
// them, and waits while a thread of their own copies them.
TEST(FlatChains, TimesAreCopiedOnlyWhenAskedOrCompleted) {
    Trace t;
    FillTrace(t, 30000);
    for (const bool complete : {false, true}) {
        t.Timing.Refresh();
        const auto chains = FlatChains::Of(t.Timing);
        EXPECT_FALSE(chains->TimesCopied());
        EXPECT_TRUE(chains->PerfID(1).Times.empty());
        if (complete) chains->Complete();
        ExpectCopyOf(t.Timing, *chains, complete ? "completed" : "asked");
        EXPECT_TRUE(chains->TimesCopied());
        chains->Complete();  // nothing left to make
    }
}

// A copy started in the background is the one Follow then finds, whole.
TEST(FlatChains, PreparedCopyIsTheOneFollowed) {
    Trace t;
    FillTrace(t, 70000);
    std::shared_ptr<const FlatChains> held;
    FlatChains::Prepare(held, t.Timing);
    const std::shared_ptr<const FlatChains> prepared = held;
    EXPECT_FALSE(FlatChains::Follow(held, t.Timing));
    EXPECT_EQ(held, prepared);
    ExpectCopyOf(t.Timing, *held, "prepared");
    // Prepared again for the same trace: nothing new.
    FlatChains::Prepare(held, t.Timing);
    EXPECT_EQ(held, prepared);
}

// The thread copying the times is stopped before the trace changes; what
// the copy still lacks is then made from the states it was made of.
TEST(FlatChains, TimesStoppedByTheTraceAreMadeWhenAsked) {
    for (int round = 0; round < 20; ++round) {
        Trace t;
        FillTrace(t, 70000, static_cast<std::uint64_t>(round));
        std::shared_ptr<const FlatChains> held;
        if (round % 2 == 0)
            FlatChains::Prepare(held, t.Timing);
        else
            FlatChains::Follow(held, t.Timing);
        held->Complete();
        for (int k = 0; k < 100000; ++k) t.Timing.Add(0x100, 1e9 + k, 0);  // moves the trace's columns
        EXPECT_FALSE(FlatChains::Follow(held, t.Timing));
        ExpectCopyOf(t.Timing, *held, "round " + std::to_string(round));
        // A new generation: the old copy and its thread are let go.
        t.Timing.Clear();
        t.Timing.Refresh();
        EXPECT_TRUE(FlatChains::Follow(held, t.Timing));
        ExpectCopyOf(t.Timing, *held, "cleared");
    }
}

// Acts on the thread that makes a copy at one point: just after it has made
// the stage of the given number (0: all but the times, 1: the times), before
// that stage counts.
struct FlatChainsStageMade {
    FlatChainsStageMade(int Stage, std::function<void(const BackgroundJob& Job)> Act) {
        FlatChains::s_StageMade = [this, Stage, Act = std::move(Act)](const BackgroundJob& job) {
            if (Made++ == Stage) Act(job);
        };
    }
    ~FlatChainsStageMade() { FlatChains::s_StageMade = nullptr; }
    std::atomic<int> Made{0};
};

// A stop that reaches the copy's thread only once it has made a stage (the
// trace grows then), or memory that runs out right after: what was made
// counts, and what is made again is made from nothing, not added to what the
// failed pass left.
TEST(FlatChains, AStageMadeBeforeAStopCountsAndOneRemadeStartsAfresh) {
    for (const int stage : {0, 1}) {
        for (const bool fail : {false, true}) {
            SCOPED_TRACE(std::string(fail ? "out of memory" : "stopped") + " once stage " + std::to_string(stage) +
                         " was made");
            Trace t;
            FillTrace(t, 150000);
            std::atomic<bool> reached{false};
            FlatChainsStageMade made(stage, [&](const BackgroundJob& job) {
                if (fail) throw std::bad_alloc();
                reached = true;
                while (!job.Stopping()) std::this_thread::yield();
            });
            std::shared_ptr<const FlatChains> held;
            FlatChains::Prepare(held, t.Timing);
            const std::shared_ptr<const FlatChains> prepared = held;
            if (fail) {
                // Thrown to one waiter; the next makes what is missing.
                EXPECT_THROW(stage == 0 ? FlatChains::Follow(held, t.Timing) : held->PerfIDWithTimes(0).Size(),
                             std::bad_alloc);
            } else {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                while (!reached && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
                ASSERT_TRUE(reached) << "the thread made no such stage";
                t.Timing.Add(0x100, 1e9, 0);  // stops the thread
                EXPECT_EQ(held->TimesCopied(), stage == 1);
            }
            EXPECT_FALSE(FlatChains::Follow(held, t.Timing));
            EXPECT_EQ(held, prepared);
            ExpectCopyOf(t.Timing, *held, "");
        }
    }
}

// A copy started when the states were validated is not taken for the trace
// once that validation is undone (a failure before its summary).
TEST(FlatChains, CopyOfAnUndoneValidationIsNotFollowed) {
    Trace t;
    FillTrace(t, 70000);
    std::shared_ptr<const FlatChains> held;
    t.Timing.Readers().Tell(&held, [&](const cTimingData& validated) { FlatChains::Prepare(held, t.Timing, validated); });
    EXPECT_THROW(t.Timing.Refresh([] { throw std::bad_alloc(); }), std::bad_alloc);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(t.Timing.ValidStateCount(), 0);
    EXPECT_TRUE(FlatChains::Follow(held, t.Timing));
    ExpectCopyOf(t.Timing, *held, "after the undone validation");
    t.Timing.Readers().Forget(&held);
}

// Open validates a trace of its own and moves it into the trace once the
// whole file is read. Those who read the trace are told of the new one
// before its summary box; the copy they start then is the one the trace is
// followed with once it holds the new states. A load that fails after the
// validation replaces nothing, and that copy is not taken for the trace.
TEST(FlatChains, ALoadedTraceIsCopiedWhileItsSummaryShows) {
    Trace saved;
    FillTrace(saved, 70000, 7);  // with faults: the summary box shows
    cNotes savedNotes(saved.Desktop);
    const std::string file = (std::filesystem::temp_directory_path() / "flat_chains_load.zvr").string();
    ASSERT_TRUE(cDataFile::Save(file, savedNotes, saved.Table, saved.Timing));

    struct Loader {
        std::string Name;
        std::function<bool(Trace& Into, cNotes& Notes)> Load;
    };
    const std::vector<Loader> loaders = {
        {"Open", [&](Trace& t, cNotes& notes) { return cDataFile::Load(file, notes, t.Table, t.Timing); }},
        {"LoadData", [&](Trace& t, cNotes&) { return t.Timing.LoadData(file); }},
    };
    for (const Loader& loader : loaders) {
        for (const bool fail : {false, true}) {
            SCOPED_TRACE(loader.Name + (fail ? " failing after the validation" : ""));
            Trace t;
            FillTrace(t, 30000, 3);
            cNotes notes(t.Desktop);
            std::shared_ptr<const FlatChains> held;
            FlatChains::Follow(held, t.Timing);  // of the trace there was
            std::vector<std::size_t> boxesWhenTold;
            t.Timing.Readers().Tell(&held, [&](const cTimingData& validated) {
                boxesWhenTold.push_back(t.Desktop.Boxes.size());
                FlatChains::Prepare(held, t.Timing, validated);
            });
            const int failing = 0;
            if (fail) t.Timing.Readers().Tell(&failing, [](const cTimingData&) { throw std::bad_alloc(); });
            const std::uint64_t generation = t.Timing.Generation();
            const std::size_t boxes = t.Desktop.Boxes.size();

            EXPECT_EQ(loader.Load(t, notes), !fail);
            EXPECT_EQ(boxesWhenTold, std::vector<std::size_t>{boxes});
            EXPECT_EQ(t.Desktop.Boxes.size(), boxes + 1);  // the summary, or the failure
            const std::shared_ptr<const FlatChains> prepared = held;
            EXPECT_EQ(FlatChains::Follow(held, t.Timing), fail);
            EXPECT_EQ(held == prepared, !fail);
            EXPECT_EQ(t.Timing.Generation() == generation, fail);
            EXPECT_EQ(t.Timing.NumberOfStates(), fail ? 30000 : 70000);
            ExpectCopyOf(t.Timing, *held, "");
        }
    }
}
