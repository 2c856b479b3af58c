#pragma once

// A PerfID table, a trace and a recording desktop for the analysis tests.
// PerfID n has the entry ID 0x100 + n and the exit ID 0x80000100 + n.

#include "support/RecordingDesktop.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"

#include <cstdint>
#include <string>

struct AnalysisTrace {
    RecordingDesktop Desktop;
    cPerfIDData Table{Desktop};
    cTimingData Trace{Table, Desktop};

    explicit AnalysisTrace(int PerfIDs = 3) {
        for (int n = 0; n < PerfIDs; ++n) {
            Table.Add(n);
            Table.SetName(n, std::string(1, static_cast<char>('A' + n)));
            Table.SetEntryID(n, Entry(n));
        }
        Trace.Clear();
    }

    static std::int32_t Entry(int PerfID) { return 0x100 + PerfID; }
    static std::int32_t Exit(int PerfID) { return static_cast<std::int32_t>(0x80000100u + PerfID); }

    AnalysisTrace& Rise(int PerfID, double Time) { return State(Entry(PerfID), Time); }
    AnalysisTrace& Fall(int PerfID, double Time) { return State(Exit(PerfID), Time); }
    // A value that matches no PerfID.
    AnalysisTrace& Unknown(double Time) { return State(0x7777, Time); }
    AnalysisTrace& State(std::int32_t Value, double Time) {
        Trace.Add(Value, Time, 0);
        return *this;
    }

    cTimingData& Refresh() {
        Trace.Refresh();
        return Trace;
    }
};
