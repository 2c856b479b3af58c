/*
 * Translates scroll bar, key and mouse input on the timeline into ViewPortControl calls, and
 * writes the viewport's state back to the TimelineDisplay's time scroll bar and status fields.
 * ViewPortMove stores the scroll position it sets in m_HScrollPosition, and HScrollChange compares
 * each new value against that position to tell a drag, a page or a step apart. HScrollScroll marks
 * a drag, which HScrollRelease or the next change ends. The marker callbacks refresh the marker
 * and delta times, and GroupDigits formats the state count.
 */
#include "ui/main/TimelineController.h"

#include "model/Module1.h"
#include "ui/main/TimelineDisplay.h"
#include "ui/main/ViewPortControl.h"

#include <algorithm>
#include <cmath>

namespace {

// A scroll position from a ratio that may be out of range or not finite.
int ClampedPosition(double Value, int Maximum) {
    // NaN, as from 0/0, gives 0; infinities and out-of-range values clamp to 0 or Maximum before
    // the floor.
    if (std::isnan(Value)) return 0;
    return static_cast<int>(std::floor(std::clamp(Value, 0.0, static_cast<double>(Maximum))));
}

}  // namespace

TimelineController::TimelineController(ViewPortControl& ViewPort, TimelineDisplay& Display)
    : m_ViewPort(ViewPort), m_Display(Display) {}

void TimelineController::ViewPortMove() {
    const double width = m_ViewPort.Width();
    const double start = m_ViewPort.StartTime();
    const double total = m_ViewPort.TotalTime();

    if (m_ViewPort.ZoomLevel() == 100) {
        m_Display.EnableTimeScroll(false);
    } else {
        m_Display.EnableTimeScroll(true);
        // The share of the range that the view covers sets the page size: a view a tenth of the
        // trace gives a tenth of HScrollRange. Below 2 the changes are held at 2 and 1, so neither
        // becomes zero.
        const int share = ClampedPosition(width / total * HScrollRange, HScrollRange);
        if (share < 2) {
            m_HScrollLargeChange = 2;
            m_HScrollSmallChange = 1;
        } else {
            m_HScrollLargeChange = share;
            m_HScrollSmallChange = static_cast<int>(std::nearbyint(share / 2.0));
        }
        m_Display.SetTimeScrollChanges(m_HScrollSmallChange, m_HScrollLargeChange);
        // A view that reaches past the trace's end (a trace that starts after
        // 0) would stand beyond the range: the thumb stays at its end.
        m_HScrollPosition = ClampedPosition(start / (total - width) * HScrollRange, HScrollRange);
        m_Display.SetTimeScrollValue(m_HScrollPosition);
    }

    m_Display.SetStatusText(StatusField::StartTime, FormatTime(start));
    m_Display.SetStatusText(StatusField::EndTime, FormatTime(m_ViewPort.EndTime()));
    m_Display.SetStatusText(StatusField::Width, FormatTime(width));
    m_Display.SetStatusText(StatusField::TimePerDiv, FormatTime(width / 100));
    m_Display.SetStatusText(StatusField::TotalTime, FormatTime(total));
    m_Display.SetStatusText(StatusField::TotalStates,
                            GroupDigits(m_ViewPort.NumberOfStates(), m_GroupSeparator));
}

void TimelineController::ViewPortMarker1Move() { MarkerMoved(1); }

void TimelineController::ViewPortMarker2Move() { MarkerMoved(2); }

void TimelineController::MarkerMoved(int Marker) {
    // The delta is absolute, so it reads the same whichever marker lies first.
    const StatusField field = Marker == 1 ? StatusField::Marker1Time : StatusField::Marker2Time;
    m_Display.SetStatusColor(field, m_ViewPort.MarkerColor(Marker));
    m_Display.SetStatusText(field, FormatTime(m_ViewPort.MarkerTime(Marker)));
    m_Display.SetStatusText(StatusField::DeltaTime,
                            FormatTime(std::fabs(m_ViewPort.MarkerTime(1) - m_ViewPort.MarkerTime(2))));
}

void TimelineController::HScrollScroll() { m_HScrollDragging = true; }

void TimelineController::HScrollRelease(int Position) {
    // Released where it began: no change follows, so the drag ends here.
    if (Position == m_HScrollPosition) m_HScrollDragging = false;
}

void TimelineController::HScrollChange(int Value) {
    const int position = m_HScrollPosition;
    // Only ViewPortMove assigns m_HScrollPosition, so a value equal to it means the bar has not
    // moved.
    if (Value == position) return;

    if (m_HScrollDragging) {
        m_HScrollDragging = false;
        const double width = m_ViewPort.Width();
        // The inverse of the position formula in ViewPortMove: Value over HScrollRange of the
        // scrollable span, total minus width.
        const double start = (m_ViewPort.TotalTime() - width) / HScrollRange * Value;
        m_ViewPort.Move(start, start + width);
    } else if (Value > position + m_HScrollSmallChange) {
        m_ViewPort.ScrollRight(ScrollPagePercent);
    } else if (Value < position - m_HScrollSmallChange) {
        m_ViewPort.ScrollLeft(ScrollPagePercent);
    } else if (Value > position) {
        m_ViewPort.ScrollRight(ScrollStepPercent);
    } else {
        m_ViewPort.ScrollLeft(ScrollStepPercent);
    }
    m_ViewPort.Draw();
}

void TimelineController::KeyDown(TimelineKey Key) {
    switch (Key) {
    case TimelineKey::PageUp: {
        const RowScrollState rows = m_Display.RowScroll();
        // Clamped so that a page near either end stops at the bar's limits instead of leaving its
        // range.
        m_Display.SetRowScrollValue(std::max(rows.Minimum, rows.Value - rows.LargeChange));
        break;
    }
    case TimelineKey::PageDown: {
        const RowScrollState rows = m_Display.RowScroll();
        m_Display.SetRowScrollValue(std::min(rows.Maximum, rows.Value + rows.LargeChange));
        break;
    }
    case TimelineKey::Left:
        m_ViewPort.ScrollLeft(ScrollStepPercent);
        m_ViewPort.Draw();
        break;
    case TimelineKey::Right:
        m_ViewPort.ScrollRight(ScrollStepPercent);
        m_ViewPort.Draw();
        break;
    case TimelineKey::Up: ZoomOut(); break;
    case TimelineKey::Down: ZoomIn(); break;
    case TimelineKey::Other: break;
    }
}

void TimelineController::ZoomIn() {
    // The zoom level is divided by ZoomStepFactor to zoom in and multiplied by it to zoom out;
    // both redraw at once.
    m_ViewPort.SetZoomLevel(m_ViewPort.ZoomLevel() / ZoomStepFactor);
    m_ViewPort.Draw();
}

void TimelineController::ZoomOut() {
    m_ViewPort.SetZoomLevel(m_ViewPort.ZoomLevel() * ZoomStepFactor);
    m_ViewPort.Draw();
}

void TimelineController::Zoom100() {
    m_ViewPort.SetZoomLevel(100);
    m_ViewPort.Draw();
}

void TimelineController::MouseDown(MouseButton Button, KeyModifiers Modifiers, float x, float) {
    // Only the left button starts an action; an exactly-Ctrl click is left to MouseUp, which snaps
    // marker 1. Marker 1 is hit-tested first, so it wins where both markers lie under x.
    if (Button != MouseButton::Left || Modifiers.ExactlyCtrl()) return;
    if (m_ViewPort.MarkerHitTest(1, x)) {
        m_ViewPort.MarkerSelectStart(1, x);
    } else if (m_ViewPort.MarkerHitTest(2, x)) {
        m_ViewPort.MarkerSelectStart(2, x);
    } else {
        m_ViewPort.DragSelectStart(x);
    }
}

void TimelineController::MouseMove(float x, float) {
    // Updates the first action in progress, checked in the same order as in MouseDown.
    if (m_ViewPort.MarkerSelectInProgress(1)) {
        m_ViewPort.MarkerSelectUpdate(1, x);
    } else if (m_ViewPort.MarkerSelectInProgress(2)) {
        m_ViewPort.MarkerSelectUpdate(2, x);
    } else if (m_ViewPort.DragSelectInProgress()) {
        m_ViewPort.DragSelectUpdate(x);
    }
}

void TimelineController::MouseUp(MouseButton Button, KeyModifiers Modifiers, float x, float y) {
    switch (Button) {
    case MouseButton::Left:
        if (m_ViewPort.MarkerSelectInProgress(1)) {
            m_ViewPort.MarkerSelectEnd(1, x);
        } else if (m_ViewPort.MarkerSelectInProgress(2)) {
            m_ViewPort.MarkerSelectEnd(2, x);
        } else if (m_ViewPort.DragSelectInProgress()) {
            m_ViewPort.DragSelectEnd(x);
        } else if (Modifiers.ExactlyCtrl()) {
            m_ViewPort.MarkerSnap(1, x, y);
        }
        break;
    case MouseButton::Right:
        if (Modifiers.ExactlyCtrl()) {
            m_ViewPort.MarkerSnap(2, x, y);
        } else {
            ZoomOut();
        }
        break;
    case MouseButton::Middle:
    case MouseButton::Other: break;
    }
}

std::string TimelineController::GroupDigits(std::int64_t Value, const std::string& Separator) {
    const std::string digits = std::to_string(Value);
    // For example, -1234567 with "," gives "-1,234,567": a separator goes before each digit after
    // the first whose count of remaining digits, itself included, is a multiple of 3.
    const std::size_t first = Value < 0 ? 1 : 0;  // the first digit, after the sign
    std::string text = digits.substr(0, first);
    for (std::size_t i = first; i < digits.size(); ++i) {
        if (i > first && (digits.size() - i) % 3 == 0) text += Separator;
        text += digits[i];
    }
    return text;
}
