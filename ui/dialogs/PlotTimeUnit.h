#pragma once

#include <cstdint>
#include <string>

// The unit of a time axis of a plot, chosen by a reference time: seconds
// from 1000000 us on, milliseconds from 1000 us on, else microseconds.
struct PlotTimeUnit {
    std::int32_t Scale;  // microseconds per unit
    std::string Title;   // the axis title

    static PlotTimeUnit For(double ReferenceUs);
};
