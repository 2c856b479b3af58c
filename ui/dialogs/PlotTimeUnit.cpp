/*
 * Example: 2500 us picks milliseconds, with a scale of 1000.
 */
#include "ui/dialogs/PlotTimeUnit.h"

PlotTimeUnit PlotTimeUnit::For(double ReferenceUs) {
    if (ReferenceUs >= 1000000) return {1000000, "Time in Seconds"};
    if (ReferenceUs >= 1000) return {1000, "Time in Milliseconds"};
    return {1, "Time in Microseconds"};
}
