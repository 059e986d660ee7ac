/*
 * Sorts out the cheap cases first, then compares a full 64x64 tile with its four neighbours and
 * stops at the first one that is not full.
 */
#include "engine/tree/scans/border_tile.h"

namespace JQ {
namespace {

constexpr int32_t kBorderTileSide = 64;
constexpr uint16_t kFullTile = 0xFFFF;

bool tileTouchesNode(const FBitmap& node, IntPoint origin) {
    // A tile at x = -63 still covers column 0, while one at -64 ends just before the node.
    return node.unbounded || (origin.x > -kBorderTileSide && origin.x < node.width &&
                              origin.y > -kBorderTileSide && origin.y < node.height);
}

}  // namespace

bool isBorderTile(FBitmap& node, IntPoint origin, bool anyTile) {
    if (!tileTouchesNode(node, origin)) return false;
    if (anyTile) return true;
    const uint16_t v = node.tileValue(origin);
    if (v == 0) return false;
    if (v != kFullTile) return true;
    // Asked in this order: above, below, right, left.
    const IntPoint neighbours[] = {{origin.x, origin.y - kBorderTileSide},
                                   {origin.x, origin.y + kBorderTileSide},
                                   {origin.x + kBorderTileSide, origin.y},
                                   {origin.x - kBorderTileSide, origin.y}};
    for (const IntPoint& n : neighbours) {
        // The touch test runs first, so tileValue is asked only about neighbours that touch the
        // node.
        if (!tileTouchesNode(node, n) || node.tileValue(n) != kFullTile) return true;
    }
    return false;
}

}  // namespace JQ
