#pragma once

#include <cstdint>

class Desktop;

// A stopwatch on the high-resolution steady clock: start it, stop it, read
// the time between in milliseconds, show it in a message box, or measure the
// stopwatch's own overhead.
//
// Counter values are clock ticks since the process started, kept as two
// 32-bit halves, and computed on as a fixed-point number with four decimals
// that ends at 922,337,203,685,477 (ten days of nanosecond ticks); a larger
// value raises OverflowError.
class cPerformance {
public:
    struct LargeInteger {
        std::uint32_t LowPart = 0;
        std::int32_t HighPart = 0;
    };

    // Reads the clock's ticks per second.
    explicit cPerformance(Desktop& desktop);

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

    const LargeInteger& StartCount() const { return m_StartCount; }
    const LargeInteger& StopCount() const { return m_StopCount; }
    bool CounterAvailable() const { return m_CounterAvailable; }

    // The counter value as the fixed-point number: LowPart read unsigned plus
    // HighPart times 2^32 (whole numbers, held exactly). OverflowError beyond
    // the fixed-point range.
    static double CounterToCurrency(const LargeInteger& Value);

private:
    static LargeInteger QueryCounter();
    static LargeInteger QueryFrequency();

    Desktop* m_Desktop;
    LargeInteger m_RawFrequency;
    LargeInteger m_StartCount;
    LargeInteger m_StopCount;
    double m_Frequency = 0;
    bool m_CounterAvailable = false;
};
