#pragma once

// Receives the viewport's notifications, synchronously: each handler runs to
// its end inside the call that raised it.
class cViewPortEvents {
public:
    virtual ~cViewPortEvents() = default;
    // The visible time window changed (raised at the end of every Move).
    virtual void Move() {}
    // Marker 1 (marker 2) was given a time.
    virtual void Marker1Move() {}
    virtual void Marker2Move() {}
};
