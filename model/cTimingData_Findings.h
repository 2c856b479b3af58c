#pragma once

// The findings of the validation, shared by its parts
// (cTimingData_Validate.cpp, cTimingData_Nesting.cpp).
#include "model/cErrorLog.h"
#include "model/cTimingData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A message of the validation: its state, what was found and, for an invalid
// falling edge, the PerfID on top of the stack.
struct cTimingData::Finding {
    enum Kind : std::uint8_t { NoMatch, DuplicateEdge, InvalidFallingEdge };  // in the order of one state's
    std::int32_t State;
    Kind What;
    std::uint8_t Top;
    bool operator<(const Finding& other) const {
        return State != other.State ? State < other.State : What < other.What;
    }
};

// Findings in state order: the first ones, as many as the log keeps, and the
// count of all by type.
struct cTimingData::Findings {
    std::vector<Finding> Kept;
    std::int64_t Errors = 0;
    std::int64_t Warnings = 0;
    void Add(Finding finding, bool error) {
        (error ? Errors : Warnings)++;
        if (Kept.size() < static_cast<std::size_t>(cErrorLog::MaxErrorLogEntries)) Kept.push_back(finding);
    }
    // Adds the findings of states after these: their counts, and their kept
    // ones as far as the log has room.
    void Append(const Findings& Later) {
        Errors += Later.Errors;
        Warnings += Later.Warnings;
        const std::size_t take =
            std::min(static_cast<std::size_t>(cErrorLog::MaxErrorLogEntries) - Kept.size(), Later.Kept.size());
        Kept.insert(Kept.end(), Later.Kept.begin(), Later.Kept.begin() + static_cast<std::ptrdiff_t>(take));
    }
};
