#pragma once

#include <cstdint>

// What the main window's timeline handlers use of the viewport, its two
// markers (1 and 2) and the trace. ViewPortBinding implements it over the
// real viewport; logic tests use a fake.
class ViewPortControl {
public:
    virtual ~ViewPortControl() = default;

    virtual double StartTime() const = 0;
    virtual double EndTime() const = 0;
    virtual double Width() const = 0;
    virtual double ZoomLevel() const = 0;
    virtual void SetZoomLevel(double Percent) = 0;
    virtual void Move(double StartTime, double EndTime) = 0;
    virtual void ScrollLeft(double Percent) = 0;
    virtual void ScrollRight(double Percent) = 0;
    virtual void Draw() = 0;

    virtual bool DragSelectInProgress() const = 0;
    virtual void DragSelectStart(float x) = 0;
    virtual void DragSelectUpdate(float x) = 0;
    virtual void DragSelectEnd(float x) = 0;

    virtual double MarkerTime(int Marker) const = 0;
    virtual std::int32_t MarkerColor(int Marker) const = 0;
    virtual bool MarkerHitTest(int Marker, float x) const = 0;
    virtual bool MarkerSelectInProgress(int Marker) const = 0;
    virtual void MarkerSelectStart(int Marker, float x) = 0;
    virtual void MarkerSelectUpdate(int Marker, float x) = 0;
    virtual void MarkerSelectEnd(int Marker, float x) = 0;
    virtual void MarkerSnap(int Marker, float x, float y) = 0;

    // The trace.
    virtual double TotalTime() const = 0;
    virtual std::int32_t NumberOfStates() const = 0;
};
