#pragma once

#include <cstdint>
#include <string>

class TimelineDisplay;
class ViewPortControl;

enum class TimelineKey { PageUp, PageDown, Left, Right, Up, Down, Other };
enum class MouseButton { Left, Right, Middle, Other };

struct KeyModifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    // Ctrl held, Shift and Alt not.
    bool ExactlyCtrl() const { return Ctrl && !Shift && !Alt; }
};

// The main window's side of the timeline: turns the scroll bars, the keys
// and the mouse on the trace surface into calls on the viewport, and keeps
// the time scroll bar and the status fields in step with the viewport's
// notifications. Free of any window toolkit.
class TimelineController {
public:
    static constexpr int HScrollRange = 32767;
    static constexpr double ScrollStepPercent = 10;
    static constexpr double ScrollPagePercent = 50;
    static constexpr double ZoomStepFactor = 2;

    TimelineController(ViewPortControl& ViewPort, TimelineDisplay& Display);

    // Digit grouping of the state count ("12,345"); "," unless set.
    void SetGroupSeparator(std::string Separator) { m_GroupSeparator = std::move(Separator); }

    // The viewport's notifications.
    void ViewPortMove();
    void ViewPortMarker1Move();
    void ViewPortMarker2Move();

    // The time scroll bar: its value changed; its thumb is being dragged;
    // its thumb was released at Position (before any change that follows).
    void HScrollChange(int Value);
    void HScrollScroll();
    void HScrollRelease(int Position);

    void KeyDown(TimelineKey Key);

    // The mouse on the trace surface, x and y in its pixels.
    void MouseDown(MouseButton Button, KeyModifiers Modifiers, float x, float y);
    void MouseMove(float x, float y);
    void MouseUp(MouseButton Button, KeyModifiers Modifiers, float x, float y);

    // View > Zoom In, Zoom Out and Zoom 100%.
    void ZoomIn();
    void ZoomOut();
    void Zoom100();

    int HScrollPosition() const { return m_HScrollPosition; }
    bool HScrollDragging() const { return m_HScrollDragging; }
    int HScrollSmallChange() const { return m_HScrollSmallChange; }
    int HScrollLargeChange() const { return m_HScrollLargeChange; }

    // The whole-number text of a count with digit grouping.
    static std::string GroupDigits(std::int64_t Value, const std::string& Separator);

private:
    void MarkerMoved(int Marker);

    ViewPortControl& m_ViewPort;
    TimelineDisplay& m_Display;
    std::string m_GroupSeparator = ",";
    int m_HScrollPosition = 0;
    bool m_HScrollDragging = false;
    int m_HScrollSmallChange = 1;
    int m_HScrollLargeChange = 1;
};
