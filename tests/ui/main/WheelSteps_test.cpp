#include "ui/main/WheelSteps.h"

#include <gtest/gtest.h>

#include <vector>

// Turns in a row, three steps a notch: whole steps as soon as the turns
// add up to them, the rest kept; a turn the other way starts afresh.
TEST(WheelSteps, TurnsAddUpToWholeSteps) {
    const struct {
        const char* Name;
        std::vector<int> Turns;
        std::vector<int> Steps;
    } cases[] = {
        {"a notch", {120}, {3}},
        {"a notch up", {-120}, {-3}},
        {"two notches at once", {240}, {6}},
        {"fifths of a notch", {24, 24, 24, 24, 24}, {0, 1, 0, 1, 1}},
        {"fifths up", {-24, -24, -24, -24, -24}, {0, -1, 0, -1, -1}},
        {"thirds of a notch", {40, 40, 40}, {1, 1, 1}},
        {"tenths of a step", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"the rest dropped by a turn back", {30, -30, -20}, {0, 0, -1}},
        {"a notch after fifths", {24, 120}, {0, 3}},
    };
    for (const auto& c : cases) {
        WheelSteps wheel;
        std::vector<int> steps;
        for (const int turn : c.Turns) steps.push_back(wheel.Add(turn, 3));
        EXPECT_EQ(steps, c.Steps) << c.Name;
    }
}

TEST(WheelSteps, APageANotchAndTheRestPending) {
    WheelSteps wheel;
    EXPECT_EQ(wheel.Add(120, 16), 16);
    EXPECT_EQ(wheel.Pending(), 0);
    EXPECT_EQ(wheel.Add(24, 16), 3);  // 3.2 steps
    EXPECT_EQ(wheel.Pending(), 1);
    wheel.Drop();
    EXPECT_EQ(wheel.Pending(), 0);
    EXPECT_EQ(wheel.Add(-7, 16), 0);
    EXPECT_EQ(wheel.Pending(), -1);
    EXPECT_EQ(wheel.Add(0, 16), 0);
    EXPECT_EQ(wheel.Pending(), -1);
}
