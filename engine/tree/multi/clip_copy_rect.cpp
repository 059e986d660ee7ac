/*
 * Cuts a copy block to the source node and the target one axis at a time, moving both start
 * positions together so that source and target pixels stay paired.
 */
#include "engine/tree/multi/clip_copy_rect.h"

namespace JQ {

namespace {

// One axis: the source position against the node's extent, then the target position against
// the target's extent.
void clipCopyAxis(int32_t& s, int32_t& d, int32_t extent, int32_t targetExtent, int32_t& n) {
    // With s = -10, d = 5 and n = 50, this leaves s = 0, d = 15 and n = 40.
    if (s < 0) {
        n += s;
        d -= s;
        s = 0;
    }
    if (static_cast<int64_t>(s) + n > extent) n = extent - s;
    if (d < 0) {
        n += d;
        s -= d;
        d = 0;
    }
    if (static_cast<int64_t>(d) + n > targetExtent) n = targetExtent - d;
}

bool blockMissesAxis(int32_t s, int32_t n, int32_t extent) {
    return static_cast<int64_t>(s) + n - 1 < 0 || s >= extent;
}

}  // namespace

bool clipCopyRect(const FBitmap& node, IntPoint& s, IntPoint& d, int32_t targetWidth,
                  int32_t targetHeight, int32_t& w, int32_t& h) {
    // An unbounded node skips only this rejection.
    if (!node.unbounded &&
        (blockMissesAxis(s.x, w, node.width) || blockMissesAxis(s.y, h, node.height))) {
        return false;
    }
    clipCopyAxis(s.x, d.x, node.width, targetWidth, w);
    clipCopyAxis(s.y, d.y, node.height, targetHeight, h);
    return true;
}

}  // namespace JQ
