// Validation of traces long enough to be validated in many parts, against
// the rules applied state by state in trace order.
#include "model/cPerfIDData.h"
#include "model/cStack.h"
#include "model/cTimingData.h"
#include "model/Module1.h"
#include "model/NumberFormat.h"
#include "support/RecordingDesktop.h"
#include "support/TraceGenerator.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One log entry in a comparable form. PrintTo lets gtest show a mismatched entry as key, type and
// text.
struct Message {
    std::int32_t Key;
    std::int32_t Type;
    std::string Text;
    bool operator==(const Message&) const = default;
    friend void PrintTo(const Message& m, std::ostream* out) { *out << m.Key << " " << m.Type << " " << m.Text; }
};

// One chain as the rules build it: links of its states, ends and count.
struct Chain {
    // Prev and Next are indexed by state. The state count n means no link, and states outside the
    // chain keep it too.
    std::vector<std::int32_t> Prev, Next;
    // First and Last also start at n, so an empty chain reports n for both.
    std::int32_t First, Last, Count = 0;
    Chain(std::int32_t n) : Prev(n, n), Next(n, n), First(n), Last(n) {}
    // Links i after the current last state. The first state appended only sets First and keeps
    // Prev at n, so states must be appended in rising order, as the reference does.
    void Append(std::int32_t i) {
        if (Count++ != 0) {
            Prev[i] = Last;
            Next[Last] = i;
        } else {
            First = i;
        }
        Last = i;
    }
};

// Everything Refresh gives, made state by state as the rules say.
struct Reference {
    // Walks the states once, in trace order, with a fresh cStack. Each value is matched to a
    // PerfID and linked into the valid chain and its PerfID's chain, and duplicate edges are
    // flagged. States of shown CPU PerfIDs also go into the execution chain, where nesting decides
    // the running PerfID and idle flag.
    Reference(const cPerfIDData& table, const cTimingData& trace) : n(trace.NumberOfStates()), valid(n), exec(n) {
        std::vector<bool> shown(65);
        // With AutoHide on, every PerfID starts hidden and is shown from its first matched state
        // on. With it off, the table's own hidden flags decide.
        for (std::int32_t p = 0; p < table.NumberOfPerfIDs(); ++p) shown[p] = !table.AutoHide() && !table.IsHidden(p);
        // One chain for each PerfID index 0 to 64, so byPerfID[p] exists for any p that FindPerfID
        // returns.
        for (std::int32_t p = 0; p < 65; ++p) byPerfID.emplace_back(n);
        isValid.assign(n, false);
        perfID.assign(n, 0);
        edge.assign(n, 0);
        running.assign(n, 0);
        idle.assign(n, false);
        cStack stack;
        stack.Initialize();
        // Type 0 counts as an error and any other type as a warning. Every finding is counted, but
        // only the first MaxErrorLogEntries are kept as messages, so counts can exceed stored
        // entries.
        const auto log = [&](std::int32_t i, std::int32_t type, const std::string& text) {
            (type == 0 ? errors : warnings)++;
            if (messages.size() < cErrorLog::MaxErrorLogEntries)
                messages.push_back({i, type, text + " At Time " + NumberFormat::General(trace.Time(i))});
        };
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t value = trace.data(i);
            const std::int32_t p = table.FindPerfID(value);
            // A result at or past NumberOfPerfIDs means no match. The state is logged as a warning
            // and stays out of every chain.
            if (p >= table.NumberOfPerfIDs()) {
                log(i, 1, "No Matching PerfID Found For Data 0x" + Hex8(value));
                continue;
            }
            // Shown before the execution check below, so under AutoHide the PerfID's own first
            // state is already on the execution thread.
            if (table.AutoHide()) shown[p] = true;
            isValid[i] = true;
            perfID[i] = p;
            // Rising when the value is the PerfID's entry; IsEntry decides when entry and exit are
            // the same value.
            edge[i] = table.IsEntry(p, value) ? 1 : 0;
            valid.Append(i);
            Chain& own = byPerfID[p];
            own.Append(i);
            // A duplicate edge repeats the edge of the PerfID's previous state. It is an error for
            // a CPU PerfID and a warning otherwise.
            if (own.Count > 1 && edge[i] == edge[own.Prev[i]])
                log(i, table.CalcCpu(p) ? 0 : 1, "Duplicate Edge Found For PerfID " + table.Name(p));
            // Hidden and non-CPU PerfIDs stop here: they are valid and in their own chain but
            // never touch the stack.
            if (!shown[p] || !table.CalcCpu(p)) continue;
            exec.Append(i);
            if (edge[i] == 1) {
                running[i] = p;
                // An entry is idle time only when nothing was open before it.
                idle[i] = stack.Depth() == 0;
                stack.Push(p);
            } else if (stack.Depth() == 0) {
                running[i] = p;
                idle[i] = true;
            } else {
                // A mismatched exit is logged as an error but still pops the top.
                if (stack.Top() != p)
                    log(i, 0, "Invalid Falling Edge Found, Expected " + table.Name(p) + " Found PerfID " +
                                  table.Name(stack.Top()));
                stack.Pop();
                // After the pop, the running PerfID is the new top, or the exiting PerfID when the
                // stack is now empty.
                running[i] = stack.Depth() == 0 ? p : stack.Top();
            }
        }
    }

    std::int32_t n;
    std::vector<bool> isValid, idle;
    std::vector<std::int32_t> perfID, edge, running;
    Chain valid, exec;
    std::vector<Chain> byPerfID;
    std::vector<Message> messages;
    std::int32_t errors = 0, warnings = 0;
};

// The reference uses the table as it was before Refresh, because Refresh under AutoHide changes
// which PerfIDs are hidden. Then every state, chain end, count and log entry is compared.
void ExpectAsTheRulesSay(const cPerfIDData& tableBefore, cTimingData& trace) {
    const Reference expected(tableBefore, trace);
    trace.Refresh();
    const std::int32_t n = trace.NumberOfStates();
    for (std::int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(trace.IsValid(i), expected.isValid[i]) << i;
        // PerfID, edge and links are compared only for valid states.
        if (!expected.isValid[i]) continue;
        const std::int32_t p = expected.perfID[i];
        ASSERT_EQ(trace.PerfID(i), p) << i;
        ASSERT_EQ(trace.Edge(i), expected.edge[i]) << i;
        ASSERT_EQ(trace.PrevStateByValid(i), expected.valid.Prev[i]) << i;
        ASSERT_EQ(trace.NextStateByValid(i), expected.valid.Next[i]) << i;
        ASSERT_EQ(trace.PrevStateByPerfID(i), expected.byPerfID[p].Prev[i]) << i;
        ASSERT_EQ(trace.NextStateByPerfID(i), expected.byPerfID[p].Next[i]) << i;
    }
    // Execution-chain fields are checked only along the expected execution chain, walked by its
    // own links.
    for (std::int32_t i = expected.exec.First, count = 0; count < expected.exec.Count; i = expected.exec.Next[i], ++count) {
        ASSERT_EQ(trace.PrevStateByExecThread(i), expected.exec.Prev[i]) << i;
        ASSERT_EQ(trace.NextStateByExecThread(i), expected.exec.Next[i]) << i;
        ASSERT_EQ(trace.CurrRunningPerfID(i), expected.running[i]) << i;
        ASSERT_EQ(trace.IdleTime(i), expected.idle[i]) << i;
    }
    EXPECT_EQ(trace.FirstStateByValid(), expected.valid.First);
    EXPECT_EQ(trace.LastStateByValid(), expected.valid.Last);
    EXPECT_EQ(trace.ValidStateCount(), expected.valid.Count);
    EXPECT_EQ(trace.FirstStateByExecThread(), expected.exec.First);
    EXPECT_EQ(trace.LastStateByExecThread(), expected.exec.Last);
    EXPECT_EQ(trace.ExecThreadStateCount(), expected.exec.Count);
    for (std::int32_t p = 0; p < tableBefore.NumberOfPerfIDs(); ++p) {
        EXPECT_EQ(trace.FirstStateByPerfID(p), expected.byPerfID[p].First) << p;
        EXPECT_EQ(trace.LastStateByPerfID(p), expected.byPerfID[p].Last) << p;
        EXPECT_EQ(trace.PerfIDStateCount(p), expected.byPerfID[p].Count) << p;
    }
    const cErrorLog& log = trace.ErrorLog();
    EXPECT_EQ(log.ErrorCount(), expected.errors);
    EXPECT_EQ(log.WarningCount(), expected.warnings);
    // Stored entries must match exactly, so Refresh must cap the log where the reference does.
    ASSERT_EQ(log.NumberOfEntries(), static_cast<std::int32_t>(expected.messages.size()));
    for (std::int32_t e = 0; e < log.NumberOfEntries(); ++e)
        ASSERT_EQ((Message{log.Key(e), log.TypeOfError(e), log.Message(e)}), expected.messages[e]) << e;
}

class LongTraceValidation : public ::testing::Test {
protected:
    RecordingDesktop desktop;
    // Declared after desktop and before trace, which are built from the members above them.
    cPerfIDData table{desktop};
    cTimingData trace{table, desktop};
};

// 2.4 million states: validated in many parts. Faults of every kind, a
// value shared by two PerfIDs, PerfIDs hidden, off the execution thread or
// met only near both ends of the trace (so its links span every part), and
// nesting that goes on across the parts, deeper than the stack holds right
// where the parts meet too.
TEST_F(LongTraceValidation, GivesWhatTheRulesGiveStateByState) {
    struct Case {
        double FaultRate;
        bool AutoHide;
        std::int32_t MaxDepth;
        bool DeepAtTheSeams;
    };
    // The second case has 3% faults, the third nests 70 deep, and the fourth puts deep nesting at
    // each 65536-state seam.
    const Case cases[] = {
        {0.0005, true, 6, false},
        {0.03, false, 12, false},  // more findings than the log keeps
        {0.0, true, 70, false},    // deeper than the stack
        {0.0, true, 6, true},
    };
    std::uint64_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(seed);
        TraceSpec spec;
        spec.States = 2'400'000;
        spec.PerfIDs = 12;
        spec.Seed = seed++;
        spec.FaultRate = c.FaultRate;
        spec.MaxDepth = c.MaxDepth;
        spec.RareShare = 0.00001;
        TraceGenerator::FillTable(table, spec.PerfIDs);
        table.SetAutoHide(c.AutoHide);
        // Hidden PerfID 4 and non-CPU PerfID 5 stay off the execution thread, yet keep their own
        // chains.
        table.Hide(4);
        table.SetCalcCpu(5, false);
        // PerfID 2's exit becomes PerfID 6's entry, so one value matches two PerfIDs.
        table.SetExitID(2, table.EntryID(6));
        // An extra PerfID appended after the generated ones; its states are placed by hand below.
        const std::int32_t ends = table.NumberOfPerfIDs();
        table.Add(ends);
        table.SetEntryID(ends, 0x7000);
        table.SetExitID(ends, 0x7001);

        std::vector<TraceState> states = TraceGenerator::Generate(spec);
        // Its entry near the start and its exits near the end make its links span the whole trace.
        states[3].data = 0x7000;
        states[spec.States - 3].data = 0x7001;
        states[spec.States - 2].data = 0x7001;  // a duplicate edge, far from its first state
        // An entry of PerfID 2, then 70 of PerfID 1 up to every place where
        // the parts may meet (the stack holds 64), then 60 exits.
        for (std::int32_t seam = 65536; c.DeepAtTheSeams && seam < spec.States; seam += 65536) {
            // Opens PerfID 2 just before the 70 nested entries of PerfID 1.
            states[seam - 71].data = table.EntryID(2);
            for (std::int32_t i = seam - 70; i < seam; ++i) states[i].data = table.EntryID(1);
            for (std::int32_t i = seam; i < seam + 60; ++i) states[i].data = table.ExitID(1);
        }
        TraceGenerator::AddTo(trace, states);
        // Copied before Refresh runs, for the reference in ExpectAsTheRulesSay.
        const cPerfIDData before(table);
        ExpectAsTheRulesSay(before, trace);
    }
}

}  // namespace
