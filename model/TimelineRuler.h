#pragma once

#include <string>

// The ruler above the timeline, drawn in its own scale units: ticks as lines
// and labels printed at a point (the label's top-left corner). The window
// implements it; tests record the calls.
class TimelineRuler {
public:
    virtual ~TimelineRuler() = default;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual void Clear() = 0;
    // A line in the ruler's foreground colour.
    virtual void Line(double X1, double Y1, double X2, double Y2) = 0;
    // A text in the ruler's font, its top-left corner at (X, Y).
    virtual void Print(double X, double Y, const std::string& Text) = 0;
    // Shows what was drawn.
    virtual void Refresh() = 0;
};

// The column of 64 row labels beside the timeline, label i aligned with row i.
class TimelineLabels {
public:
    virtual ~TimelineLabels() = default;
    virtual void SetCaption(int Index, const std::string& Caption) = 0;
    // Where the labels' top edge lies below the top of the trace surface's
    // first pixel row, in its pixels: a fraction of a pixel where the
    // screen's pixels do not fit the window's. A row is where its label is
    // painted.
    virtual double Top() const { return 0; }
};
