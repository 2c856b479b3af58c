#pragma once

#include "services/PictureError.h"

// The size a picture takes on a page: as wide as the page when the picture
// is at least as wide for its height as the page is, else as high as the
// page; the picture's ratio of width to height is kept.
struct FittedSize {
    double Width = 0;
    double Height = 0;
};

// Sizes in any one unit. Throws PictureError for a picture without height,
// a page without area, or a size that is not a finite number.
FittedSize FitPictureToPage(double PictureWidth, double PictureHeight, double PageWidth,
                            double PageHeight);
