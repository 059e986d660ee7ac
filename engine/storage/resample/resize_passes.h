#pragma once
// The row passes behind createResized: the rows of every channel and of the opacity go through
// one row buffer each (8 samples of slack after a row), the target is written row by row.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/storage/resample/resize_rows.h"

namespace JQ {

struct ResizeJob {
    ResizeRows& io;
    int32_t sourceWidth, sourceHeight;
    int32_t targetWidth, targetHeight;
    int32_t channels;  // entries of the source's channel list
    bool opaqueOn;     // opacity rows are read, weigh the colours and are written
    FBitmap::Progress* progress;
};

// Kind 0 when the target is at least as high as the source: a two-row window slides down.
void resizeInterpolating(const ResizeJob& job);
// Kind 0 when the target is lower than the source: each target row averages a stack of rows.
void resizeAveraging(const ResizeJob& job);
// Kind 1: sample floor(x * sourceWidth / width), floor(y * sourceHeight / height).
void resizeNearestNeighbour(const ResizeJob& job);

}  // namespace JQ
