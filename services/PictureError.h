#pragma once

#include "model/Errors.h"

// A picture could not be captured, fitted, printed, saved or put on the
// clipboard.
class PictureError : public ZvrError {
public:
    using ZvrError::ZvrError;
};
