#pragma once
// The fixed directions (shape 1): the ramp stretched over the gradient's width, height or
// diagonal and prebuilt as 64 x 64 tiles, so reading a block copies one to four shifted tiles.
//
// Directions (bits 0-1 of the mode, FBitmapGrad::gradFlags; bit 2 reverses): 0 along x, 2 along
// y, 1 along x + y, 3 along the anti-diagonal, position x - y + height - 1. The tiles form a
// strip; a block (bx, by) of the gradient shows strip tile bx, bx + by, by or
// bx - by + (height - 1) div 64, and every direction paints and reads by that one index.

#include <cstdint>

#include "engine/storage/gradient/gradient_drawing.h"

namespace JQ {

// Interpolating resample of a one-row ramp (with its opacity plane) to width x height: a new
// bitmap owned by the caller, or null. The resampling code installs FBitmap::createResized
// here; tests install their own.
using RampResizer = FBitmap* (*)(FBitmap& source, int32_t width, int32_t height);
void setRampResizer(RampResizer resizer);
bool rampResizerInstalled();

enum FixedDirection : int32_t {
    directionAcross = 0,    // x / width
    directionDiagonal = 1,  // (x + y) / (width + height)
    directionDown = 2,      // y / height
    directionAntiDiagonal = 3,
};
inline constexpr int32_t kReversedMode = 4;

// Builds the strip when it is missing or out of date; false without a ramp, a resampler or a
// size to stretch over.
bool buildTileRamp(FBitmapGrad& grad);

// The colour tiles and the opacity tile (either may be null) of the block at origin.
bool readTileRamp(FBitmapGrad& grad, TileList* colour, PixBlk16* opeque, IntPoint origin);

}  // namespace JQ
