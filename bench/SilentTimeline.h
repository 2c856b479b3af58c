#pragma once

#include "model/TimelineRuler.h"

#include <string>

// A ruler and row labels that draw nothing, for timelines drawn off screen.
class SilentRuler : public TimelineRuler {
public:
    double ScaleWidth() const override { return 1600; }
    double ScaleHeight() const override { return 20; }
    void Clear() override {}
    void Line(double, double, double, double) override {}
    void Print(double, double, const std::string&) override {}
    void Refresh() override {}
};

class SilentLabels : public TimelineLabels {
public:
    void SetCaption(int, const std::string&) override {}
};
