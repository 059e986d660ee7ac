#pragma once
// The tip images of the factory custom brushes: RGB squares, white where the tip paints,
// that a user can paint with before registering a brush of their own.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// A round tip of the diameter.
std::unique_ptr<FBitmap> roundBrushImage(int32_t diameter);
// A flat nib: an ellipse the side wide and a third of it high, centred on a square; with
// "回転する" it turns with the stroke like a calligraphy pen.
std::unique_ptr<FBitmap> flatNibBrushImage(int32_t side);
// A spatter of small dots inside a circle of the side's diameter, the same on every build.
std::unique_ptr<FBitmap> spatterBrushImage(int32_t side);

}  // namespace JQ
