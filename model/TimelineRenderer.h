#pragma once

#include "model/TimeAxis.h"
#include "model/TimelineRows.h"
#include "platform/RasterStrokes.h"

#include <cstdint>
#include <vector>

class ParallelChunks;
class RasterPen;
class RasterSurface;
class FlatChains;
struct FlatChain;
class cPerfIDData;
class cTimingData;

// Draws the PerfID traces and the execution-thread line of a view onto the
// trace surface.
//
// The picture is exactly that of drawing every state in view with its two
// line segments, but the states that fall into one pixel column are drawn
// as the few segments that give the same pixels: a trace column is one
// vertical run, and the execution thread's vertical steps in a column
// are reduced to the pixels that the last step over each of them leaves.
// Stretches of trace columns that each hold many states are recognised from
// a sample of the times alone, so a whole-trace view does not look at most
// of its states.
//
// The traces of rows that share no pixel row are drawn at the same time on
// Workers, each row clearing its own part of the surface first, while the
// path of the execution-thread line is found, in stretches of columns side
// by side; the line is then painted over them in bands of rows.
//
// One renderer serves every Draw of a surface: what a Draw gathers is kept
// for the next, so that a Draw of the same size takes no memory.
class TimelineRenderer {
public:
    TimelineRenderer(RasterSurface& Surface, ParallelChunks& Workers);

    // Clears the surface and draws one two-level trace per visible PerfID,
    // in the PerfID's colour, of the view StartTime .. EndTime (Width wide);
    // then, when ExecThread, the line along the rows of the PerfIDs that
    // hold the processor.
    void Draw(const cTimingData& TimingData, const cPerfIDData& PerfIDData, const FlatChains& Chains,
              double StartTime, double EndTime, double Width, bool ExecThread);

private:
    double ColumnLimit(int Column) const;
    std::int32_t ColumnEnd(const FlatChain& Chain, std::int32_t Pos, int Column, std::int32_t& Hint) const;
    std::int32_t SkipDenseColumns(const FlatChain& Chain, std::int32_t From, int Column, int& LastColumn,
                                  std::int32_t& Hint, std::vector<int>& DenseColumns) const;
    bool RowsApart(int Rows) const;
    void DrawPerfID(std::int32_t PerfID, int Row, RasterPen& Pen, std::vector<int>& DenseColumns) const;
    int ExecRow(std::int32_t PerfID) const;
    // A stretch of the execution-thread line: its strokes, and its current
    // point and colour where the stretch ends.
    struct ExecPath {
        // Emptied for a surface Height pixels high.
        void Reset(int Height) {
            Strokes.Reset(Height);
            X = Y = 0;
            Color = 0;
            End = 0;
        }
        RasterStrokes Strokes;
        int X = 0;
        int Y = 0;
        std::uint32_t Color = 0;
        std::int32_t End = 0;  // the chain position where the stretch stopped
    };
    void PrepareExecThread();
    void TraceExecStretch(std::size_t Stretch);
    void FinishExecThread();
    void PaintExecThread();
    std::int32_t NextColumnStart(const FlatChain& Chain, std::int32_t Pos) const;
    void ExecLineTo(ExecPath& Path, int x) const;
    void DrawExecColumn(ExecPath& Path, const FlatChain& Chain, std::int32_t From, std::int32_t To, int Column,
                        int EntryY) const;

    RasterSurface& m_Surface;
    ParallelChunks& m_Workers;
    // The Draw under way.
    const cTimingData* m_TimingData = nullptr;
    const cPerfIDData* m_PerfIDData = nullptr;
    const FlatChains* m_Chains = nullptr;
    double m_StartTime = 0;
    double m_EndTime = 0;
    double m_Width = 0;
    TimeAxis m_Axis;
    TimelineRows m_Rows;
    std::vector<std::int32_t> m_Visible;  // the PerfIDs of the rows
    // Per thread of Workers: the dense columns of the row it draws.
    std::vector<std::vector<int>> m_DenseColumns;
    std::vector<int> m_ExecRows;  // y of the execution thread per PerfID
    int m_ExecMinY = 0;
    int m_ExecMaxY = 0;
    std::vector<double> m_ColumnLimits;  // per column on the surface
    // The execution-thread line: the chain positions where its stretches
    // start, each stretch found on its own, how many of them the line went
    // through, and the line's own strokes and end.
    std::vector<std::int32_t> m_ExecStarts;
    std::vector<ExecPath> m_ExecStretches;  // the first m_ExecStarts.size() are this Draw's
    std::size_t m_ExecUsed = 0;
    int m_ExecFirstY = 0;  // where the line starts, at x 0
    ExecPath m_Exec;
    std::vector<const RasterStrokes*> m_ExecPainted;  // the strokes PaintExecThread paints
};
