/*
 * Test doubles that record what the viewport does to its ruler, labels and event sink, and a
 * fixture wiring a PerfID table, a timing trace, a raster surface and a viewport to them. Tests
 * fill the table with MakeTable, load states with Load, then move and draw the view and inspect
 * pixels and recorders.
 */
#pragma once

#include "support/RecordingDesktop.h"
#include "model/TimelineRuler.h"
#include "model/cPerfIDData.h"
#include "model/cTimingData.h"
#include "model/cViewPort.h"
#include "model/cViewPortEvents.h"
#include "platform/RasterSurface.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// A ruler that records what is drawn on it.
class RecordingRuler : public TimelineRuler {
public:
    struct Line {
        double X1, Y1, X2, Y2;
    };
    struct Text {
        double X, Y;
        std::string Caption;
    };
    double Width = 1000;
    double Height = 20;
    std::vector<Line> Lines;
    std::vector<Text> Texts;
    // Counts Refresh calls; Clear leaves the count alone.
    int Refreshes = 0;

    double ScaleWidth() const override { return Width; }
    double ScaleHeight() const override { return Height; }
    void Clear() override {
        Lines.clear();
        Texts.clear();
    }
    void Line(double X1, double Y1, double X2, double Y2) override { Lines.push_back({X1, Y1, X2, Y2}); }
    void Print(double X, double Y, const std::string& Caption) override { Texts.push_back({X, Y, Caption}); }
    void Refresh() override { ++Refreshes; }
};

class RecordingLabels : public TimelineLabels {
public:
    // One caption per label slot; at() throws std::out_of_range for an index past 63 instead of
    // writing outside the array.
    std::array<std::string, 64> Captions;
    double TopPixels = 0;
    void SetCaption(int Index, const std::string& Caption) override { Captions.at(Index) = Caption; }
    double Top() const override { return TopPixels; }
};

class RecordingEvents : public cViewPortEvents {
public:
    std::vector<std::string> Log;
    void Move() override { Log.push_back("Move"); }
    void Marker1Move() override { Log.push_back("Marker1Move"); }
    void Marker2Move() override { Log.push_back("Marker2Move"); }
};

// A table, a trace and a viewport on a 1000 x 384 surface (16 rows at
// 15 twips per pixel: rows 24 pixels high, levels at 2, 12 and 20).
class TimelineFixture {
public:
    static std::int32_t Entry(std::int32_t p) { return 0x100 + p; }
    // Adds the top bit to Entry(p) in unsigned arithmetic, since 0x80000100 does not fit in
    // int32_t, then converts back; P0 exits with 0x80000100.
    static std::int32_t Exit(std::int32_t p) { return static_cast<std::int32_t>(0x80000100u + static_cast<std::uint32_t>(p)); }

    explicit TimelineFixture(int width = 1000, int height = 384)
        : Table(Desktop), Timing(Table, Desktop), Surface(width, height), View(Timing, Table, Desktop) {
        Table.SetAutoHide(false);
        View.Initialize(Surface, Labels, Ruler);
        View.SetEvents(&Events);
    }

    // PerfIDs "P0", "P1" ... with entry 0x100 + p and exit 0x80000100 + p.
    void MakeTable(std::int32_t count, bool calcCpu = true) {
        for (std::int32_t p = 0; p < count; ++p) {
            Table.Add(p);
            std::string name(1, 'P');
            name += std::to_string(p);
            Table.SetName(p, name);
            Table.SetEntryID(p, Entry(p));
            Table.SetExitID(p, Exit(p));
            Table.SetCalcCpu(p, calcCpu);
            // Colours step by 0x100 per PerfID: P0 0x000140, P1 0x000240, P2 0x000340, the values
            // the renderer tests check.
            Table.SetColor(p, 0x000100 * (p + 1) + 0x40);
        }
    }

    // States as (value, absolute time); Refresh; Reset.
    void Load(const std::vector<std::pair<std::int32_t, double>>& states) {
        Timing.Clear();
        for (const auto& [value, time] : states) Timing.Add(value, time, 0);
        Timing.Refresh();
        View.Reset();
        // Drops anything logged while loading, so a test sees only the events of its own calls.
        Events.Log.clear();
    }

    // Members are built in declaration order and the initializer list relies on it: Table and
    // Timing take Desktop, Timing and View take Table, View takes Timing; each must stay declared
    // after what it receives.
    RecordingDesktop Desktop;
    cPerfIDData Table;
    cTimingData Timing;
    RasterSurface Surface;
    RecordingRuler Ruler;
    RecordingLabels Labels;
    RecordingEvents Events;
    cViewPort View;
};
