#pragma once
// Renders a gradation into a new opaque RGB square sized to cover a target and centred on it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/gradation/tool_gradation.h"

namespace JQ {

struct GradationSquare {
    std::unique_ptr<FBitmapRGB> bitmap;
    IntPoint offset{0, 0};  // where the square lies over the target
};

// side = max(targetWidth, targetHeight); the evaluator is resized to side x side. rowDone,
// when set, runs once per row (progress).
GradationSquare renderGradationSquare(ToolGradation& gradation, int32_t targetWidth,
                                      int32_t targetHeight,
                                      const std::function<void()>& rowDone = {});

}  // namespace JQ
