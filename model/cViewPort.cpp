/*
 * cViewPort keeps a window of trace time, from m_StartTime to m_EndTime, and maps it onto the
 * picture's pixels. Zooming, scrolling, going to a time and drag-selecting all reduce to Move,
 * which holds the window within the trace. Initialize registers a callback with the timing data's
 * readers so that each validated trace prepares m_Chains. Draw then follows those chains for the
 * renderer and completes them after the picture refreshes. The drag rubber band is drawn with an
 * XOR pen, so drawing it twice erases it.
 */
#include "model/cViewPort.h"

#include "model/FlatChains.h"
#include "model/Module1.h"
#include "model/TimeAxis.h"
#include "model/TimelineRenderer.h"
#include "model/TimelineRuler.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPortEvents.h"
#include "platform/Desktop.h"
#include "platform/ParallelChunks.h"
#include "platform/RasterSurface.h"

#include <algorithm>
#include <cmath>
#include <string>

cViewPort::cViewPort(cTimingData& TimingData, cPerfIDData& PerfIDData, Desktop& desktop)
    : m_TimingData(TimingData),
      m_PerfIDData(PerfIDData),
      m_Desktop(desktop),
      m_Workers(std::make_unique<ParallelChunks>()) {}

cViewPort::~cViewPort() {
    // Only a view that went through Initialize was registered with the readers, so only that view
    // is forgotten.
    if (m_Picture) m_TimingData.Readers().Forget(this);
}

void cViewPort::Initialize(RasterSurface& PictureBox, TimelineLabels& Labels,
                           TimelineRuler& Ruler) {
    // Registers only on the first Initialize, while m_Picture is still null, so calling it again
    // keeps a single registration.
    if (!m_Picture)
        m_TimingData.Readers().Tell(
            this, [this](const cTimingData& Validated) { FlatChains::Prepare(m_Chains, m_TimingData, Validated); });
    m_Picture = &PictureBox;
    m_Renderer = std::make_unique<TimelineRenderer>(PictureBox, *m_Workers);
    m_Labels = &Labels;
    m_Ruler = &Ruler;
    Marker1.Initialize(0x0000FF, *this, PictureBox);
    Marker2.Initialize(0xFF0000, *this, PictureBox);
}

void cViewPort::Reset() {
    Move(m_TimingData.StartTime(), m_TimingData.EndTime());
    Marker1.Move(m_TimingData.StartTime());
    Marker2.Move(m_TimingData.EndTime());
    Draw();
}

void cViewPort::EnableDrawExecThread(bool Enable) {
    m_DrawExecThread = Enable;
    Draw();
}

void cViewPort::SetWidth(double Value) {
    const double mid = (m_StartTime + m_EndTime) / 2;
    // Keeps the centre. For example, a view of 100..300 with Value 50 asks Move for 175..225.
    Move(mid - Value / 2, mid + Value / 2);
}

void cViewPort::Move(double StartTime, double EndTime) {
    const double s0 = m_TimingData.StartTime();
    const double total = m_TimingData.TotalTime();
    // A time that is not a number cannot place a view: keep the current one.
    // Infinite and huge times are held far outside the trace, where the
    // arithmetic below still resolves the smallest width.
    if (std::isnan(StartTime) || std::isnan(EndTime)) {
        StartTime = m_StartTime;
        EndTime = m_EndTime;
    }
    // The limit is at least 1e15, or twice the larger magnitude of start and total. Clamping
    // infinities here keeps the width and midpoint below finite.
    const double limit = std::max(1e15, 2 * std::max(std::fabs(s0), std::fabs(total)));
    StartTime = std::clamp(StartTime, -limit, limit);
    EndTime = std::clamp(EndTime, -limit, limit);
    // A reversed request is accepted by swapping its ends.
    if (StartTime > EndTime) std::swap(StartTime, EndTime);
    // A window narrower than MinViewWidthUs becomes one unit wide around its midpoint.
    if (EndTime - StartTime < MinViewWidthUs) {
        const double mid = StartTime + (EndTime - StartTime) / 2;
        StartTime = mid - 0.5;
        EndTime = mid + 0.5;
    }
    const double w = EndTime - StartTime;
    // With s0 = 0 and total = 1000: a request 1200 wide shows 0..1000, -50..150 slides to 0..200,
    // and 950..1150 slides to 800..1000. Sliding keeps the width.
    if (w > total) {
        m_StartTime = s0;
        m_EndTime = total;
    } else if (StartTime < s0) {
        m_StartTime = s0;
        m_EndTime = s0 + w;
    } else if (EndTime > total) {
        m_StartTime = total - w;
        m_EndTime = total;
    } else {
        m_StartTime = StartTime;
        m_EndTime = EndTime;
    }
    // m_Width is derived from the stored window, after holding, and drives zoom, scrolling and the
    // pixel conversions.
    m_Width = std::fabs(m_EndTime - m_StartTime);
    if (m_Events) m_Events->Move();
}

double cViewPort::ZoomLevel() const {
    const double total = m_TimingData.TotalTime();
    // Percent of the trace on screen: a width of 250 in a total of 1000 reads 25. A trace with no
    // time reads 100.
    return total > 0 ? m_Width / total * 100 : 100;
}

void cViewPort::SetZoomLevel(double Percent) {
    Percent = MaxDouble(MinDouble(Percent, 100), 0);
    const double mid = (m_StartTime + m_EndTime) / 2;
    // Percent is held to 0..100. At 0 the requested width is zero, which Move widens to the
    // minimum.
    const double half = Percent / 100 * m_TimingData.TotalTime() / 2;
    Move(mid - half, mid + half);
}

void cViewPort::ScrollLeft(double Percent) {
    Percent = MaxDouble(MinDouble(Percent, 100), 0);
    // Steps by a share of the current width: 10 percent of 200 moves 20. Move stops the window at
    // the trace's edge.
    const double d = Percent / 100 * m_Width;
    Move(m_StartTime - d, m_EndTime - d);
}

void cViewPort::ScrollRight(double Percent) {
    Percent = MaxDouble(MinDouble(Percent, 100), 0);
    const double d = Percent / 100 * m_Width;
    Move(m_StartTime + d, m_EndTime + d);
}

void cViewPort::GoToTime(double Time) {
    // The time is held inside the trace before the view is centred on it.
    Time = MaxDouble(MinDouble(Time, m_TimingData.EndTime()), m_TimingData.StartTime());
    Move(Time - m_Width / 2, Time + m_Width / 2);
}

int cViewPort::SurfaceWidth() const { return m_Picture ? m_Picture->Width() : 0; }

namespace {

// NaN maps to 0, and anything else is clamped to 0..width.
float HeldToSurface(float x, int width) {
    if (std::isnan(x)) return 0;
    if (x > static_cast<float>(width)) return static_cast<float>(width);
    if (x < 0) return 0;
    return x;
}

}  // namespace

void cViewPort::DrawRubberBand() {
    if (!m_Picture) return;
    // With the XOR pen the same rectangle drawn twice restores the pixels. DragSelectUpdate uses
    // this to erase the old band before drawing the new one.
    m_Picture->SetPen(RubberBandColor, RasterSurface::PenMode::Xor, RasterSurface::PenStyle::Dotted);
    m_Picture->Rectangle(RasterSurface::ToPixel(m_DragStartX), 0, RasterSurface::ToPixel(m_DragEndX),
                         m_Picture->Height());
}

void cViewPort::DragSelectStart(float x) {
    m_DragSelectInProgress = true;
    m_DragStartX = m_DragEndX = x;
    DrawRubberBand();
    if (m_Picture) m_Picture->Refresh();
}

void cViewPort::DragSelectUpdate(float x) {
    if (!m_DragSelectInProgress) return;
    DrawRubberBand();
    m_DragEndX = HeldToSurface(x, SurfaceWidth());
    DrawRubberBand();
    if (m_Picture) m_Picture->Refresh();
}

void cViewPort::DragSelectEnd(float x) {
    if (!m_DragSelectInProgress) return;
    m_DragSelectInProgress = false;
    DrawRubberBand();  // erase the band at its last extent
    m_DragEndX = HeldToSurface(x, SurfaceWidth());
    // A drag of at most one pixel either way counts as a click: the band is already erased, and
    // the view stays as it was.
    if (m_DragStartX + 1 >= m_DragEndX && m_DragStartX - 1 <= m_DragEndX) {
        if (m_Picture) m_Picture->Refresh();
        return;
    }
    Move(Pixel2Us(m_DragStartX), Pixel2Us(m_DragEndX));
    Draw();
}

double cViewPort::Pixel2Us(float Pixels) const {
    const int width = SurfaceWidth();
    if (width <= 0) return 0;
    // For example, 500 pixels over a width of 200 starting at 1000 maps pixel 250 to 1100. A
    // surface of zero width gives 0.
    return Pixels * (m_Width / width) + m_StartTime;
}

float cViewPort::Us2Pixel(double Us) const {
    // The negated test also returns 0 when the width is NaN.
    if (!(m_Width > 0)) return 0;
    return static_cast<float>((Us - m_StartTime) * (SurfaceWidth() / m_Width));
}

int cViewPort::PixelX(double Us) const { return TimeAxis(m_StartTime, m_Width, SurfaceWidth()).PixelX(Us); }

std::int32_t cViewPort::Pixel2PerfID(float y) const {
    const std::int32_t none = m_PerfIDData.NumberOfPerfIDs();
    if (!m_Picture || !std::isfinite(y)) return none;
    // The whole pixel of the screen that y lies on, and the row whose label
    // is painted on it.
    const double pixel = std::clamp(std::floor(double(y)), -1e9, 1e9);
    const double top = m_Labels ? m_Labels->Top() : 0;
    const std::int64_t r = TimelineRows::Of(*m_Picture).RowOfPixel(static_cast<std::int64_t>(pixel), top);
    // r counts visible rows, so the loop returns the r-th PerfID that is not hidden.
    // NumberOfPerfIDs stands for no row.
    if (!(r >= 0 && r < none)) return none;
    std::int32_t visible = 0;
    for (std::int32_t i = 0; i < none; ++i) {
        if (m_PerfIDData.IsHidden(i)) continue;
        if (visible == r) return i;
        ++visible;
    }
    return none;
}

void cViewPort::MarkerMoved(const cMarker& Marker) {
    if (!m_Events) return;
    // Markers are told apart by address.
    if (&Marker == &Marker1)
        m_Events->Marker1Move();
    else if (&Marker == &Marker2)
        m_Events->Marker2Move();
}

void cViewPort::Draw() {
    BusyPointer busy(m_Desktop);
    DrawRuler();
    DrawPerfIDNames();
    if (m_Picture) {
        // The chains are followed before the renderer reads them and are completed only after the
        // picture is refreshed.
        FlatChains::Follow(m_Chains, m_TimingData);
        m_Renderer->Draw(m_TimingData, m_PerfIDData, *m_Chains, m_StartTime, m_EndTime, m_Width, m_DrawExecThread);
    }
    Marker1.Draw();
    Marker2.Draw();
    if (m_Picture) {
        m_Picture->Refresh();
        m_Chains->Complete();
    }
}

void cViewPort::DrawRuler() {
    if (!m_Ruler) return;
    const double perTick = m_Width / RulerTicks;
    // perTick is the time per tick, and tick is the pixel spacing rounded to a whole number. Every
    // tenth tick is full height with a time label, but tick 0 gets only its label.
    const double tick = std::nearbyint(m_Ruler->ScaleWidth() / RulerTicks);
    const double height = m_Ruler->ScaleHeight();
    m_Ruler->Clear();
    for (int d = 0; d < RulerTicks; ++d) {
        const double x = d * tick;
        if (d % 10 != 0) {
            m_Ruler->Line(x, height - height * RulerShortTickFraction, x, height);
            continue;
        }
        if (d > 0) m_Ruler->Line(x, 0, x, height);
        std::string label(1, ' ');
        label += FormatTime(d * perTick);
        m_Ruler->Print(x, 0, label);
    }
    m_Ruler->Refresh();
}

void cViewPort::DrawPerfIDNames() {
    if (!m_Labels) return;
    int row = 0;
    // Visible names fill rows in PerfID order. The rows left over are blanked so no earlier
    // caption stays.
    for (std::int32_t i = 0; i < MaxRows && i < m_PerfIDData.NumberOfPerfIDs(); ++i) {
        if (m_PerfIDData.IsHidden(i)) continue;
        m_Labels->SetCaption(row++, m_PerfIDData.Name(i));
    }
    for (; row < MaxRows; ++row) m_Labels->SetCaption(row, "");
}
