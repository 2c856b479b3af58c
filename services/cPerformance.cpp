/*
 * Implements the stopwatch on time since construction. Each reading is the injected clock's time
 * minus the origin, cut to 100 ns ticks and split into two 32-bit halves. CounterToCurrency joins
 * the halves back into a double and checks it against the fixed-point range. The frequency comes
 * from the fixed TicksPerSecond, so CounterAvailable is true and the frequency is nonzero.
 * StartCounter and StopCounter store the two readings that TimeElapsed and ShowTimeElapsed read;
 * Delay overwrites them.
 */
#include "services/cPerformance.h"

#include "model/Errors.h"
#include "model/NumberFormat.h"
#include "platform/Desktop.h"

#include <chrono>
#include <utility>

namespace {

// The fixed-point number's range (four decimals on 64 bits).
constexpr double MaxCurrency = 922337203685477.5807;
constexpr double MinCurrency = -922337203685477.5808;

double Currency(double Value) {
    if (Value > MaxCurrency || Value < MinCurrency) throw OverflowError("Overflow");
    return Value;
}

double Divide(double Numerator, double Denominator) {
    if (Denominator == 0) throw ZvrError("Division by zero");
    return Numerator / Denominator;
}

// Two's complement halves. For example, 5,000,000,000 ticks gives HighPart 1 and LowPart
// 705,032,704. A reading of -1 gives LowPart 0xFFFFFFFF and HighPart -1.
cPerformance::LargeInteger Split(std::int64_t Value) {
    const auto bits = static_cast<std::uint64_t>(Value);
    return {static_cast<std::uint32_t>(bits & 0xFFFFFFFFu), static_cast<std::int32_t>(bits >> 32)};
}

}  // namespace

cPerformance::cPerformance(Desktop& desktop, std::function<Clock::time_point()> Now)
    : m_Desktop(&desktop), m_Now(Now ? std::move(Now) : [] { return Clock::now(); }), m_Origin(m_Now()) {
    m_RawFrequency = Split(TicksPerSecond);
    m_CounterAvailable = m_RawFrequency.LowPart != 0 || m_RawFrequency.HighPart != 0;
    m_Frequency = CounterToCurrency(m_RawFrequency);
}

cPerformance::LargeInteger cPerformance::QueryCounter() const {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
    // duration_cast truncates, so any part of a reading under 100 ns is dropped.
    return Split(std::chrono::duration_cast<Tick>(m_Now() - m_Origin).count());
}

double cPerformance::CounterToCurrency(const LargeInteger& Value) {
    // HighPart is signed, so halves from a negative count come back negative: 4294967295 + (-1) *
    // 4294967296 = -1.
    return Currency(static_cast<double>(Value.LowPart) + static_cast<double>(Value.HighPart) * 4294967296.0);
}

double cPerformance::Delay() {
    double sum = 0;
    for (int i = 0; i < 100; ++i) {
        StartCounter();
        StopCounter();
        sum = Currency(sum + Currency(CounterToCurrency(m_StopCount) - CounterToCurrency(m_StartCount)));
    }
    // Example: an average of 3 ticks gives 3 / 10,000,000 * 1000 = 0.0003 ms.
    return Divide(sum / 100, m_Frequency) * 1000;
}

void cPerformance::StartCounter() { m_StartCount = QueryCounter(); }

void cPerformance::StopCounter() {
    m_StopCount = QueryCounter();
    // A stop still throws any OverflowError that converting the readings raises.
    static_cast<void>(TimeElapsed());
}

double cPerformance::TimeElapsed() const {
    // Example: start 0 and stop 25,000 ticks give 25,000 / 10,000,000 * 1000 = 2.5 ms.
    return Divide(Currency(CounterToCurrency(m_StopCount) - CounterToCurrency(m_StartCount)), m_Frequency) * 1000;
}

void cPerformance::ShowTimeElapsed() {
    m_Desktop->MessageBox("Elapsed Time: " + NumberFormat::General(TimeElapsed()) + " ms", "Elapsed Time",
                          MsgIcon::Critical, MsgButtons::OK);
}
