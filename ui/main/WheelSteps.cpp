/*
 * Adds a turn to the kept rest and returns the whole steps it completes. At one step per notch,
 * turns of 60 and then 60 return 0 and then 1.
 */
#include "ui/main/WheelSteps.h"

#include <algorithm>
#include <climits>

int WheelSteps::Add(int Delta, int StepsPerNotch) {
    if ((Delta > 0 && m_Rest < 0) || (Delta < 0 && m_Rest > 0)) m_Rest = 0;
    m_Rest += static_cast<long long>(Delta) * StepsPerNotch;
    const long long steps = m_Rest / Notch;  // toward zero: the rest keeps its sign
    m_Rest -= steps * Notch;
    return static_cast<int>(std::clamp<long long>(steps, INT_MIN, INT_MAX));
}
