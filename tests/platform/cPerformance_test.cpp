/*
 * Tests cPerformance: turning a counter given as an unsigned low half and a signed high half into
 * a double within the currency range, raising OverflowError beyond it, timing from StartCounter to
 * StopCounter, Delay, and the box ShowTimeElapsed sends to the desktop. Each timing test passes a
 * RecordingDesktop, whose Boxes list what was shown.
 */
#include "platform/cPerformance.h"

#include "model/Errors.h"
#include "model/NumberFormat.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <string>

using LargeInteger = cPerformance::LargeInteger;

// The value is High times 2^32 plus Low, with Low never sign-extended: 0x80000000 gives
// 2147483648, and 0xFFFFFFFF with High -1 gives -1.
TEST(cPerformance, CounterToCurrencyReadsTheLowHalfUnsigned) {
    const struct {
        std::uint32_t Low;
        std::int32_t High;
        double Expected;
    } cases[] = {
        {0, 0, 0},
        {0, 1, 4294967296.0},
        {0x80000000u, 0, 2147483648.0},
        {0xFFFFFFFFu, 0, 4294967295.0},
        {5, 2, 8589934597.0},
        {0xFFFFFFFFu, -1, -1},
        {0x5D638865u, 214748, 922337203685477.0},  // the last value of the range
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(cPerformance::CounterToCurrency({c.Low, c.High}), c.Expected) << c.Low << " " << c.High;
}

// One past 922337203685477 throws, as do the largest and the most negative high halves.
TEST(cPerformance, CounterBeyondTheFixedPointRangeOverflows) {
    EXPECT_THROW(cPerformance::CounterToCurrency({0x5D638866u, 214748}), OverflowError);
    EXPECT_THROW(cPerformance::CounterToCurrency({0, 0x7FFFFFFF}), OverflowError);
    EXPECT_THROW(cPerformance::CounterToCurrency({0, std::int32_t(0x80000000u)}), OverflowError);
}

TEST(cPerformance, MeasuresForwardAndKeepsTheLastStop) {
    RecordingDesktop desktop;
    cPerformance watch(desktop);
    EXPECT_TRUE(watch.CounterAvailable());
    // A start without a stop: the stop count is still 0.
    watch.StartCounter();
    EXPECT_LT(watch.TimeElapsed(), 0);

    watch.StopCounter();
    const double elapsed = watch.TimeElapsed();
    EXPECT_GE(elapsed, 0);
    EXPECT_EQ(watch.TimeElapsed(), elapsed);  // readable again after the stop
    // Measuring shows no box; only ShowTimeElapsed does.
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST(cPerformance, DelayLeavesTheCountsOfItsLastPass) {
    RecordingDesktop desktop;
    cPerformance watch(desktop);
    watch.StartCounter();
    watch.StopCounter();
    const LargeInteger firstStop = watch.StopCount();

    // Delay replaces both counts with those of its last pass, so the new start lies at or after
    // the first stop.
    const double delay = watch.Delay();
    EXPECT_GE(delay, 0);
    EXPECT_LT(delay, 1000);
    const double start = cPerformance::CounterToCurrency(watch.StartCount());
    const double stop = cPerformance::CounterToCurrency(watch.StopCount());
    EXPECT_LE(start, stop);
    EXPECT_GE(start, cPerformance::CounterToCurrency(firstStop));
}

TEST(cPerformance, ShowTimeElapsedSaysTheTimeInMilliseconds) {
    RecordingDesktop desktop;
    cPerformance watch(desktop);
    watch.StartCounter();
    watch.StopCounter();
    watch.ShowTimeElapsed();
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    const auto& box = desktop.Boxes[0];
    EXPECT_EQ(box.Title, "Elapsed Time");
    EXPECT_EQ(box.Icon, MsgIcon::Critical);
    EXPECT_EQ(box.Buttons, MsgButtons::OK);
    const std::string prefix = "Elapsed Time: ";
    // The text must be the prefix, then the number as NumberFormat::General writes it, then " ms";
    // the middle is cut out and compared.
    ASSERT_EQ(box.Text.rfind(prefix, 0), 0u) << box.Text;
    ASSERT_GE(box.Text.size(), prefix.size() + 3);
    EXPECT_EQ(box.Text.substr(box.Text.size() - 3), " ms");
    const std::string number = box.Text.substr(prefix.size(), box.Text.size() - prefix.size() - 3);
    EXPECT_EQ(number, NumberFormat::General(watch.TimeElapsed()));
}
