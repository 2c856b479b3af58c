/*
 * Checks cPerformance, a stopwatch that counts ticks of an injectable clock at ten million per
 * second and reports intervals in milliseconds. Counts travel as a LargeInteger made of an
 * unsigned low half and a signed high half. CounterToCurrency turns such a count into a double and
 * accepts only a fixed range. StartCounter and StopCounter each record a count, and TimeElapsed is
 * read from the last pair. ShowTimeElapsed reports through the desktop passed in, which
 * RecordingDesktop records.
 */
#include "services/cPerformance.h"

#include "model/Errors.h"
#include "model/NumberFormat.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

using LargeInteger = cPerformance::LargeInteger;
using namespace std::chrono_literals;

namespace {

// A clock the test moves by hand.
struct ManualClock {
    // Starts at the clock's zero point; tests move it forward to fake elapsed time.
    cPerformance::Clock::time_point Now{};
    std::function<cPerformance::Clock::time_point()> Reader() {
        // The lambda captures this, so the ManualClock must outlive the stopwatch that reads
        // through it.
        return [this] { return Now; };
    }
};

std::int64_t Ticks(const LargeInteger& Value) {
    // HighPart is taken as its 32 bits unsigned, shifted up and ORed with LowPart, so {5, 2} gives
    // 2·2^32 + 5 = 8589934597.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(Value.HighPart)) << 32 |
                                     Value.LowPart);
}

}  // namespace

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
    // The low half counts unsigned, so 0x80000000 gives +2147483648, and the high half counts
    // signed: {0xFFFFFFFF, -1} is −4294967296 + 4294967295 = −1. The last case is 214748·2^32 +
    // 1566804069 = 922337203685477.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(cPerformance::CounterToCurrency({c.Low, c.High}), c.Expected) << c.Low << " " << c.High;
}

TEST(cPerformance, CounterBeyondTheFixedPointRangeOverflows) {
    // One count past that last value, and both extremes of the high half, raise OverflowError
    // rather than giving a double.
    EXPECT_THROW(cPerformance::CounterToCurrency({0x5D638866u, 214748}), OverflowError);
    EXPECT_THROW(cPerformance::CounterToCurrency({0, 0x7FFFFFFF}), OverflowError);
    EXPECT_THROW(cPerformance::CounterToCurrency({0, std::int32_t(0x80000000u)}), OverflowError);
}

TEST(cPerformance, MeasuresForwardAndKeepsTheLastStop) {
    RecordingDesktop desktop;
    ManualClock clock;
    cPerformance watch(desktop, clock.Reader());
    EXPECT_TRUE(watch.CounterAvailable());
    // A start without a stop: the stop count is still 0.
    clock.Now += 5ms;
    watch.StartCounter();
    // StopCount is still its initial 0 while the start lies 5 ms in, so 0 − 5 ms reads as −5.
    EXPECT_NEAR(watch.TimeElapsed(), -5, 1e-12);

    clock.Now += 2ms;
    watch.StopCounter();
    // The start at 5 ms and the stop at 7 ms are 2 ms apart, and time passing after the stop
    // leaves that reading unchanged.
    EXPECT_NEAR(watch.TimeElapsed(), 2, 1e-12);
    clock.Now += 1s;
    EXPECT_NEAR(watch.TimeElapsed(), 2, 1e-12);  // readable again after the stop
    // No message box appears from measuring here.
    EXPECT_TRUE(desktop.Boxes.empty());
}

TEST(cPerformance, DelayLeavesTheCountsOfItsLastPass) {
    RecordingDesktop desktop;
    // Without a clock argument the stopwatch uses the real clock, so only bounds are checked.
    cPerformance watch(desktop);
    watch.StartCounter();
    watch.StopCounter();
    const LargeInteger firstStop = watch.StopCount();

    // Delay runs its own start and stop and leaves their counts. The new start therefore lies at
    // or after the first stop and not after the new stop.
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
    // The text must be "Elapsed Time: ", then TimeElapsed as NumberFormat::General prints it, then
    // " ms". The critical icon and the OK button are checked as given.
    watch.ShowTimeElapsed();
    ASSERT_EQ(desktop.Boxes.size(), 1u);
    const auto& box = desktop.Boxes[0];
    EXPECT_EQ(box.Title, "Elapsed Time");
    EXPECT_EQ(box.Icon, MsgIcon::Critical);
    EXPECT_EQ(box.Buttons, MsgButtons::OK);
    const std::string prefix = "Elapsed Time: ";
    ASSERT_EQ(box.Text.rfind(prefix, 0), 0u) << box.Text;
    ASSERT_GE(box.Text.size(), prefix.size() + 3);
    EXPECT_EQ(box.Text.substr(box.Text.size() - 3), " ms");
    const std::string number = box.Text.substr(prefix.size(), box.Text.size() - prefix.size() - 3);
    EXPECT_EQ(number, NumberFormat::General(watch.TimeElapsed()));
}

TEST(cPerformance, CountsTenMillionTicksPerSecond) {
    RecordingDesktop desktop;
    ManualClock clock;
    cPerformance watch(desktop, clock.Reader());
    EXPECT_EQ(Ticks(watch.RawFrequency()), 10'000'000);
    EXPECT_EQ(watch.Frequency(), 10'000'000.0);

    // Two seconds after creation gives 2 × 10,000,000 = 20,000,000 ticks at the start, and the
    // next 1500 µs add 15,000 ticks, which is 1.5 ms.
    clock.Now += 2s;
    watch.StartCounter();
    clock.Now += 1500us;
    watch.StopCounter();
    EXPECT_EQ(Ticks(watch.StartCount()), 20'000'000);  // counted from the stopwatch's creation
    EXPECT_EQ(Ticks(watch.StopCount()) - Ticks(watch.StartCount()), 15'000);
    EXPECT_NEAR(watch.TimeElapsed(), 1.5, 1e-12);
}

TEST(cPerformance, MeasuresAfterLongUptimeAndALongLife) {
    constexpr auto Day = 24h;
    const struct {
        cPerformance::Clock::duration Uptime;  // before the stopwatch is created
        cPerformance::Clock::duration Age;     // of the stopwatch at its start
    } cases[] = {
        {0s, 0s},
        {0s, 11 * Day},  // the counter of nanoseconds ran out after ten days
        {400 * Day, 0s},
        {400 * Day, 1000 * Day},
    };
    // Counts run from creation, so uptime before it drops out. Even 1000 days of age is
    // 864,000,000,000,000 ticks, still within the range CounterToCurrency accepts, and the 1.5 ms
    // reading must hold to 1e-9.
    for (const auto& c : cases) {
        RecordingDesktop desktop;
        ManualClock clock{cPerformance::Clock::time_point{} + c.Uptime};
        cPerformance watch(desktop, clock.Reader());
        clock.Now += c.Age;
        watch.StartCounter();
        clock.Now += 1500us;
        ASSERT_NO_THROW(watch.StopCounter());
        EXPECT_NEAR(watch.TimeElapsed(), 1.5, 1e-9) << c.Uptime.count() << " " << c.Age.count();
    }
}
