/*
 * Derives the row pitch in whole window pixels from a twips-per-pixel scale, nudged toward a pitch
 * that is also whole in device pixels, and converts row scroll positions between twips and pixels
 * with it.
 */
#include "ui/main/RowPitch.h"

#include "model/TimelineRows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double RowTwips = TimelineRows::RowHeightTwips;

bool WholeOnScreen(int Pixels, double DevicePixelRatio) {
    const double device = Pixels * DevicePixelRatio;
    return std::fabs(device - std::round(device)) < 1e-6;
}

}  // namespace

RowPitch::RowPitch(double TwipsPerPixel, double DevicePixelRatio) {
    const double ideal = TwipsPerPixel > 0 && std::isfinite(TwipsPerPixel) ? RowTwips / TwipsPerPixel : 24.0;
    const double ratio = DevicePixelRatio > 0 && std::isfinite(DevicePixelRatio) ? DevicePixelRatio : 1.0;
    const int nearest = static_cast<int>(std::clamp(std::round(ideal), 1.0, 10000.0));
    m_Pixels = nearest;
    // The nearer of the two neighbours at each distance first.
    for (int step = 1; step <= nearest / 8 && !WholeOnScreen(m_Pixels, ratio); ++step) {
        int first = nearest + step, second = nearest - step;
        if (std::fabs(second - ideal) < std::fabs(first - ideal)) std::swap(first, second);
        if (WholeOnScreen(first, ratio))
            m_Pixels = first;
        else if (WholeOnScreen(second, ratio))
            m_Pixels = second;
    }
}

int RowPitch::Px(double Twips) const {
    return static_cast<int>(std::clamp(std::round(Twips * m_Pixels / RowTwips), -1e9, 1e9));
}

double RowPitch::Twips(double Pixels) const { return Pixels * RowTwips / m_Pixels; }
