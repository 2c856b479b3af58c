/*
 * Draws a marker's time as a dotted XOR line on the viewport's surface, so drawing it twice erases
 * it. Move erases the line, sets the time, redraws and refreshes. A mouse drag runs SelectStart,
 * SelectUpdate and SelectEnd, and Snap moves the marker to the nearest state of the PerfID under
 * the pointer.
 */
#include "model/cMarker.h"

#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/RasterSurface.h"

#include <algorithm>

void cMarker::Initialize(std::int32_t Color, cViewPort& ViewPort, RasterSurface& PictureBox) {
    m_Color = Color;
    m_ParentViewPort = &ViewPort;
    m_Picture = &PictureBox;
}

void cMarker::SetTime(double Time) {
    m_Time = Time;
    // SetTime only notifies the viewport and draws nothing; Move is the path that draws.
    if (m_ParentViewPort) m_ParentViewPort->MarkerMoved(*this);
}

void cMarker::SelectStart(float) { m_SelectInProgress = true; }

void cMarker::SelectEnd(float) { m_SelectInProgress = false; }

void cMarker::SelectUpdate(float x) {
    if (!m_SelectInProgress || !m_Picture) return;
    const float width = static_cast<float>(m_Picture->Width());
    float held = 0;
    // The pointer is held to the surface: with a width of 800, x -5 gives 0 and x 900 gives 800.
    if (x > width)
        held = width;
    else if (x >= 0)
        held = x;
    Move(m_ParentViewPort->Pixel2Us(held));
}

bool cMarker::HitTest(float x) const {
    if (!m_ParentViewPort) return false;
    const float p = m_ParentViewPort->Us2Pixel(m_Time);
    const float right = p + MarkerHitTolerancePx;
    const float left = p - MarkerHitTolerancePx;
    return right >= x && left <= x;
}

void cMarker::Snap(float x, float y) {
    if (!m_ParentViewPort) return;
    const cTimingData& data = m_ParentViewPort->TimingData();
    const std::int32_t perfID = m_ParentViewPort->Pixel2PerfID(y);
    if (perfID >= m_ParentViewPort->PerfIDData().NumberOfPerfIDs()) return;
    const std::int32_t n = data.NumberOfStates();
    const double t = m_ParentViewPort->Pixel2Us(x);
    const std::int32_t s = data.FindTimeByPerfID(t, perfID);
    if (s < n) {
        const std::int32_t q = data.PrevStateByPerfID(s);
        if (q < n) {
            const double after = data.Time(s) - t;
            const double before = t - data.Time(q);
            // The nearer of the two states wins, and a tie goes to the earlier one: states at 100
            // and 140 with the pointer at 120 give 100.
            Move(before <= after ? data.Time(q) : data.Time(s));
        } else {
            Move(data.Time(s));
        }
    } else if (data.PerfIDStateCount(perfID) > 0) {
        Move(data.Time(data.LastStateByPerfID(perfID)));
    }
}

void cMarker::Draw() {
    if (!m_ParentViewPort || !m_Picture) return;
    if (!(m_ParentViewPort->StartTime() <= m_Time && m_Time <= m_ParentViewPort->EndTime())) return;
    m_Picture->SetPen(static_cast<std::uint32_t>(m_Color), RasterSurface::PenMode::Xor,
                      RasterSurface::PenStyle::Dotted);
    // The view's end maps to the column just right of the surface: a marker
    // there is drawn in the last column, so that every marker in view shows.
    const int x = std::min(m_ParentViewPort->PixelX(m_Time), m_Picture->Width() - 1);
    m_Picture->MoveTo(x, 0);
    m_Picture->LineTo(x, m_Picture->Height());
}

void cMarker::Move(double NewTime) {
    // Erasing at the old time must come before SetTime. A marker that was out of view was never
    // drawn, and its Draw here draws nothing.
    Draw();
    SetTime(NewTime);
    Draw();
    if (m_Picture) m_Picture->Refresh();
}
