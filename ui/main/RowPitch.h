#pragma once

// One timeline row (360 twips) in whole pixels of the window: the one measure
// of the name labels, the rows drawn on the trace surface, the surface's
// height and the row scroll bar, so that row i lies on label i at every scale
// and a page of 16 rows scrolls exactly 16 labels.
//
// The pitch is 360 twips rounded to whole pixels. On a screen whose device
// pixel ratio is above 1 it is, where a pitch within an eighth of that allows,
// a whole number of the screen's own pixels as well (a multiple of 4 at 125 %,
// of 2 at 150 %; the nearest such, the larger of two as near), so that every
// row and label starts on a pixel of the screen.
class RowPitch {
public:
    explicit RowPitch(double TwipsPerPixel, double DevicePixelRatio = 1);

    int Pixels() const { return m_Pixels; }
    // A row scroll position in twips as window pixels, and back: whole rows
    // of twips are whole rows of pixels.
    int Px(double Twips) const;
    double Twips(double Pixels) const;

private:
    int m_Pixels;
};
