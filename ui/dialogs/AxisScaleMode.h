#pragma once

#include <cstdint>

namespace PlotAxis {

// How a plot axis takes its range, as the plot window hands it to its chart:
// Automatic lets the chart choose it from the points, Fixed runs it from the
// limits set; any other value counts as Automatic.
enum AxisScaleMode : std::int32_t { Automatic = 0, Fixed = 1 };

}  // namespace PlotAxis
