/*
 * Forwards each ViewPortControl call to the viewport, one of its two markers or the timing data,
 * and passes the viewport's move notifications on to the controller. Marker calls pick their
 * marker by index. Notifications are dropped until SetController supplies a controller, so the
 * binding can exist before the controller that uses it.
 */
#include "ui/main/ViewPortBinding.h"

#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "ui/main/TimelineController.h"

// Only index 1 selects Marker1; every other index, including 0 or 3, selects Marker2.
cMarker& ViewPortBinding::Marker(int Index) const {
    return Index == 1 ? m_ViewPort.Marker1 : m_ViewPort.Marker2;
}

double ViewPortBinding::StartTime() const { return m_ViewPort.StartTime(); }
double ViewPortBinding::EndTime() const { return m_ViewPort.EndTime(); }
double ViewPortBinding::Width() const { return m_ViewPort.Width(); }
double ViewPortBinding::ZoomLevel() const { return m_ViewPort.ZoomLevel(); }
void ViewPortBinding::SetZoomLevel(double Percent) { m_ViewPort.SetZoomLevel(Percent); }
void ViewPortBinding::Move(double StartTime, double EndTime) { m_ViewPort.Move(StartTime, EndTime); }
void ViewPortBinding::ScrollLeft(double Percent) { m_ViewPort.ScrollLeft(Percent); }
void ViewPortBinding::ScrollRight(double Percent) { m_ViewPort.ScrollRight(Percent); }
void ViewPortBinding::Draw() { m_ViewPort.Draw(); }

// Drag selection belongs to the viewport itself, not to either marker.
bool ViewPortBinding::DragSelectInProgress() const { return m_ViewPort.DragSelectInProgress(); }
void ViewPortBinding::DragSelectStart(float x) { m_ViewPort.DragSelectStart(x); }
void ViewPortBinding::DragSelectUpdate(float x) { m_ViewPort.DragSelectUpdate(x); }
void ViewPortBinding::DragSelectEnd(float x) { m_ViewPort.DragSelectEnd(x); }

double ViewPortBinding::MarkerTime(int Index) const { return Marker(Index).Time(); }
std::int32_t ViewPortBinding::MarkerColor(int Index) const { return Marker(Index).Color(); }
bool ViewPortBinding::MarkerHitTest(int Index, float x) const { return Marker(Index).HitTest(x); }
bool ViewPortBinding::MarkerSelectInProgress(int Index) const { return Marker(Index).SelectInProgress(); }
void ViewPortBinding::MarkerSelectStart(int Index, float x) { Marker(Index).SelectStart(x); }
void ViewPortBinding::MarkerSelectUpdate(int Index, float x) { Marker(Index).SelectUpdate(x); }
void ViewPortBinding::MarkerSelectEnd(int Index, float x) { Marker(Index).SelectEnd(x); }
void ViewPortBinding::MarkerSnap(int Index, float x, float y) { Marker(Index).Snap(x, y); }

// The trace totals come from the timing data rather than from the viewport.
double ViewPortBinding::TotalTime() const { return m_TimingData.TotalTime(); }
std::int32_t ViewPortBinding::NumberOfStates() const { return m_TimingData.NumberOfStates(); }

// Without a controller the notification is ignored; the same holds for both marker notifications
// below.
void ViewPortBinding::Move() {
    if (m_Controller) m_Controller->ViewPortMove();
}
void ViewPortBinding::Marker1Move() {
    if (m_Controller) m_Controller->ViewPortMarker1Move();
}
void ViewPortBinding::Marker2Move() {
    if (m_Controller) m_Controller->ViewPortMarker2Move();
}
