#include "model/TimelineRenderer.h"

#include "model/FlatChains.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "platform/ParallelChunks.h"
#include "platform/RasterPen.h"
#include "platform/RasterSurface.h"

#include <algorithm>

namespace {

constexpr std::uint8_t RunningMask = FlatChains::RunningMask;
constexpr int PrefetchColumns = 3;
// The execution thread's path is found in this many stretches at most.
constexpr std::int32_t ExecStretches = 8;

std::uint32_t Rgb(std::int32_t color) { return static_cast<std::uint32_t>(color) & 0xFFFFFF; }

// The colour of the execution thread's stretch before the state at Pos.
std::uint32_t ExecColor(const FlatChain& Chain, std::int32_t Pos) {
    return Rgb((Chain.Codes[static_cast<std::size_t>(Pos)] & FlatChains::IdleBit) ? cViewPort::ExecThreadIdleColor
                                                                                 : cViewPort::ExecThreadBusyColor);
}

}  // namespace

TimelineRenderer::TimelineRenderer(RasterSurface& Surface, ParallelChunks& Workers)
    : m_Surface(Surface),
      m_Workers(Workers),
      m_Axis(0, 0, Surface.Width()),
      m_Rows(TimelineRows::Of(Surface)),
      m_DenseColumns(ParallelChunks::CountFor(cViewPort::MaxRows + ExecStretches, 1)),
      m_ExecStretches(static_cast<std::size_t>(ExecStretches)) {}

double TimelineRenderer::ColumnLimit(int Column) const {
    const double limit = Column >= 0 && static_cast<std::size_t>(Column) < m_ColumnLimits.size()
                             ? m_ColumnLimits[static_cast<std::size_t>(Column)]
                             : m_Axis.ColumnLimit(Column);
    return std::min(limit, m_EndTime);
}

// The chain positions from Pos whose times fall into Pos's column (before
// the view's end), following on across the chain's runs: returns one past
// the last. Hint is the count of the previous column, where the search
// starts, and becomes this column's count.
std::int32_t TimelineRenderer::ColumnEnd(const FlatChain& Chain, std::int32_t Pos, int Column,
                                         std::int32_t& Hint) const {
    const double limit = ColumnLimit(Column);
    std::int32_t q = Pos;
    do {
        q = Chain.LastBefore(q, limit, Hint) + 1;
    } while (q < Chain.Size() && Chain.Time(q) < limit && m_Axis.PixelX(Chain.Time(q)) == Column);
    Hint = q - Pos;
    // Dense views find a state in most of the next columns: fetch their
    // blocks of times while this column is drawn.
    std::int32_t ahead = q;
    for (int next = 1; next <= PrefetchColumns && ahead < Chain.Size(); ++next)
        ahead = Chain.Prefetch(ahead, ColumnLimit(Column + next), Hint);
    return q;
}

// Columns Column + 1, Column + 2 ... that each hold two sampled times (so
// eight states or more), from From on, are drawn alike: a full-height run,
// joined to their neighbours by segments that stay inside the runs. Found
// among the sampled times only, they are added to DenseColumns without
// looking at their states. Returns the last position of the last such column
// (LastColumn), or -1 when the next column is not dense.
std::int32_t TimelineRenderer::SkipDenseColumns(const FlatChain& Chain, std::int32_t From, int Column,
                                                int& LastColumn, std::int32_t& Hint,
                                                std::vector<int>& DenseColumns) const {
    // From must lie right of Column: a time that ran back into an earlier
    // column is drawn state by state.
    if (From >= Chain.Size() || m_Axis.AtOrLeftOf(Chain.Time(From), Column)) return -1;
    const std::int32_t step = FlatChain::SampleStep;
    // Samples k and k + 1 with every state between them in From's run.
    const std::int32_t kMax = std::min(Chain.RunEnd(From) / step - 1,
                                       static_cast<std::int32_t>(Chain.Samples.size()) - 2);
    std::int32_t k = (From + step - 1) / step;
    std::int32_t lastSample = -1;
    int column = Column;
    while (k <= kMax) {
        const double columnStart = ColumnLimit(column);
        while (k <= kMax && Chain.Samples[static_cast<std::size_t>(k)] < columnStart) ++k;
        if (k > kMax) break;
        const double columnEnd = ColumnLimit(column + 1);
        if (!(Chain.Samples[static_cast<std::size_t>(k + 1)] < columnEnd)) break;
        ++column;
        DenseColumns.push_back(column);
        lastSample = k + 1;
        k += 2;
    }
    if (column == Column) return -1;
    LastColumn = column;
    const std::int32_t last = Chain.LastBefore(lastSample * step, ColumnLimit(column), Hint);
    Hint = std::max<std::int32_t>(1, (last + 1 - From) / (column - Column));
    return last;
}

void TimelineRenderer::Draw(const cTimingData& TimingData, const cPerfIDData& PerfIDData, const FlatChains& Chains,
                            double StartTime, double EndTime, double Width, bool ExecThread) {
    m_TimingData = &TimingData;
    m_PerfIDData = &PerfIDData;
    m_Chains = &Chains;
    m_StartTime = StartTime;
    m_EndTime = EndTime;
    m_Width = Width;
    m_Axis = TimeAxis(StartTime, Width, m_Surface.Width());
    m_Rows = TimelineRows::Of(m_Surface);
    m_ColumnLimits.resize(static_cast<std::size_t>(std::clamp(m_Axis.RightEnd() + 1, 0, m_Surface.Width() + 1)));
    if (m_Width > 0)
        for (std::size_t column = 0; column < m_ColumnLimits.size(); ++column)
            m_ColumnLimits[column] = m_Axis.ColumnLimit(static_cast<int>(column));
    // A row lists each column of the surface as dense once at most (but
    // where times run back): room for them on every thread, whichever row
    // it draws.
    for (std::vector<int>& columns : m_DenseColumns) columns.reserve(m_ColumnLimits.size() + 1);
    m_Visible.clear();
    for (std::int32_t i = 0; i < PerfIDData.NumberOfPerfIDs(); ++i)
        if (!PerfIDData.IsHidden(i)) m_Visible.push_back(i);
    const std::vector<std::int32_t>& visible = m_Visible;
    const int rows = static_cast<int>(visible.size());
    if (!(m_Width > 0) || rows == 0 || !RowsApart(rows)) {
        m_Surface.Clear();
        if (!(m_Width > 0)) return;
        if (ExecThread) {
            PrepareExecThread();
            for (std::size_t stretch = 0; stretch < m_ExecStarts.size(); ++stretch) TraceExecStretch(stretch);
            FinishExecThread();
        }
        RasterPenState state;
        RasterPen pen(m_Surface, state);
        for (int row = 0; row < rows; ++row)
            DrawPerfID(visible[static_cast<std::size_t>(row)], row, pen, m_DenseColumns.front());
    } else {
        // Each row clears and draws its own part of the surface: below the
        // row above's low level down to its own, the last one to the bottom.
        // The thread's path touches no pixel and is found meanwhile, first,
        // in stretches side by side, as it takes longest.
        if (ExecThread) PrepareExecThread();
        const std::size_t first = ExecThread ? m_ExecStarts.size() : 0;
        m_Workers.ForEachItem(first + visible.size(), [&](std::size_t item, std::size_t runner) {
            if (item < first) {
                TraceExecStretch(item);
                return;
            }
            const int row = static_cast<int>(item - first);
            m_Surface.ClearRows(row == 0 ? 0 : m_Rows.Low(row - 1) + 1,
                                row == rows - 1 ? m_Surface.Height() : m_Rows.Low(row) + 1);
            RasterPenState state;
            RasterPen pen(m_Surface, state);
            DrawPerfID(visible[static_cast<std::size_t>(row)], row, pen, m_DenseColumns[runner]);
        });
        if (ExecThread) FinishExecThread();
    }
    if (ExecThread) PaintExecThread();
}

// A trace stays between its row's high and low levels: true when no two of
// the rows 0 .. Rows - 1 share a pixel row.
bool TimelineRenderer::RowsApart(int Rows) const {
    for (int row = 1; row < Rows; ++row)
        if (m_Rows.High(row) <= m_Rows.Low(row - 1)) return false;
    return true;
}

// Per state the trace runs to the level its edge leaves, then vertically to
// the level it enters. A column holding several states covers the whole
// height between the levels and ends at the last state's level.
void TimelineRenderer::DrawPerfID(std::int32_t PerfID, int Row, RasterPen& Pen,
                                  std::vector<int>& DenseColumns) const {
    const int high = m_Rows.High(Row);
    const int low = m_Rows.Low(Row);
    const int right = m_Axis.RightEnd();
    const std::int32_t n = m_TimingData->NumberOfStates();
    Pen.SetPen(Rgb(m_PerfIDData->Color(PerfID)));

    const std::int32_t s = m_TimingData->FindTimeByPerfID(m_StartTime, PerfID);
    if (s >= n) {
        int y = low;
        if (m_TimingData->PerfIDStateCount(PerfID) >= 1 &&
            m_TimingData->Edge(m_TimingData->LastStateByPerfID(PerfID)) == EdgeType::Rising)
            y = high;
        Pen.MoveTo(0, y);
        Pen.LineTo(right, y);
        return;
    }

    const FlatChain chain = m_Chains->PerfID(PerfID);
    DenseColumns.clear();
    std::int32_t pos = chain.Find(s);
    if (pos >= chain.Size()) return;
    const bool risingBefore = pos > 0 ? chain.Codes[pos - 1] != 0 : chain.Codes[pos] == 0;
    Pen.MoveTo(0, risingBefore ? high : low);

    std::int32_t hint = 1;
    while (pos < chain.Size() && chain.Time(pos) < m_EndTime) {
        const int x = m_Axis.PixelX(chain.Time(pos));
        const std::int32_t end = ColumnEnd(chain, pos, x, hint);
        const bool firstRising = chain.Codes[pos] != 0;
        const bool lastRising = chain.Codes[end - 1] != 0;
        const int entered = firstRising ? low : high;
        const int other = firstRising ? high : low;
        Pen.LineTo(x, entered);
        if (end - pos == 1) {
            Pen.LineTo(x, other);
        } else {
            // Two or more edges go up and down over the whole height; these
            // columns are painted together, row by row, at the end.
            DenseColumns.push_back(x);
            int lastColumn = x;
            const std::int32_t last = SkipDenseColumns(chain, end, x, lastColumn, hint, DenseColumns);
            if (last >= 0) {
                Pen.MoveTo(lastColumn, chain.Codes[last] != 0 ? high : low);
                pos = last + 1;
                continue;
            }
            Pen.MoveTo(x, lastRising ? high : low);
        }
        pos = end;
    }

    if (pos < chain.Size())
        Pen.LineTo(right, chain.Codes[pos] != 0 ? low : high);
    else
        Pen.LineTo(right, chain.Codes[chain.Size() - 1] != 0 ? high : low);
    // One colour within a row, so the order of its pixels does not matter.
    Pen.VerticalRuns(DenseColumns, high, low);
}

int TimelineRenderer::ExecRow(std::int32_t PerfID) const {
    if (PerfID < 0 || PerfID >= static_cast<std::int32_t>(m_ExecRows.size())) return 0;
    return m_ExecRows[static_cast<std::size_t>(PerfID)];
}

// Where the execution-thread line starts and where its stretches start. The
// line is a walk along the thread's chain, column by column; a column's
// states start a stretch, which then knows the line's point from the state
// before it alone. When no state lies at or after the view's start, the line
// is drawn here.
void TimelineRenderer::PrepareExecThread() {
    const std::int32_t perfIDs = m_PerfIDData->NumberOfPerfIDs();
    m_ExecRows.assign(static_cast<std::size_t>(perfIDs) + 1, 0);
    int row = 0;
    for (std::int32_t i = 0; i < perfIDs; ++i)
        if (!m_PerfIDData->IsHidden(i)) m_ExecRows[static_cast<std::size_t>(i)] = m_Rows.ExecThread(row++);
    m_ExecMinY = 0;
    m_ExecMaxY = 0;
    bool any = false;
    for (std::size_t p = 0; p < m_Chains->ExecRows().size(); ++p) {
        if (!m_Chains->ExecRows().test(p)) continue;
        const int y = ExecRow(static_cast<std::int32_t>(p));
        m_ExecMinY = any ? std::min(m_ExecMinY, y) : y;
        m_ExecMaxY = any ? std::max(m_ExecMaxY, y) : y;
        any = true;
    }

    const std::int32_t n = m_TimingData->NumberOfStates();
    m_Exec.Reset(m_Surface.Height());
    m_Exec.Color = Rgb(cViewPort::RubberBandColor);
    m_ExecStarts.clear();
    m_ExecUsed = 0;

    const std::int32_t s = m_TimingData->FindTimeByExecThread(m_StartTime);
    if (s >= n) {
        if (m_TimingData->ExecThreadStateCount() > 0) {
            m_Exec.Y = ExecRow(m_TimingData->CurrRunningPerfID(m_TimingData->LastStateByExecThread()));
            ExecLineTo(m_Exec, m_Axis.RightEnd());
        }
        return;
    }

    const FlatChain chain = m_Chains->ExecThread();
    const std::int32_t pos = chain.Find(s);
    if (pos >= chain.Size()) return;
    m_ExecFirstY = ExecRow(m_TimingData->LastRunningPerfID(s));
    // Stretches of about as many of the states up to the view's end each.
    const std::int64_t last = std::max(pos, chain.FirstFrom(m_TimingData->FindTimeByExecThread(m_EndTime)));
    m_ExecStarts.push_back(pos);
    for (std::int32_t k = 1; k < ExecStretches; ++k) {
        const auto from = static_cast<std::int32_t>(pos + (last - pos) * k / ExecStretches);
        const std::int32_t start = NextColumnStart(chain, std::max(from, m_ExecStarts.back() + 1));
        if (start < chain.Size()) m_ExecStarts.push_back(start);
    }
    for (std::size_t k = 0; k < m_ExecStarts.size(); ++k) m_ExecStretches[k].Reset(m_Surface.Height());
}

// The first position from Pos (after the first state in view) where the
// walk starts a column: one whose time is not before the view's end or lies
// in another column than the time before it.
std::int32_t TimelineRenderer::NextColumnStart(const FlatChain& Chain, std::int32_t Pos) const {
    if (Pos >= Chain.Size()) return Chain.Size();
    const double time = Chain.Time(Pos);
    if (!(time < m_EndTime)) return Pos;
    const int x = m_Axis.PixelX(time);
    if (x != m_Axis.PixelX(Chain.Time(Pos - 1))) return Pos;
    std::int32_t hint = 1;
    return ColumnEnd(Chain, Pos, x, hint);
}

// The strokes of one stretch of the line, up to the next stretch's start or
// to where the line stops: the view's end, or the chain's.
void TimelineRenderer::TraceExecStretch(std::size_t Stretch) {
    const FlatChain chain = m_Chains->ExecThread();
    ExecPath& path = m_ExecStretches[Stretch];
    std::int32_t pos = m_ExecStarts[Stretch];
    const std::int32_t stop = Stretch + 1 < m_ExecStarts.size() ? m_ExecStarts[Stretch + 1] : chain.Size();
    path.X = Stretch == 0 ? 0 : m_Axis.PixelX(chain.Time(pos - 1));
    path.Y = Stretch == 0 ? m_ExecFirstY : ExecRow(chain.Codes[static_cast<std::size_t>(pos - 1)] & RunningMask);
    std::int32_t hint = 1;
    while (pos < stop && chain.Time(pos) < m_EndTime) {
        const int x = m_Axis.PixelX(chain.Time(pos));
        const std::int32_t end = ColumnEnd(chain, pos, x, hint);
        path.Color = ExecColor(chain, pos);
        ExecLineTo(path, x);
        DrawExecColumn(path, chain, pos, end - 1, x, path.Y);
        path.Y = ExecRow(chain.Codes[static_cast<std::size_t>(end - 1)] & RunningMask);
        pos = end;
    }
    path.End = pos;
}

// The stretches in order, up to the one where the line stopped, and the
// line on from there to the right end.
void TimelineRenderer::FinishExecThread() {
    m_ExecUsed = 0;
    if (m_ExecStarts.empty()) return;
    for (std::size_t k = 0; k < m_ExecStarts.size(); ++k) {
        const ExecPath& stretch = m_ExecStretches[k];
        m_Exec.X = stretch.X;
        m_Exec.Y = stretch.Y;
        m_Exec.End = stretch.End;
        if (++m_ExecUsed == m_ExecStarts.size() || stretch.End < m_ExecStarts[m_ExecUsed]) break;
    }
    const FlatChain chain = m_Chains->ExecThread();
    m_Exec.Color = m_Exec.End < chain.Size() ? ExecColor(chain, m_Exec.End) : Rgb(cViewPort::ExecThreadBusyColor);
    ExecLineTo(m_Exec, m_Axis.RightEnd());
}

// The line's strokes over the traces: those of the stretches it went
// through, then its own.
void TimelineRenderer::PaintExecThread() {
    m_ExecPainted.clear();
    for (std::size_t k = 0; k < m_ExecUsed; ++k) m_ExecPainted.push_back(&m_ExecStretches[k].Strokes);
    m_ExecPainted.push_back(&m_Exec.Strokes);
    RasterStrokes::PaintOn(m_ExecPainted, m_Surface, m_Workers);
}

// A line to (x, Path.Y) from the current point on the same row, leaving
// out its end pixel as LineTo does.
void TimelineRenderer::ExecLineTo(ExecPath& Path, int x) const {
    if (x > Path.X)
        Path.Strokes.Add(Path.X, Path.Y, x - 1, Path.Y, Path.Color);
    else if (x < Path.X)
        Path.Strokes.Add(x + 1, Path.Y, Path.X, Path.Y, Path.Color);
    Path.X = x;
}

// The vertical steps of the states From .. To in one column, each from the
// row before the state to the row after it (its end pixel left out), in the
// colour of the stretch before the state. Walking them backwards, the first
// step to reach a pixel is the one that leaves its colour; the steps reached
// so far always cover one interval (but perhaps the last row's own pixel),
// so each step adds at most its overhang, and the walk stops once the
// interval spans every row the thread can be on. The strokes of a column
// share no pixel, so the overhangs above the interval that follow each other
// in one colour are one stroke, and so are those below it.
void TimelineRenderer::DrawExecColumn(ExecPath& Path, const FlatChain& Chain, std::int32_t From,
                                      std::int32_t To, int Column, int EntryY) const {
    // The overhangs gathered above and below: rows Y1 .. Y2 in one colour.
    struct Overhang {
        int Y1 = 0;
        int Y2 = -1;
        std::uint32_t Color = 0;
    };
    Overhang above;
    Overhang below;
    const auto add = [&](const Overhang& Rows) {
        if (Rows.Y1 <= Rows.Y2) Path.Strokes.Add(Column, Rows.Y1, Column, Rows.Y2, Rows.Color);
    };
    const int lastY = ExecRow(Chain.Codes[To] & RunningMask);
    int low = lastY;
    int high = lastY;
    bool lastCovered = false;
    for (std::int32_t k = To; k >= From; --k) {
        const int to = ExecRow(Chain.Codes[k] & RunningMask);
        const int from = k == From ? EntryY : ExecRow(Chain.Codes[k - 1] & RunningMask);
        if (from == to) continue;
        const std::uint32_t color = ExecColor(Chain, k);
        if (from < low) {  // rows from .. low - 1, just above the interval
            if (above.Y1 > above.Y2 || above.Color != color) {
                add(above);
                above = {from, low - 1, color};
            }
            above.Y1 = from;
            low = from;
        } else if (from > high) {  // rows high + 1 .. from, just below it
            if (below.Y1 > below.Y2 || below.Color != color) {
                add(below);
                below = {high + 1, from, color};
            }
            below.Y2 = from;
            high = from;
        }
        if (!lastCovered) {
            const bool covers = from < to ? (lastY >= from && lastY < to) : (lastY > to && lastY <= from);
            if (covers) {
                Path.Strokes.Add(Column, lastY, Column, lastY, color);
                lastCovered = true;
            }
        }
        if (lastCovered && low <= m_ExecMinY && high >= m_ExecMaxY) break;
    }
    add(above);
    add(below);
}
