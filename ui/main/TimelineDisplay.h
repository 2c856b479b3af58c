#pragma once

#include <cstdint>
#include <string>

// The status value fields of the main window.
enum class StatusField {
    Marker1Time,  // Label7
    Marker2Time,  // Label9
    DeltaTime,    // Label11
    StartTime,    // Label3
    EndTime,      // Label5
    Width,        // Label13
    TimePerDiv,   // Label19
    TotalTime,    // Label15
    TotalStates,  // Label17
};

struct RowScrollState {
    int Value = 0;
    int Minimum = 0;
    int Maximum = 0;
    int LargeChange = 0;
};

// The controls that the timeline handlers write: the status fields, the time
// scroll bar and the row scroll bar. The main window implements it; logic
// tests record it.
class TimelineDisplay {
public:
    virtual ~TimelineDisplay() = default;

    // Sets the field's text and repaints it at once.
    virtual void SetStatusText(StatusField Field, const std::string& Text) = 0;
    // Text colour of a field, RGB with red in the low byte.
    virtual void SetStatusColor(StatusField Field, std::int32_t Color) = 0;

    virtual void EnableTimeScroll(bool Enabled) = 0;
    virtual void SetTimeScrollChanges(int SmallChange, int LargeChange) = 0;
    // Sets the time scroll bar's value; a value that differs from the
    // current one raises its change handler before this returns.
    virtual void SetTimeScrollValue(int Value) = 0;

    virtual RowScrollState RowScroll() const = 0;
    // Sets the row scroll bar's value; its change handler moves the rows.
    virtual void SetRowScrollValue(int Value) = 0;
};
