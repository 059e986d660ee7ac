#pragma once
// Where a zoomed-out screen tile lies in the document. Zoom is an integer factor `count` (n
// document pixels per screen pixel) or, when count is 0, a float `scale` (screen pixels per
// document pixel). Document positions are 16.16 fixed point, held in 64 bits so large
// documents at large factors do not overflow.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

struct ScaledPoint {
    int64_t x = 0;
    int64_t y = 0;
};

inline ScaledPoint movedBy(ScaledPoint p, IntPoint offset) {
    return {p.x - (int64_t{offset.x} << 16), p.y - (int64_t{offset.y} << 16)};
}

// The document step per screen pixel in 16.16: floor(65536 / scale).
int64_t scaledStep(float scale);

// The 16.16 document position of a screen position.
ScaledPoint scaledTilePosition(IntPoint screen, int32_t count, float scale);

// The document pixels under one screen tile and the 64 x 64 tiles that hold them.
struct ScaledSource {
    BoundRect pixels;     // inclusive
    IntPoint firstTile;   // origin (in pixels) of the top-left tile of the block
    int32_t columns = 0;  // tiles of the block
    int32_t rows = 0;
};
ScaledSource scaledSourceRect(ScaledPoint p, int32_t count, float scale);

}  // namespace JQ
