#pragma once

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A PerfID table and a trace bound to it, with short ways to fill both.
class TimingFixture : public ::testing::Test {
protected:
    // A PerfID with the entry ID given and bit 31 set for its exit.
    std::int32_t AddPerfID(const std::string& name, std::int32_t entry, bool calcCpu = true) {
        const std::int32_t p = table.NumberOfPerfIDs();
        table.Add(p);
        table.SetName(p, name);
        table.SetEntryID(p, entry);
        table.SetCalcCpu(p, calcCpu);
        return p;
    }
    static std::int32_t Exit(std::int32_t entry) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry) | 0x80000000u);
    }
    // Replaces the trace by these (marker, absolute time) states and validates it.
    void Trace(const std::vector<std::pair<std::int32_t, double>>& states) {
        timing.Clear();
        for (const auto& [value, time] : states) timing.Add(value, time, 0);
        timing.Refresh();
    }

    RecordingDesktop desktop;
    cPerfIDData table{desktop};
    cTimingData timing{table, desktop};
};
