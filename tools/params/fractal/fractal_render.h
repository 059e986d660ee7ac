#pragma once
// The full-size fractal picture: a side x side opaque RGB layer centred on the document.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/fractal/fractal_colour.h"
#include "tools/params/fractal/fractal_params.h"

namespace JQ {

// The colour of the point at column, row with iteration count n (red, green, blue).
using FractalColorOfPoint =
    std::function<std::array<uint16_t, 3>(int32_t column, int32_t row, int32_t count)>;

struct FractalPicture {
    std::unique_ptr<FBitmapRGB> layer;
    IntPoint offset{0, 0};
};

// side = max(documentWidth, documentHeight); rowDone, when set, runs once per row.
FractalPicture renderFull(FractalParams& params, const FractalSettings& settings,
                          int32_t documentWidth, int32_t documentHeight,
                          const FractalColorOfPoint& colorOfPoint,
                          const std::function<void()>& rowDone = {});

}  // namespace JQ
