/*
 * Draws the timeline the slow way, as the picture the fast drawing is compared against: each
 * visible PerfID's level line, the execution thread line and the markers come from walking the
 * trace's chains one state at a time from the view's start, each time mapped to a column by a
 * TimeAxis over the surface width.
 */
#pragma once

#include "model/TimeAxis.h"
#include "model/TimelineRows.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/RasterSurface.h"

#include <algorithm>
#include <vector>

// The timeline drawn state by state, following the trace's chains one link at
// a time: the picture the fast drawing must reproduce pixel for pixel.
class TimelineReference {
public:
    TimelineReference(RasterSurface& surface, const cTimingData& timing, const cPerfIDData& table,
                      double start, double end, double width)
        : m_S(surface), m_D(timing), m_T(table), m_Start(start), m_End(end), m_Width(width),
          m_Axis(start, width, surface.Width()), m_Rows(TimelineRows::Of(surface)) {}

    void DrawPerfIDs() {
        // A width that is zero, negative or NaN draws nothing.
        if (!(m_Width > 0)) return;
        const std::int32_t n = m_D.NumberOfStates();
        const int right = m_Axis.RightEnd();
        // row counts visible PerfIDs only, so a hidden one yields its row to the next.
        int row = 0;
        for (std::int32_t i = 0; i < m_T.NumberOfPerfIDs(); ++i) {
            if (m_T.IsHidden(i)) continue;
            const int high = m_Rows.High(row), low = m_Rows.Low(row);
            ++row;
            m_S.SetPen(static_cast<std::uint32_t>(m_T.Color(i)) & 0xFFFFFF);
            std::int32_t s = m_D.FindTimeByPerfID(m_Start, i);
            if (s < n) {
                // The line starts at x 0 at the level before the first state in view: high if that
                // state's previous edge rose.
                m_S.MoveTo(0, m_D.PrevEdge(s) == EdgeType::Rising ? high : low);
                while (s < n && m_D.Time(s) < m_End) {
                    const int x = m_Axis.PixelX(m_D.Time(s));
                    if (m_D.Edge(s) == EdgeType::Rising) {
                        m_S.LineTo(x, low);
                        m_S.LineTo(x, high);
                    } else {
                        m_S.LineTo(x, high);
                        m_S.LineTo(x, low);
                    }
                    s = m_D.NextStateByPerfID(s);
                }
                // A state left at or after m_End sets the level to the right end, low before a
                // rising edge and high before a falling one; with none left, the level after the
                // PerfID's last state holds.
                if (s < n)
                    m_S.LineTo(right, m_D.Edge(s) == EdgeType::Rising ? low : high);
                else
                    m_S.LineTo(right, m_D.Edge(m_D.LastStateByPerfID(i)) == EdgeType::Rising ? high : low);
            } else {
                // No state from the view's start on gives a flat line, high only if the PerfID's
                // last state rose, low also for a PerfID without states.
                int y = low;
                if (m_D.PerfIDStateCount(i) >= 1 &&
                    m_D.Edge(m_D.LastStateByPerfID(i)) == EdgeType::Rising)
                    y = high;
                m_S.MoveTo(0, y);
                m_S.LineTo(right, y);
            }
        }
    }

    void DrawExecThread() {
        if (!(m_Width > 0)) return;
        const std::int32_t perfIDs = m_T.NumberOfPerfIDs();
        // Hidden PerfIDs, the extra slot at perfIDs, and ids rowOf rejects all map to row 0.
        std::vector<int> rows(static_cast<std::size_t>(perfIDs) + 1, 0);
        int row = 0;
        for (std::int32_t i = 0; i < perfIDs; ++i)
            if (!m_T.IsHidden(i)) rows[static_cast<std::size_t>(i)] = m_Rows.ExecThread(row++);
        auto rowOf = [&](std::int32_t p) { return p >= 0 && p <= perfIDs ? rows[static_cast<std::size_t>(p)] : 0; };
        const int right = m_Axis.RightEnd();
        const std::int32_t n = m_D.NumberOfStates();
        // Kept only by the branch with no thread state found from the start; the loop sets a
        // colour per state.
        m_S.SetPen(cViewPort::RubberBandColor);
        std::int32_t s = m_D.FindTimeByExecThread(m_Start);
        auto color = [&](std::int32_t st) {
            return static_cast<std::uint32_t>(m_D.IdleTime(st) ? cViewPort::ExecThreadIdleColor
                                                               : cViewPort::ExecThreadBusyColor);
        };
        if (s < n) {
            int y = rowOf(m_D.LastRunningPerfID(s));
            m_S.MoveTo(0, y);
            while (s < n && m_D.Time(s) < m_End) {
                // Each state adds a horizontal line at the previous PerfID's row, coloured by
                // whether the state is idle, then a vertical one to the row of the PerfID now
                // running.
                m_S.SetPen(color(s));
                const int x = m_Axis.PixelX(m_D.Time(s));
                m_S.LineTo(x, y);
                y = rowOf(m_D.CurrRunningPerfID(s));
                m_S.LineTo(x, y);
                s = m_D.NextStateByExecThread(s);
            }
            // The last stretch is idle-coloured only when the next state, past the view, is idle.
            m_S.SetPen(s < n && m_D.IdleTime(s) ? color(s) : cViewPort::ExecThreadBusyColor);
            m_S.LineTo(right, y);
        } else if (m_D.ExecThreadStateCount() > 0) {
            const int y = rowOf(m_D.CurrRunningPerfID(m_D.LastStateByExecThread()));
            m_S.MoveTo(0, y);
            m_S.LineTo(right, y);
        }
    }

    void DrawMarker(double time, std::uint32_t color) {
        if (!(m_Start <= time && time <= m_End)) return;
        m_S.SetPen(color, RasterSurface::PenMode::Xor, RasterSurface::PenStyle::Dotted);
        // The view's end maps to x = surface width, one past the last column, so it is drawn in
        // the last column.
        const int x = std::min(m_Axis.PixelX(time), m_S.Width() - 1);
        m_S.MoveTo(x, 0);
        m_S.LineTo(x, m_S.Height());
    }

private:
    RasterSurface& m_S;
    const cTimingData& m_D;
    const cPerfIDData& m_T;
    double m_Start, m_End, m_Width;
    TimeAxis m_Axis;
    TimelineRows m_Rows;
};
