#pragma once

#include <algorithm>
#include <cstdint>

// How a run of pushes and pops changes the depth of a bounded stack (a push
// on a full stack and a pop on an empty one change nothing), as a function of
// the depth before the run: min(High, max(Low, depth + Shift)). Such
// functions stay of that form when one more push or pop is composed after
// them, so a run's map is built one step at a time and applied to any depth.
struct StackDepthMap {
    std::int64_t Shift = 0;
    std::int64_t Low = -(std::int64_t{1} << 40);
    std::int64_t High = std::int64_t{1} << 40;

    void Push(std::int64_t Limit) {
        ++Shift;
        ++Low;
        High = std::min(Limit, High + 1);
    }
    void Pop() {
        --Shift;
        Low = std::max<std::int64_t>(0, Low - 1);
        High = std::max<std::int64_t>(0, High - 1);
    }
    std::int64_t operator()(std::int64_t Depth) const { return std::min(High, std::max(Low, Depth + Shift)); }
};
