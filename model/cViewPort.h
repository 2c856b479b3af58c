#pragma once

#include "model/TimelineRows.h"
#include "model/cMarker.h"

#include <cstdint>
#include <memory>

class Desktop;
class FlatChains;
class ParallelChunks;
class RasterSurface;
class TimelineLabels;
class TimelineRenderer;
class TimelineRuler;
class cPerfIDData;
class cTimingData;
class cViewPortEvents;

// The timeline's view: a window of time on the trace (start, end and width in
// microseconds, clamped to the trace), its mapping to the pixels of the trace
// surface and to the PerfID rows, the rubber-band selection, the two
// measuring markers, and the drawing of the whole timeline.
//
// Use:
//   cViewPort vp(g_TimingData, g_PerfIDData, desktop);
//   vp.Initialize(surface, labels, ruler);  // creates Marker1 and Marker2
//   vp.SetEvents(&handler);                 // Move, Marker1Move, Marker2Move
//   vp.Reset();                             // whole trace, markers at its ends
//
// Times are microseconds; x and y are pixels of the trace surface (its
// Width() is the surface width). Rows are the PerfIDs that are not hidden,
// in table order, 360 twips each from the surface's top (TimelineRows).
//
// Redrawing: Move, SetWidth, SetZoomLevel, ScrollLeft, ScrollRight and
// GoToTime change the view and raise Move but draw nothing: call Draw
// afterwards. Reset, EnableDrawExecThread and a DragSelectEnd that moves the
// view draw by themselves. Call Reset after the trace was replaced (import,
// data file, analyzer download).
//
// Draw reads flat copies of the trace's chains (FlatChains, about 8 bytes
// per state, shared with the analyses) so that its cost follows the pixels,
// not the states. Once Initialize has bound a surface, a new copy is started
// in the background as soon as the trace, or a data file's trace loaded into
// it, is validated (while the user reads its summary box), else the first
// Draw after the trace was cleared or validated makes it; the first Draw of
// a copy then starts copying the times the analyses read. A Draw keeps what
// it gathers for the next, which takes no memory when the surface keeps its
// size.
class cViewPort {
public:
    static constexpr double MinViewWidthUs = 1;
    static constexpr double RowHeightTwips = TimelineRows::RowHeightTwips;
    static constexpr std::int32_t RubberBandColor = 0x00FFFF;
    static constexpr std::int32_t ExecThreadIdleColor = 0x808080;
    static constexpr std::int32_t ExecThreadBusyColor = 0xFFFFFF;
    static constexpr int MaxRows = 64;
    static constexpr int RulerTicks = 100;
    static constexpr double RulerShortTickFraction = 0.175;

    cViewPort(cTimingData& TimingData, cPerfIDData& PerfIDData, Desktop& desktop);
    ~cViewPort();
    cViewPort(const cViewPort&) = delete;
    cViewPort& operator=(const cViewPort&) = delete;

    // Red (&H0000FF) and blue (&HFF0000) measuring markers.
    cMarker Marker1;
    cMarker Marker2;

    // Binds the trace surface, the row labels and the ruler and initializes
    // both markers. The view is zero-wide at 0 until Reset.
    void Initialize(RasterSurface& PictureBox, TimelineLabels& Labels, TimelineRuler& Ruler);
    // The receiver of Move, Marker1Move and Marker2Move (may be null).
    void SetEvents(cViewPortEvents* Events) { m_Events = Events; }

    // The whole trace; marker 1 to its start, marker 2 to its end; Draw.
    // Events in the order Move, Marker1Move, Marker2Move.
    void Reset();
    // Shows or hides the execution-thread line, then Draw.
    void EnableDrawExecThread(bool Enable);
    bool DrawExecThreadEnabled() const { return m_DrawExecThread; }

    double StartTime() const { return m_StartTime; }
    double EndTime() const { return m_EndTime; }
    double Width() const { return m_Width; }
    // A view Value wide around the current centre (clamped by Move).
    void SetWidth(double Value);

    // Sets the view, clamped to the trace: swapped when reversed, widened to
    // MinViewWidthUs around its middle, the whole trace when wider than the
    // trace's TotalTime, else shifted to start at or after the trace's start
    // or end at or before its TotalTime. Raises Move.
    void Move(double StartTime, double EndTime);

    // Width as a percentage of the trace's TotalTime (100 for an empty trace).
    double ZoomLevel() const;
    // Percent held to 0 .. 100, around the current centre.
    void SetZoomLevel(double Percent);
    // Moves the view by Percent (held to 0 .. 100) of its width.
    void ScrollLeft(double Percent);
    void ScrollRight(double Percent);
    // Centres the view on Time (held to the trace), keeping the width.
    void GoToTime(double Time);

    // Rubber-band selection: an XOR box from the anchor to x. A release more
    // than 1 pixel from the anchor zooms to the selected span and redraws;
    // otherwise the box is erased and nothing changes.
    bool DragSelectInProgress() const { return m_DragSelectInProgress; }
    void DragSelectStart(float x);
    void DragSelectUpdate(float x);
    void DragSelectEnd(float x);

    // Complete redraw: ruler, row names, traces, execution-thread line when
    // enabled, markers.
    void Draw();
    void DrawRuler();

    // Surface x to time (0 for a surface of no width) and back (0 for a view
    // of no width).
    double Pixel2Us(float Pixels) const;
    float Us2Pixel(double Us) const;
    // The pixel column of a time, as traces and markers are drawn.
    int PixelX(double Us) const;
    // The PerfID of the row under y, or NumberOfPerfIDs for none: the row
    // whose label is painted on the whole pixel y lies on (TimelineRows).
    std::int32_t Pixel2PerfID(float y) const;

    cTimingData& TimingData() const { return m_TimingData; }
    cPerfIDData& PerfIDData() const { return m_PerfIDData; }
    RasterSurface* Picture() const { return m_Picture; }

private:
    friend class cMarker;
    void MarkerMoved(const cMarker& Marker);
    int SurfaceWidth() const;
    void DrawRubberBand();
    void DrawPerfIDNames();

    cTimingData& m_TimingData;
    cPerfIDData& m_PerfIDData;
    Desktop& m_Desktop;
    cViewPortEvents* m_Events = nullptr;
    TimelineLabels* m_Labels = nullptr;
    TimelineRuler* m_Ruler = nullptr;
    std::shared_ptr<const FlatChains> m_Chains;  // what Draw reads of the trace
    std::unique_ptr<ParallelChunks> m_Workers;    // the threads Draw paints on
    std::unique_ptr<TimelineRenderer> m_Renderer;  // of m_Picture

    double m_StartTime = 0;
    double m_EndTime = 0;
    double m_Width = 0;
    bool m_DrawExecThread = false;
    float m_DragStartX = 0;
    float m_DragEndX = 0;
    bool m_DragSelectInProgress = false;
    RasterSurface* m_Picture = nullptr;
};
