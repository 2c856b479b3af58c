#include "model/TimeAxis.h"

#include <cmath>
#include <limits>

// Starts at the time of the column's right edge, widens a bracket around it
// until the column test holds at one end and fails at the other, then
// halves the bracket down to two neighbouring doubles.
double TimeAxis::ColumnLimit(int Column) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double largest = std::numeric_limits<double>::max();
    if (AtOrLeftOf(largest, Column)) return inf;
    if (!AtOrLeftOf(-largest, Column)) return -largest;
    double guess = m_PixelsPerUs > 0 ? m_StartTime + (Column + 0.5) / m_PixelsPerUs : m_StartTime;
    if (!std::isfinite(guess)) guess = 0;
    double step = std::max(std::fabs(guess) * 1e-15, 1e-300);
    double lo;  // the test holds
    double hi;  // the test fails
    auto held = [](double v) { return std::fmax(std::fmin(v, largest), -largest); };
    if (AtOrLeftOf(guess, Column)) {
        lo = guess;
        hi = held(guess + step);
        while (AtOrLeftOf(hi, Column)) {
            lo = hi;
            step *= 2;
            hi = held(guess + step);
        }
    } else {
        hi = guess;
        lo = held(guess - step);
        while (!AtOrLeftOf(lo, Column)) {
            hi = lo;
            step *= 2;
            lo = held(guess - step);
        }
    }
    for (;;) {
        const double mid = lo / 2 + hi / 2;
        if (!(mid > lo && mid < hi)) break;
        if (AtOrLeftOf(mid, Column))
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}
