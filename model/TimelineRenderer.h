#pragma once

#include "model/TimeAxis.h"
#include "model/TimelineRows.h"

#include <cstdint>
#include <vector>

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
class TimelineRenderer {
public:
    TimelineRenderer(RasterSurface& Surface, const cTimingData& TimingData,
                     const cPerfIDData& PerfIDData, const FlatChains& Chains, double StartTime,
                     double EndTime, double Width);

    // One two-level trace per visible PerfID, in the PerfID's colour.
    void DrawPerfIDs();
    // The line along the rows of the PerfIDs that hold the processor.
    void DrawExecThread();

private:
    struct Run {
        int From;
        int To;
        std::uint32_t Color;
    };

    double ColumnLimit(int Column);
    std::int32_t ColumnEnd(const FlatChain& Chain, std::int32_t Pos, int Column, std::int32_t& Hint);
    std::int32_t SkipDenseColumns(const FlatChain& Chain, std::int32_t From, int Column,
                                  int& LastColumn, std::int32_t& Hint);
    void DrawPerfID(std::int32_t PerfID, int Row);
    int ExecRow(std::int32_t PerfID) const;
    void DrawExecColumn(const FlatChain& Chain, std::int32_t From, std::int32_t To, int Column,
                        int EntryY);

    RasterSurface& m_Surface;
    const cTimingData& m_TimingData;
    const cPerfIDData& m_PerfIDData;
    const FlatChains& m_Chains;
    double m_StartTime;
    double m_EndTime;
    double m_Width;
    TimeAxis m_Axis;
    TimelineRows m_Rows;
    std::vector<int> m_ExecRows;  // y of the execution thread per PerfID
    int m_ExecMinY = 0;
    int m_ExecMaxY = 0;
    std::vector<Run> m_Runs;
    std::vector<int> m_DenseColumns;  // columns of one trace with two or more edges
    std::vector<double> m_ColumnLimits;  // per column on the surface, NaN until needed
};
