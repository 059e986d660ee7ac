#pragma once
// Colour ramps: bitmaps one pixel high whose columns run from a start colour to an end colour
// through one or more segments, the lookup rows of the gradient bitmaps and swatches.

#include <cstdint>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Interpolation spaces of a ramp; any other value interpolates in RGB.
enum GradationSpace : int32_t {
    gradationRgb = 0,
    gradationHls = 1,
    gradationHlsLongWay = 2,
    gradationHsv = 3,
    gradationHsvLongWay = 4,
};

// Largest ramp: more columns than any gradient can use, and a bound on what a preset's ratio
// can ask for.
inline constexpr int64_t kMaxRampWidth = int64_t{1} << 20;

// Widths of the ramp's segments (2 x repeats with reflect), from baseWidth grown by powers of
// ratio in the order widthKind gives (1 growing toward the start, 2 toward the end, 3 from both
// ends inward, 4 from the middle outward, others all baseWidth). Empty when a width is negative
// or not finite, the total exceeds kMaxRampWidth or is 0.
std::vector<int32_t> gradationSegmentWidths(bool reflect, double ratio, int32_t repeats,
                                            int32_t widthKind, int32_t baseWidth);

// The parameter t (0 .. 1) of each of the w columns of one segment; mid moves the column where
// t = 0.5 (0.5 gives an even ramp). mid is clamped into 0 .. 1 so every column stays inside.
std::vector<float> gradationSegmentParams(float mid, int32_t w, bool mirrored);

// A new ramp of width W (the sum of the segment widths) and height 1, owned by the caller: a
// 16-bit plane for one channel, an RGB node for three, a multi-plane node of 16-bit planes for
// any other count. Null for colours of different channel counts, no channels, or refused widths.
FBitmap* createGradationBitmap(const PixVec& endColour, const PixVec& startColour, bool reflect,
                               float mid, float ratio, int32_t repeats, int32_t widthKind,
                               int32_t space, int32_t baseWidth);

}  // namespace JQ
