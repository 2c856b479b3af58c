#pragma once

#include <cstdint>

class cViewPort;
class RasterSurface;

// One measuring marker of the timeline: a colour and a time in microseconds
// (not held to the view or the trace). The user drags it, snaps it to an
// edge of the trace under the pointer, or other commands set its time.
//
// Setting Time notifies the owning viewport, which raises Marker1Move or
// Marker2Move; it does not redraw. Move and the drag redraw only the
// marker's own XOR line. Owned by its cViewPort, which initializes it.
class cMarker {
public:
    static constexpr float MarkerHitTolerancePx = 2.0f;

    void Initialize(std::int32_t Color, cViewPort& ViewPort, RasterSurface& PictureBox);

    // Stored only; nothing is redrawn.
    std::int32_t Color() const { return m_Color; }
    void SetColor(std::int32_t Color) { m_Color = Color; }

    double Time() const { return m_Time; }
    // Stores the time and notifies the viewport, also for an unchanged time.
    void SetTime(double Time);

    bool SelectInProgress() const { return m_SelectInProgress; }
    void SelectStart(float x);
    // While dragged: moves to the time under x, held to the surface's edges.
    void SelectUpdate(float x);
    void SelectEnd(float x);

    // True when x lies within 2 pixels of the marker's line.
    bool HitTest(float x) const;
    // Moves to the nearer edge of the PerfID row under (x, y); nothing when
    // there is no row there or its PerfID has no state. Ties go to the
    // earlier edge.
    void Snap(float x, float y);

    // XOR line across the surface when the time lies in the view (bounds
    // included; at the view's end in the surface's last column); drawn a
    // second time it erases itself.
    void Draw();
    // Erases the line, sets Time, draws it again and refreshes the surface.
    void Move(double NewTime);

private:
    bool m_SelectInProgress = false;
    double m_Time = 0;
    std::int32_t m_Color = 0;
    cViewPort* m_ParentViewPort = nullptr;
    RasterSurface* m_Picture = nullptr;
};
