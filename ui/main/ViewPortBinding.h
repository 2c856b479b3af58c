/*
 * Declares the adapter that serves both directions between the timeline controller and the
 * viewport: ViewPortControl for the calls going out, and cViewPortEvents for the notifications
 * coming back.
 */
#pragma once

#include "model/cMarker.h"
#include "model/cViewPortEvents.h"
#include "ui/main/ViewPortControl.h"

class TimelineController;
class cTimingData;
class cViewPort;

// Binds the timeline controller to the real viewport: the controller's calls
// go to the viewport and its markers, and the viewport's notifications go
// to the controller.
class ViewPortBinding : public ViewPortControl, public cViewPortEvents {
public:
    // Holds references only, so the viewport and timing data must outlive the binding; the
    // controller starts unset.
    ViewPortBinding(cViewPort& ViewPort, cTimingData& TimingData)
        : m_ViewPort(ViewPort), m_TimingData(TimingData) {}

    // May be called after construction, or with null to stop notifications; the controller is not
    // owned.
    void SetController(TimelineController* Controller) { m_Controller = Controller; }

    // ViewPortControl
    double StartTime() const override;
    double EndTime() const override;
    double Width() const override;
    double ZoomLevel() const override;
    void SetZoomLevel(double Percent) override;
    void Move(double StartTime, double EndTime) override;
    void ScrollLeft(double Percent) override;
    void ScrollRight(double Percent) override;
    void Draw() override;
    bool DragSelectInProgress() const override;
    void DragSelectStart(float x) override;
    void DragSelectUpdate(float x) override;
    void DragSelectEnd(float x) override;
    double MarkerTime(int Marker) const override;
    std::int32_t MarkerColor(int Marker) const override;
    bool MarkerHitTest(int Marker, float x) const override;
    bool MarkerSelectInProgress(int Marker) const override;
    void MarkerSelectStart(int Marker, float x) override;
    void MarkerSelectUpdate(int Marker, float x) override;
    void MarkerSelectEnd(int Marker, float x) override;
    void MarkerSnap(int Marker, float x, float y) override;
    double TotalTime() const override;
    std::int32_t NumberOfStates() const override;

    // cViewPortEvents
    void Move() override;
    void Marker1Move() override;
    void Marker2Move() override;

private:
    // Returns a reference into the viewport's marker members; any index but 1 means Marker2.
    cMarker& Marker(int Index) const;

    cViewPort& m_ViewPort;
    cTimingData& m_TimingData;
    // Non-owning; null until SetController, and while null the notifications do nothing.
    TimelineController* m_Controller = nullptr;
};
