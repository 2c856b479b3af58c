/*
 * Computes the size a picture takes on a page, after rejecting negative, infinite or NaN sizes, a
 * zero picture height and a page without area.
 */
#include "services/PictureFit.h"

#include <cmath>

FittedSize FitPictureToPage(double PictureWidth, double PictureHeight, double PageWidth,
                            double PageHeight) {
    for (double size : {PictureWidth, PictureHeight, PageWidth, PageHeight})
        if (!std::isfinite(size) || size < 0) throw PictureError("The picture size is not valid.");
    if (PictureHeight == 0) throw PictureError("The picture is empty.");
    if (PageWidth == 0 || PageHeight == 0) throw PictureError("The printer has no printable area.");

    const double pictureRatio = PictureWidth / PictureHeight;
    const double pageRatio = PageWidth / PageHeight;
    // Example: a 400×200 picture (ratio 2) on a 100×150 page (ratio 0.67) is the wider one, so it
    // becomes 100×50. A zero picture width gives ratio 0 and a width of 0.
    if (pictureRatio >= pageRatio) return {PageWidth, PageWidth / pictureRatio};
    return {PageHeight * pictureRatio, PageHeight};
}
