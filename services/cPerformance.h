#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

class Desktop;

// A stopwatch on the high-resolution steady clock: start it, stop it, read
// the time between in milliseconds, show it in a message box, or measure the
// stopwatch's own overhead.
//
// Counter values are ticks of 100 ns since the stopwatch was created, kept as
// two 32-bit halves, and computed on as a fixed-point number with four
// decimals that ends at 922,337,203,685,477: nearly three years of ticks
// after the stopwatch's creation. A larger value raises OverflowError.
class cPerformance {
public:
    struct LargeInteger {
        std::uint32_t LowPart = 0;
        std::int32_t HighPart = 0;
    };

    using Clock = std::chrono::steady_clock;
    // The counter's ticks per second.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    // Reads the counter's ticks per second; the counter starts now. `Now`
    // reads the clock (the steady clock when none is given).
    explicit cPerformance(Desktop& desktop, std::function<Clock::time_point()> Now = {});

    // The average time in milliseconds of one StartCounter and StopCounter
    // pair, over 100 pairs; StartCount and StopCount keep the last pair.
    double Delay();
    void StartCounter();
    // Stops the watch (and reads TimeElapsed, dropping the value).
    void StopCounter();
    // (StopCount - StartCount) in milliseconds; negative after a start
    // without a stop. ZvrError when the clock reported no frequency.
    double TimeElapsed() const;
    // "Elapsed Time: <TimeElapsed> ms" (title "Elapsed Time").
    void ShowTimeElapsed();

    const LargeInteger& RawFrequency() const { return m_RawFrequency; }
    double Frequency() const { return m_Frequency; }
    const LargeInteger& StartCount() const { return m_StartCount; }
    const LargeInteger& StopCount() const { return m_StopCount; }
    bool CounterAvailable() const { return m_CounterAvailable; }

    // The counter value as the fixed-point number: LowPart read unsigned plus
    // HighPart times 2^32 (whole numbers, held exactly). OverflowError beyond
    // the fixed-point range.
    static double CounterToCurrency(const LargeInteger& Value);

private:
    LargeInteger QueryCounter() const;

    Desktop* m_Desktop;
    std::function<Clock::time_point()> m_Now;
    Clock::time_point m_Origin;
    LargeInteger m_RawFrequency;
    LargeInteger m_StartCount;
    LargeInteger m_StopCount;
    double m_Frequency = 0;
    bool m_CounterAvailable = false;
};
