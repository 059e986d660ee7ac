#pragma once
// Where each pixel of a gradient falls on its ramp: the position in ramp samples and the
// footprint (ramp samples one pixel covers) of the shapes 2 to 8.

#include <cstdint>

#include "engine/storage/gradient/gradient_drawing.h"

namespace JQ {

struct RampPosition {
    double position = 0;   // ramp samples; may be negative, infinite or not a number
    double footprint = 1;  // ramp samples per pixel
};

// The pixel (px, py) of the gradient's own space on a ramp of length samples.
RampPosition shapePosition(int32_t shape, const GradientDrawing& d, int32_t px, int32_t py,
                           int32_t length);

}  // namespace JQ
