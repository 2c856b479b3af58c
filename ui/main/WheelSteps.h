#pragma once

// Turns of the wheel, in eighths of a degree (a notch is 120), added up into
// whole steps: a notch moves StepsPerNotch steps, and turns below a notch (a
// touchpad, a fine wheel) move nothing until they add up to a whole step,
// whose rest is kept for the next turn. A turn the other way drops the rest.
class WheelSteps {
public:
    static constexpr int Notch = 120;

    // The whole steps, signed as Delta, that the turn Delta completes.
    int Add(int Delta, int StepsPerNotch);
    // Whether the turns so far leave a part of a step, and which way.
    int Pending() const { return (m_Rest > 0) - (m_Rest < 0); }
    void Drop() { m_Rest = 0; }

private:
    long long m_Rest = 0;  // in 1/Notch of a step
};
